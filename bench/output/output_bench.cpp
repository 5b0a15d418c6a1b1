// The DOCX writer on a 300-page Markdown text (about 900,000 characters:
// headings, paragraphs with emphasis, lists and tables). Reports the time per
// document; bench/output/docx_memory.sh measures the memory of the whole
// program writing it.
#include <benchmark/benchmark.h>

#include <string>

#include "core/utf.h"
#include "output/docx_writer.h"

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
            u"riguardo alle conseguenze del ritardo nei pagamenti e alle penali previste dalla legge.\n\n";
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

}  // namespace

BENCHMARK_MAIN();
