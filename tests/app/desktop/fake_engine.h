// A document engine for tests: text in, the same text out, with hooks to slow
// a step down, simulate OCR, or fail. Detection finds the names listed in the
// state (as PERSONA spans) and the entries of the request's dictionary text,
// and building is the program's own (masking, map, Receipt), so protection
// and review behave as they do for users.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "app/desktop/document_engine.h"
#include "app/pipeline.h"
#include "core/failure.h"
#include "core/job_stop.h"
#include "core/sha256.h"
#include "core/utf.h"
#include "detect/dictionary/dictionary_text.h"
#include "detect/dictionary/find_occurrences.h"
#include "detect/merge.h"

namespace tarvela::desktop::testing {

struct FakeEngineState {
  std::atomic<int> analyses{0};
  std::atomic<int> reads{0};  // analyses that read (and recognised) the file
  std::atomic<int> builds{0};
  std::atomic<int> renders{0};
  // Pages recognised with OCR before the text comes back (0 = no OCR); each
  // page waits `ocrPageMs` and honours the stop signal.
  int ocrPages = 0;
  int totalPages = 1;
  int ocrPageMs = 0;
  // Extra time spent analysing a text that starts with "slow".
  int slowMs = 300;
  std::atomic<bool> analysisStopped{false};
  // Analyses and builds that ended early because their stop signal fired
  // (the slow steps reach a stop point every millisecond).
  std::atomic<int> stoppedJobs{0};
  // Values detection reports, each with its category ("PERSONA" when empty).
  std::vector<std::pair<std::u16string, std::string>> detected;
  // Extra time spent building a result.
  std::atomic<int> buildMs{0};
};

inline std::u16string fromLatin1(const std::string& bytes) { return std::u16string(bytes.begin(), bytes.end()); }

// Waits `ms` milliseconds as a long computation would: with a stop point
// every millisecond, so a superseded job ends (JobStopped) soon after its
// signal fires.
inline void work(int ms, std::stop_token stop, FakeEngineState& state) {
  const JobStopScope scope(std::move(stop));
  try {
    for (int waited = 0; waited < ms; ++waited) {
      stopPoint();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  } catch (const JobStopped&) {
    ++state.stoppedJobs;
    throw;
  }
}

// The engine: analysis returns the bytes as text ("fail:token limit" throws
// the token-limit failure); split cuts the text in two halves when it is longer
// than the limit.
inline DocumentEngine fakeEngine(std::shared_ptr<FakeEngineState> state) {
  DocumentEngine engine;
  engine.isBlankInput = [](const std::string& bytes) {
    for (char c : bytes) {
      if (static_cast<unsigned char>(c) > 32) return false;
    }
    return true;
  };
  engine.analyse = [state](const AnalysisRequest& request) {
    ++state->analyses;
    // The file as read: from an earlier load of the document, or read now
    // (with its OCR) from the bytes.
    const std::string bytes = request.read ? toUtf8(request.read->pages.front()) : request.bytes;
    if (bytes == "fail:token limit") throw Failure::tokenLimitTooLow();
    if (bytes.rfind("slow", 0) == 0) work(state->slowMs, request.stop, *state);
    if (request.checkPageCount) request.checkPageCount(state->totalPages);
    if (!request.read) ++state->reads;
    if (!request.read && state->ocrPages > 0) {
      request.onOcrStart(state->ocrPages, state->totalPages);
      for (int page = 0; page < state->ocrPages; ++page) {
        for (int waited = 0; waited < state->ocrPageMs; waited += 5) {
          if (request.stop.stop_requested()) {
            state->analysisStopped = true;
            throw Failure::ocrCancelled();
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        request.onOcrProgress(page + 1, state->ocrPages);
      }
    }
    auto job = std::make_shared<DocumentJob>();
    job->fileName = request.fileName;
    job->originalSha256 = sha256Hex(bytes);
    job->kind = "txt";
    job->markdown = fromUtf8(bytes);
    job->rawText = job->markdown;
    job->rawTokens = 1000;
    job->reductionApplied = request.reduce;
    detect::SpanList spans;
    for (const auto& [value, type] : state->detected) {
      for (detect::Span span : detect::findOccurrences(job->markdown, value, type.empty() ? "PERSONA" : type)) {
        span.source = detect::kSourceRule;
        spans.push_back(std::move(span));
      }
    }
    // The user's additional entries, found wherever they occur.
    for (const detect::DictionaryEntry& entry : detect::parseDictionary(request.dictionaryText)) {
      if (detect::trimmed(entry.term).size() < 2) continue;
      for (detect::Span span : detect::findOccurrences(job->markdown, entry.term, entry.type)) {
        spans.push_back(std::move(span));
      }
    }
    job->spans = detect::unionMerge(std::move(spans));
    AnalysedDocument document;
    document.fileName = request.fileName;
    document.markdown = job->markdown;
    document.spans = job->spans;
    document.reviewNeeded = !job->spans.empty();
    document.pageCount = state->totalPages;
    document.ocrPages = state->ocrPages;
    auto read = std::make_shared<ReadDocument>();
    read->kind = "txt";
    read->pages = {job->markdown};
    read->originalSha256 = job->originalSha256;
    document.read = request.read ? request.read : read;
    document.job = job;
    return document;
  };
  engine.build = [state](const AnalysedDocument& document, const BuildRequest& request) {
    ++state->builds;
    work(state->buildMs, request.stop, *state);
    return buildJobResult(*static_cast<const DocumentJob*>(document.job.get()), 1000, request);
  };
  engine.split = [](const std::u16string& text, int64_t maxTokens, const std::function<void(double)>& progress,
                    std::stop_token) {
    progress(0.5);
    if (static_cast<int64_t>(text.size()) <= maxTokens) return std::vector<std::u16string>{text};
    const size_t half = text.size() / 2;
    return std::vector<std::u16string>{u"<!-- parte 1 di 2 -->\n" + text.substr(0, half),
                                       u"<!-- parte 2 di 2 -->\n" + text.substr(half)};
  };
  engine.render = [state](const std::u16string& text, const std::string& format, const std::u16string&) {
    ++state->renders;
    RenderedFile file;
    file.text = format == "txt" ? text + u"\n" : text;
    file.bytes = toUtf8(file.text);
    file.mime = format == "txt" ? "text/plain" : "text/markdown";
    return file;
  };
  engine.tokenFigures = [](const AnalysedDocument&, const std::u16string&) { return TokenFigures{90, 54, 100, 60}; };
  engine.claudeTokens = [](const std::u16string& text) { return static_cast<int64_t>(text.size()); };
  engine.fileName = [](const std::u16string& base, const std::string& format, int part, int count, Language language) {
    std::u16string name = base + u".tarvela";
    if (count > 1) name += (language == Language::it ? u".parte-" : u".part-") + fromLatin1(std::to_string(part));
    return name + u"." + fromLatin1(format);
  };
  engine.formats = {"md", "txt"};
  return engine;
}

}  // namespace tarvela::desktop::testing
