// How long a superseded job keeps its worker: a 20,000,000-character text
// is analysed (token count, reduction, question mode, detection) and its
// result built (masking, token count, Receipt) on a worker thread, and the
// job's stop signal fires after a growing delay. For each delay the figure is
// the time from the signal to the worker's return; the largest is the one
// that matters (the target is 100 ms).
//
// Usage: stop_bench [CHARACTERS]   (default 20,000,000)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/build_result.h"
#include "app/pipeline.h"
#include "core/job_stop.h"
#include "core/memory_policy.h"
#include "core/utf.h"

namespace {

using namespace tarvela;
using Clock = std::chrono::steady_clock;

// Letters, contracts and court records with varying numbers and names.
std::u16string legalText(size_t characters) {
  static const char* const kNames[] = {"Mario Rossi", "Giulia Bianchi", "Luca Verdi", "Anna Ferrari",
                                       "Paolo Esposito", "Sara Romano", "Marco Colombo", "Elena Ricci"};
  std::string text;
  text.reserve(characters + 4096);
  for (unsigned i = 0; text.size() < characters; ++i) {
    const std::string n = std::to_string(1000 + i % 9000);
    const std::string name = kNames[i % 8];
    text += "## Contratto n. " + n + "\n\nTra il sig. " + name + ", nato a Roma il 12/03/1980, C.F. RSSMRC80C12H501X, "
            "residente in Via Garibaldi n. " + std::to_string(i % 200) + ", 00185 Roma, tel. 06 55" + n +
            ", e-mail utente" + n + "@example.it, e la società Alfa Beta S.r.l., P.IVA 01234567897, con sede in "
            "Milano, si conviene quanto segue.\n\n1. Il canone annuo è di euro " + n + ",00 da versare sul conto "
            "IT60 X054 2811 1010 0000 0123 456 entro il giorno 5 di ogni mese; il deposito cauzionale è pari a tre "
            "mensilità.\n\n2. Nel procedimento n. " + n + "/2021 R.G. del Tribunale di Milano il giudice ha "
            "rinviato l'udienza al 14/02/2024 per la precisazione delle conclusioni.\n\n";
  }
  return u16(text);
}

struct Figure {
  double delay = 0;
  double latency = 0;
  bool stopped = false;
};

// Runs `work` on a thread, fires the stop signal after `delay` seconds and
// measures how long the thread takes to return after that.
template <class Work>
Figure measure(double delay, Work work) {
  std::stop_source stop;
  bool stopped = false;
  std::thread worker([&] {
    try {
      work(stop.get_token());
    } catch (const JobStopped&) {
      stopped = true;
    }
  });
  std::this_thread::sleep_for(std::chrono::duration<double>(delay));
  const auto fired = Clock::now();
  stop.request_stop();
  worker.join();
  return {delay, std::chrono::duration<double, std::milli>(Clock::now() - fired).count(), stopped};
}

void report(const char* stage, const std::vector<Figure>& figures) {
  double worst = 0;
  for (const Figure& f : figures) {
    std::printf("%-9s stop after %6.2f s: worker free in %7.1f ms%s\n", stage, f.delay, f.latency,
                f.stopped ? "" : " (the job had ended)");
    if (f.stopped) worst = std::max(worst, f.latency);
  }
  std::printf("%-9s worst: %.1f ms\n", stage, worst);
}

}  // namespace

int main(int argc, char** argv) {
  keepFreedMemoryForReuse();
  const size_t characters = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 20'000'000;
  const std::vector<std::u16string> pages{legalText(characters)};

  auto analyse = [&](bool question) {
    return [&pages, question](std::stop_token stop) {
      AnalysisOptions options;
      options.stop = stop;
      if (question) options.question = u"Qual è il canone annuo del contratto?";
      analyseRead(u"lungo.txt", "", "txt", pages, options);
    };
  };
  // The stop signal fires at 40 evenly spaced moments of each job's run.
  auto delaysFor = [](double seconds) {
    std::vector<double> delays;
    for (int i = 0; i < 40; ++i) delays.push_back(seconds * i / 40);
    return delays;
  };
  auto timed = [](auto work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  DocumentJob job;
  const double analysisTime = timed([&] { job = analyseRead(u"lungo.txt", "", "txt", pages, AnalysisOptions{}); });
  AnalysisOptions questionOptions;
  questionOptions.question = u"Qual è il canone annuo del contratto?";
  const double questionTime = timed([&] { analyseRead(u"lungo.txt", "", "txt", pages, questionOptions); });
  ResultOptions protect;
  protect.protect = true;
  const double buildTime = timed([&] { buildResult(job, job.spans, protect); });
  std::printf("%zu characters: analysis %.2f s (%zu spans), with a question %.2f s, protected result %.2f s\n",
              pages[0].size(), analysisTime, job.spans.size(), questionTime, buildTime);

  std::vector<Figure> figures;
  for (double d : delaysFor(analysisTime)) figures.push_back(measure(d, analyse(false)));
  report("analysis", figures);
  figures.clear();
  for (double d : delaysFor(questionTime)) figures.push_back(measure(d, analyse(true)));
  report("question", figures);
  figures.clear();
  for (double d : delaysFor(buildTime)) {
    figures.push_back(measure(d, [&job](std::stop_token stop) {
      ResultOptions options;
      options.protect = true;
      options.stop = stop;
      buildResult(job, job.spans, options);
    }));
  }
  report("build", figures);
}
