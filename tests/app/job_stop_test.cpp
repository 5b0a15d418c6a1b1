// Superseded jobs stop: a stop signal fired while a 20,000,000-character
// text is analysed, or its protected result built, ends the job with
// JobStopped at whatever stage it has reached (token count, reduction,
// question mode, detection, masking); outside a stop scope nothing stops.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/build_result.h"
#include "app/pipeline.h"
#include "core/job_stop.h"
#include "core/utf.h"
#include "detect/dictionary/find_occurrences.h"

namespace tarvela {
namespace {

TEST(JobStop, StopPointsThrowOnlyInsideAScopeWhoseStopWasRequested) {
  std::stop_source outer;
  std::stop_source inner;
  outer.request_stop();
  EXPECT_NO_THROW(stopPoint());
  {
    const JobStopScope scope(outer.get_token());
    EXPECT_THROW(stopPoint(), JobStopped);
    {
      const JobStopScope nested(inner.get_token());
      EXPECT_NO_THROW(stopPoint());
      EXPECT_NO_THROW(stopPointEvery(4096));
      inner.request_stop();
      EXPECT_NO_THROW(stopPointEvery(4097));  // only every 4,096th call looks
      EXPECT_THROW(stopPointEvery(8192), JobStopped);
    }
    EXPECT_THROW(stopPoint(), JobStopped);  // the outer scope is back
  }
  EXPECT_NO_THROW(stopPoint());
}

// Paragraphs that differ in their numbers, so that reduction keeps them all.
const std::vector<std::u16string>& longText() {
  static const std::vector<std::u16string> pages = [] {
    std::string text;
    text.reserve(20'000'000 + 400);
    for (int i = 0; text.size() < 20'000'000; ++i) {
      const std::string n = std::to_string(i);
      text += "Contratto n. " + n + " tra il sig. Mario Rossi, C.F. RSSMRA80A01H501U, residente in Via Roma " + n +
              ", 00185 Roma, e-mail mario" + n + "@example.it, e la società Alfa Beta S.r.l.: il canone annuo è di "
              "euro " + n + ",00 da versare sul conto IT60 X054 2811 1010 0000 0123 456.\n\n";
    }
    return std::vector<std::u16string>{u16(text)};
  }();
  return pages;
}

// Runs `job` on a thread, fires its stop signal after `delay` and reports
// whether the job ended by stopping.
template <class Job>
bool stoppedAfter(std::chrono::milliseconds delay, Job job) {
  std::stop_source stop;
  bool stopped = false;
  std::thread worker([&] {
    try {
      job(stop.get_token());
    } catch (const JobStopped&) {
      stopped = true;
    }
  });
  std::this_thread::sleep_for(delay);
  stop.request_stop();
  worker.join();
  return stopped;
}

TEST(JobStop, AnalysisStopsAtEveryStage) {
  for (const int ms : {0, 40, 400, 1500}) {
    for (const bool question : {false, true}) {
      SCOPED_TRACE(testing::Message() << ms << " ms, question " << question);
      EXPECT_TRUE(stoppedAfter(std::chrono::milliseconds(ms), [question](std::stop_token stop) {
        AnalysisOptions options;
        options.stop = stop;
        if (question) options.question = u"Qual è il canone annuo?";
        analyseRead(u"lungo.txt", "", "txt", longText(), options);
      }));
    }
  }
}

TEST(JobStop, BuildingAProtectedResultStops) {
  AnalysisOptions quick;
  quick.reduce = false;
  quick.detect = false;
  DocumentJob job = analyseRead(u"lungo.txt", "", "txt", longText(), quick);
  job.spans = detect::findOccurrences(job.markdown, u"Mario Rossi", "PERSONA");
  ASSERT_GT(job.spans.size(), 50'000u);
  for (const int ms : {0, 40, 400}) {
    SCOPED_TRACE(ms);
    EXPECT_TRUE(stoppedAfter(std::chrono::milliseconds(ms), [&job](std::stop_token stop) {
      ResultOptions options;
      options.protect = true;
      options.stop = stop;
      buildResult(job, job.spans, options);
    }));
  }
}

}  // namespace
}  // namespace tarvela
