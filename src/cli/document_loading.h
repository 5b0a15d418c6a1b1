// Loading a document from the terminal: reads the file, gives ingestion the
// PDF reader and an OCR session, shows OCR progress on stderr when it is a
// terminal ("Page 3 of 10"), and turns Ctrl-C into a clean cancellation.
#pragma once

#include <functional>
#include <string>

#include "app/pipeline.h"
#include "cli/command.h"
#include "ingest/ingested_document.h"
#include "mask/masking.h"
#include "reduce/tokens/token_costs.h"

namespace tarvela::cli {

// The file name ingestion sees: the last component of the path.
std::u16string fileNameOf(const std::string& path);

// Ingests `path` as extractDocument does. Throws Failure (OcrCancelled after Ctrl-C).
IngestedDocument ingestFile(const std::string& path, const Context& context);

// Reads `path` once (a pipe can be read only once) and runs analyseFile on
// it with `options` (the PDF reader and OCR session are added here). The job
// stops on `options.stop` when the caller gives one (a batch's Ctrl-C), else
// on a Ctrl-C of its own. Throws JobStopped when it was stopped, Failure
// otherwise (NoText for a blank input).
DocumentJob analysePath(const std::string& path, AnalysisOptions options, const Context& context);

// The user's lists of the commands that detect: --dictionary FILE (one
// additional entry per line, optionally "=CATEGORY") and --subjects FILE
// (one person or company per line). Both files are plain text in any
// encoding the program reads.
struct UserLists {
  std::vector<detect::DictionaryEntry> dictionary;
  std::u16string subjectsText;
};
inline const std::vector<std::string> kUserListFlags = {"--dictionary", "--subjects"};
// Reads the lists named by the flags. False (after printing a usage error)
// when a flag names standard input. Throws Failure when a file cannot be read.
bool readUserLists(const Options& options, UserLists& out);

// Confirms, for every subject, each variant a user could confirm (every one
// that is not ambiguous), as a user who accepts every proposal would: the
// variants' occurrences join `spans` and the confirmed subjects are returned
// for masking.
std::vector<mask::Subject> confirmEveryVariant(std::u16string_view text, std::u16string_view subjectsText,
                                               detect::SpanList& spans);

// The options shared by the commands that run the pipeline: --mode,
// --question, --no-reduce, --format and, for the commands that detect, the
// user's lists. False (after printing a usage error) when one is wrong.
struct PipelineOptions {
  AnalysisOptions analysis;  // its dictionary from --dictionary
  std::string format = "md";
  std::u16string subjectsText;  // from --subjects
};
bool readPipelineOptions(const Options& options, PipelineOptions& out);
// The flags readPipelineOptions reads (the user's lists only when the
// command lists them among its flags).
inline const std::vector<std::string> kPipelineValueFlags = {"--mode", "--question", "--format"};

// True when the text holds only white space.
bool isBlank(std::u16string_view text);

// The token figures of a document on one line of stderr: before and after,
// in both families, and the Claude saving.
void printTokenFigures(const std::vector<TokenCost>& costs, Language language);

// The cost entry of `model` (the first entry when it is absent).
const TokenCost& costOf(const std::vector<TokenCost>& costs, const std::string& model);

}  // namespace tarvela::cli
