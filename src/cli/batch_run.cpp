/*
 * Runs several files as one batch and writes the results at the end. Options and passphrase are
 * checked first, so a mistake there shows before any file is read. runBatch then calls back into
 * analysePath for each file, the states go to stderr, and only then are the archive and the
 * optional map built and written.
 */
#include "cli/batch_run.h"

#include <iostream>

#include "app/batch.h"
#include "cli/document_loading.h"
#include "cli/interrupt.h"
#include "cli/passphrase_input.h"
#include "core/crypto.h"
#include "core/failure.h"
#include "core/job_stop.h"
#include "core/utf.h"
#include "ingest/input_limits.h"
#include "mask/map_file.h"

namespace tarvela::cli {

int runBatchCommand(const std::vector<std::string>& paths, bool protect, const Options& options,
                    const Context& context) {
  PipelineOptions pipeline;
  if (!readPipelineOptions(options, pipeline)) return 2;
  const bool en = context.language == Language::en;
  std::u16string passphrase;
  if (protect && options.has("--map-out")) {
    passphrase = readPassphrase(options, context);
    // The length is counted in UTF-16 units, so a character outside the basic plane counts as two.
    if (passphrase.size() < 8) throw Failure::passphraseTooShort();
    if (isBlank(passphrase)) throw Failure::passphraseBlank();
  }
  // Holds a reference, so it has to be declared after passphrase: locals are destroyed in reverse
  // order, and the string is still alive when it is wiped.
  struct Wipe {
    std::u16string& secret;
    ~Wipe() { wipe(secret); }
  } wipePassphrase{passphrase};

  AnalysisOptions analysis = pipeline.analysis;
  analysis.detect = false;  // each file is detected with its header line
  analysis.checkPageCount = [](int pages) {
    if (pages > limits::kMaxDocumentPages) throw Failure::tooManyPages(pages);
  };
  std::vector<std::u16string> names;
  for (const auto& path : paths) names.push_back(fileNameOf(path));
  // One Ctrl-C stops the whole batch (not only the file being read), and
  // nothing is written.
  const InterruptGuard interrupt;
  // Has to be set before runBatch, since the callback copies analysis for each file and the token
  // travels with the copy.
  analysis.stop = interrupt.token();
  BatchOptions batchOptions;
  batchOptions.protect = protect;
  batchOptions.reduce = analysis.reduce;
  batchOptions.format = pipeline.format;
  batchOptions.language = context.language;
  const BatchResult batch = runBatch(
      names,
      [&](size_t i, bool reduce) {
        // A copy for each call, because runBatch chooses whether to reduce and that choice must
        // not carry over to the next file.
        AnalysisOptions fileAnalysis = analysis;
        fileAnalysis.reduce = reduce;
        return analysePath(paths[i], fileAnalysis, context);
      },
      batchOptions);
  // Tested before the report and the writing, so that an interrupted batch does not end in an
  // archive of the files that were ready.
  if (interrupt.interrupted()) throw JobStopped();

  for (size_t i = 0; i < batch.files.size(); ++i) {
    const BatchFileResult& f = batch.files[i];
    std::cerr << toUtf8(f.fileName) << ": ";
    switch (f.state) {
      case BatchFileState::Ready:
        std::cerr << (en ? "ready" : "pronto");
        for (const auto& [code, count] : f.counts) std::cerr << ' ' << code << ' ' << count;
        break;
      case BatchFileState::Limited: std::cerr << f.reason; break;
      case BatchFileState::Locked: std::cerr << (en ? "password-protected: " : "protetto da password: ") << f.reason; break;
      case BatchFileState::Failed: std::cerr << (en ? "retry needed: " : "da riprovare: ") << f.reason; break;
    }
    std::cerr << '\n';
  }
  if (!batch.anyReady()) return 1;

  // Both outputs go to one writeFiles call: if the contents of either cannot be written, neither
  // is moved to its final name.
  std::vector<std::pair<std::string, std::string>> files;
  files.emplace_back(options.value("--zip"), makeBatchArchive(batch, batchOptions));
  if (protect && options.has("--map-out")) files.emplace_back(options.value("--map-out"), mask::encryptMap(batch.map, passphrase));
  writeFiles(files);
  return 0;
}

}  // namespace tarvela::cli
