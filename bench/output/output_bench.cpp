// The DOCX writer on a 300-page Markdown text (about 900,000 characters:
// headings, paragraphs with emphasis, lists and tables). Reports the time per
// document; bench/output/docx_memory.sh measures the memory of the whole
// program writing it.
//
// The PDF writer on a plain text of 500 pages (about 1.5 million
// characters), once in Helvetica (Italian text) and once with the embedded
// Unicode font (Polish and Greek words in it). Targets: at most 1 s and
// 200 MB per document. The counters give the pages, the PDF's size and the
// process's peak resident size before and after (run one case per process,
// as bench/output/pdf_bench.sh does, for a meaningful peak).
// `--write-pdf-sample FILE` writes the Helvetica case's text to FILE and
// exits (for comparisons with other PDF writers).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <fstream>
#include <string>
#include <string_view>

#include "core/utf.h"
#include "output/docx_writer.h"
#include "output/helvetica_metrics.h"
#include "output/pdf_layout.h"
#include "output/pdf_writer.h"
#include "output/unicode_font.h"

namespace {

}  // namespace

std::u16string longMarkdown(size_t pages) {
  std::u16string text;
  for (size_t p = 1; p <= pages; ++p) {
    const std::u16string n = tarvela::fromUtf8(std::to_string(p));
    text += u"## Art. " + n + u" Obblighi delle parti\n\n";
    text += u"Il **Conduttore** si obbliga a versare il canone entro il giorno _cinque_ di ogni mese, mediante "
            u"bonifico sul conto indicato dal Locatore, e a conservare le ricevute per `dieci` anni. Le spese "
            u"condominiali sono ripartite secondo le tabelle millesimali vigenti alla data della firma.\n\n";
    text += u"1. consegna delle chiavi\n2. verbale di consegna\n3. deposito cauzionale\n\n";
    text += u"|Voce|Importo|Scadenza|\n|-|-:|-|\n|Canone|2.000,00 €|giorno 5|\n|Spese|150,00 €|giorno 5|\n\n";
    text += u"Le parti dichiarano di aver letto e approvato ogni clausola del presente articolo, con particolare "
            u"riguardo alle conseguenze del ritardo nei pagamenti e alle penali previste dalla legge.\n\n"
            u"Letto, confermato e sottoscritto.\n\n";
  }
  return text;
}

namespace {

void BM_MakeDocx(benchmark::State& state) {
  const std::u16string markdown = longMarkdown(static_cast<size_t>(state.range(0)));
  size_t docxBytes = 0;
  for (auto _ : state) {
    const std::string docx = tarvela::makeDocx(markdown);
    docxBytes = docx.size();
    benchmark::DoNotOptimize(docx.data());
  }
  state.counters["chars"] = static_cast<double>(markdown.size());
  state.counters["docxBytes"] = static_cast<double>(docxBytes);
}
BENCHMARK(BM_MakeDocx)->Arg(1350)->Unit(benchmark::kMillisecond);

// Plain text as markdownToPlain leaves it: a numbered heading line, a blank
// line, a paragraph of about 560 characters, a blank line, a closing line and
// a blank line; with `unicode`
// every fourth paragraph carries Polish and Greek words.
std::u16string longPlainText(size_t articles, bool unicode) {
  std::u16string text;
  for (size_t a = 1; a <= articles; ++a) {
    text += u"Art. " + tarvela::fromUtf8(std::to_string(a)) + u" Obblighi delle parti\n\n";
    text += u"Il Conduttore si obbliga a versare il canone entro il giorno cinque di ogni mese, mediante bonifico "
            u"sul conto indicato dal Locatore, e a conservare le ricevute per dieci anni. Le spese condominiali "
            u"sono ripartite secondo le tabelle millesimali vigenti alla data della firma (€ 150,00 al mese). ";
    text += unicode && a % 4 == 0 ? u"Zażółć gęślą jaźń; Λόγος και ήθος. " : u"Le parti ne prendono atto. ";
    text += u"Le parti dichiarano di aver letto e approvato ogni clausola del presente articolo, con particolare "
            u"riguardo alle conseguenze del ritardo nei pagamenti e alle penali previste dalla legge.\n\n"
            u"Letto, confermato e sottoscritto.\n\n";
  }
  text.pop_back();
  return text;
}

constexpr size_t kArticles = 2500;  // 500 pages

double peakResidentMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

size_t pagesOf(const std::u16string& text, bool unicode) {
  std::vector<uint16_t> advances(0x10000);
  int unitsPerEm = tarvela::kHelveticaUnitsPerEm;
  if (unicode) {
    const tarvela::TrueTypeFont& font = tarvela::loadUnicodeFont();
    for (size_t c = 0; c < advances.size(); ++c) advances[c] = font.advance(font.glyph(static_cast<char16_t>(c)));
    unitsPerEm = font.unitsPerEm;
  } else {
    for (char32_t c = 0; c < 0x10000; ++c) advances[c] = tarvela::helveticaAdvance(c);
  }
  std::u16string expanded;
  const size_t lines = tarvela::layoutPdfLines(text, advances, unitsPerEm, expanded).size();
  return (lines + tarvela::kPdfLinesPerPage - 1) / tarvela::kPdfLinesPerPage;
}

void BM_WritePdf(benchmark::State& state) {
  const bool unicode = state.range(0) != 0;
  const std::u16string text = longPlainText(kArticles, unicode);
  const double before = peakResidentMb();
  size_t pdfBytes = 0;
  for (auto _ : state) {
    const std::string pdf = tarvela::writePdf(text, u"Contratto", std::chrono::system_clock::now());
    pdfBytes = pdf.size();
    benchmark::DoNotOptimize(pdf.data());
  }
  state.SetLabel(unicode ? "Liberation Sans" : "Helvetica");
  state.counters["chars"] = static_cast<double>(text.size());
  state.counters["pages"] = static_cast<double>(pagesOf(text, unicode));
  state.counters["pdfBytes"] = static_cast<double>(pdfBytes);
  state.counters["peakRssMbBefore"] = before;
  state.counters["peakRssMb"] = peakResidentMb();
}
BENCHMARK(BM_WritePdf)->ArgName("unicode")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string_view(argv[i]) == "--write-pdf-sample") {
      std::ofstream(argv[i + 1], std::ios::binary) << tarvela::toUtf8(longPlainText(kArticles, false)) << "\n";
      return 0;
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
