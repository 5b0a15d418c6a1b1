// reduce_bench [CHARACTERS] [--default-allocator]: speed of reduction,
// question mode and splitting on one long generated document (20,000,000
// characters by default), each against one plain countTokens of the same text
// measured in the same run.
//
// The document is made like a long contract exported from PDF: pages with a
// running header and a "Pagina N di M" footer, a table of contents, numbered
// articles of wrapped and sometimes hyphenated lines, recurring links and
// repeated boilerplate paragraphs, with clauses drawn from a vocabulary of
// 40,000 word forms; built from a fixed seed so every run reads the same text.
// Times are CPU times of the calling thread (the machines are shared);
// "peak_rss_mb" is the process peak right after the reduction, which holds the
// text, its pages and the reduction's working set. A document of 2,000,000
// empty pages (a text file of form feeds) is reduced first, on its own. The
// process keeps freed memory for reuse as the programs do
// (core/memory_policy.h); `--default-allocator` measures with the C library's
// defaults instead.
// Output lines are "key value" pairs.
#include <sys/resource.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/memory_policy.h"
#include "core/utf.h"
#include "reduce/question_mode.h"
#include "reduce/reduce_document.h"
#include "reduce/split_by_tokens.h"
#include "reduce/tokens/tokenizer.h"
#include "support/cpu_time.h"

using namespace tarvela;

namespace {

using tarvela::bench::seconds;

double peakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

class Random {
 public:
  explicit Random(unsigned seed) : state_(seed) {}
  unsigned next(unsigned n) {
    state_ = state_ * 1103515245u + 12345u;
    return (state_ >> 8) % n;
  }

 private:
  unsigned state_;
};

const char* const kSubjects[] = {"Il Fornitore", "Il Cliente", "Ciascuna parte", "La Società", "Il Committente",
                                 "L'Appaltatore", "Il Responsabile del trattamento", "Il Garante"};
const char* const kVerbs[] = {"si impegna a", "è tenuto a", "può", "deve", "si obbliga a", "ha facoltà di"};
const char* const kObjects[] = {
    "consegnare la merce presso la sede indicata nell'ordine",
    "comunicare per iscritto ogni variazione dei dati anagrafici",
    "conservare la documentazione tecnica per almeno dieci anni",
    "corrispondere il canone mensile entro il giorno quindici",
    "adottare misure di sicurezza adeguate al rischio del trattamento",
    "risolvere il contratto con preavviso scritto di novanta giorni",
    "sospendere le forniture in caso di mancato pagamento delle fatture",
    "nominare un referente tecnico per la gestione delle segnalazioni"};
const char* const kTails[] = {"ai sensi dell'art. 1456 del codice civile", "salvo diverso accordo tra le parti",
                              "nei termini previsti dall'allegato tecnico", "entro trenta giorni dalla richiesta",
                              "con le modalità indicate al punto 4.2", "fermo restando quanto previsto all'art. 12",
                              "secondo le istruzioni ricevute dal titolare", "per l'intera durata del rapporto"};
const char* const kLinks[] = {"https://www.fornitore-esempio.it/condizioni-generali/versione-2024.pdf",
                              "https://www.garanteprivacy.it/home/docweb/-/docweb-display/docweb/9124510",
                              "https://eur-lex.europa.eu/legal-content/IT/TXT/?uri=CELEX:32016R0679"};
const char* const kBoilerplate =
    "Le presenti condizioni generali prevalgono su eventuali condizioni difformi del Cliente, "
    "salvo che siano state espressamente accettate per iscritto dal Fornitore.";

// A vocabulary of Italian-looking words made of syllables, drawn with a Zipf
// law: a long document uses tens of thousands of word forms, a few of them
// very often.
class Vocabulary {
 public:
  explicit Vocabulary(Random& r) {
    static const char* const syllables[] = {"ca", "to", "re", "ma", "zio", "ne", "la", "ri", "con", "tra", "per",
                                            "so", "ven", "di", "men", "te", "sta", "gio", "pre", "li", "fa", "ta",
                                            "bi", "lo", "pa", "gno", "ste", "ro", "al", "ti", "va", "mo"};
    for (int i = 0; i < 40'000; ++i) {
      std::string w;
      for (unsigned k = 0, n = 2 + r.next(3); k < n; ++k) w += syllables[r.next(32)];
      words_.push_back(w);
    }
    double total = 0;
    for (size_t i = 0; i < words_.size(); ++i) cumulative_.push_back(total += 1.0 / static_cast<double>(i + 1));
  }
  const std::string& pick(Random& r) const {
    double x = cumulative_.back() * static_cast<double>(r.next(1u << 24)) / static_cast<double>(1u << 24);
    size_t lo = 0;
    size_t hi = cumulative_.size() - 1;
    while (lo < hi) {
      size_t mid = (lo + hi) / 2;
      if (cumulative_[mid] < x) lo = mid + 1; else hi = mid;
    }
    return words_[lo];
  }

 private:
  std::vector<std::string> words_;
  std::vector<double> cumulative_;
};

std::string sentence(Random& r, const Vocabulary& v) {
  std::string s = std::string(kSubjects[r.next(8)]) + " " + kVerbs[r.next(6)] + " " + kObjects[r.next(8)] + " " +
                  v.pick(r) + " " + v.pick(r) + " " + v.pick(r) + " " + v.pick(r) + ", " + kTails[r.next(8)] + " " +
                  v.pick(r) + " " + v.pick(r);
  if (r.next(9) == 0) s += std::string(" (vedi ") + kLinks[r.next(3)] + ")";
  if (r.next(7) == 0) s += ", per un importo di euro " + std::to_string(100 + r.next(90000)) + ",00";
  return s + ".";
}

// Wraps a paragraph into lines of about 90 characters, hyphenating some words.
void wrap(const std::string& paragraph, Random& r, std::vector<std::string>& lines) {
  std::string line;
  size_t start = 0;
  while (start < paragraph.size()) {
    size_t end = paragraph.find(' ', start);
    if (end == std::string::npos) end = paragraph.size();
    std::string word = paragraph.substr(start, end - start);
    start = end + 1;
    if (line.size() + word.size() + 1 > 90) {
      if (word.size() > 8 && r.next(4) == 0 && word[3] >= 'a' && word[3] <= 'z' && word[4] >= 'a' && word[4] <= 'z') {
        lines.push_back(line + " " + word.substr(0, 4) + "-");
        word = word.substr(4);
      } else {
        lines.push_back(line);
      }
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) lines.push_back(line);
}

std::vector<std::u16string> makeDocument(size_t characters) {
  Random r(20240601);
  const Vocabulary vocabulary(r);
  const size_t pageCount = characters / 3000 + 1;
  std::vector<std::u16string> pages;
  size_t total = 0;
  int article = 1;
  for (size_t p = 1; total < characters; ++p) {
    std::vector<std::string> lines = {"Contratto quadro di fornitura — Condizioni generali", ""};
    if (p == 1) {
      lines.push_back("Indice");
      for (int k = 1; k <= 12; ++k) lines.push_back(std::to_string(k) + ". Articolo " + std::to_string(k) + " ........ " + std::to_string(k + 1));
      lines.push_back("");
    }
    size_t pageSize = 0;
    while (pageSize < 2800) {
      std::string paragraph;
      if (r.next(12) == 0) {
        paragraph = kBoilerplate;
      } else {
        for (unsigned s = 0, n = 2 + r.next(4); s < n; ++s) paragraph += (s ? " " : "") + sentence(r, vocabulary);
      }
      if (r.next(3) == 0) lines.push_back("Art. " + std::to_string(article++) + " - Obblighi delle parti");
      std::vector<std::string> wrapped;
      wrap(paragraph, r, wrapped);
      for (auto& l : wrapped) {
        pageSize += l.size() + 1;
        lines.push_back(std::move(l));
      }
      lines.push_back("");
    }
    lines.push_back("Pagina " + std::to_string(p) + " di " + std::to_string(pageCount));
    std::string page;
    for (const auto& l : lines) page += l + "\n";
    pages.push_back(fromUtf8(page));
    total += pages.back().size() + 2;
  }
  return pages;
}

}  // namespace

int main(int argc, char** argv) {
  size_t characters = 20'000'000;
  bool defaultAllocator = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--default-allocator") {
      defaultAllocator = true;
    } else {
      characters = std::strtoul(argv[i], nullptr, 10);
    }
  }
  if (!defaultAllocator) keepFreedMemoryForReuse();
  countTokens(u"warm up");  // loads the rank table

  // A text file of one line and 2,000,000 form feeds: as many empty pages.
  // Measured first, while the process peak is still low: the growth of the
  // peak during the reduction is what the reduction itself holds.
  {
    std::vector<std::u16string> emptyPages(2'000'001);
    emptyPages[0] = u"Testo.\n";
    const double before = peakRssMb();
    const double emptyTime = seconds([&] { reduceDocument(emptyPages, {ReductionMode::snella, false}); });
    std::printf("empty_pages_reduce_s %.2f\nempty_pages_reduce_peak_growth_mb %.0f\n", emptyTime,
                peakRssMb() - before);
  }

  std::vector<std::u16string> pages = makeDocument(characters);
  std::u16string raw;
  for (size_t i = 0; i < pages.size(); ++i) raw += (i ? u"\n\n" : u"") + pages[i];

  int64_t tokens = 0;
  const double countTime = seconds([&] { tokens = countTokens(raw); });
  std::printf("characters %zu\npages %zu\ntokens %lld\ncountTokens_s %.2f\n", raw.size(), pages.size(),
              static_cast<long long>(tokens), countTime);

  ReductionResult lean;
  const double leanTime = seconds([&] { lean = reduceDocument(pages, {ReductionMode::snella, true}); });
  std::printf("peak_rss_mb %.0f\n", peakRssMb());
  std::printf("reduce_snella_s %.2f\nreduce_snella_ratio %.2f\n", leanTime, leanTime / countTime);
  std::printf("reduced_characters %zu\nremoved_header_footer %d\nremoved_page_numbers %d\nremoved_duplicates %d\n",
              lean.markdown.size(), lean.stats.removedHeaderFooterLines, lean.stats.removedPageNumbers,
              lean.stats.removedDuplicateParagraphs);
  pages.clear();
  pages.shrink_to_fit();

  QuestionSelection selection;
  const double questionTime =
      seconds([&] { selection = selectForQuestion(raw, u"Quali sono i termini di preavviso per il recesso?"); });
  std::printf("question_s %.2f\nquestion_ratio %.2f\nquestion_kept %zu\n", questionTime, questionTime / countTime,
              selection.kept.size());

  std::vector<std::u16string> parts;
  const double splitTime = seconds([&] { parts = splitByTokens(raw, 50'000); });
  std::printf("split_s %.2f\nsplit_ratio %.2f\nsplit_parts %zu\n", splitTime, splitTime / countTime, parts.size());

  std::u16string line(characters, u'a');
  for (size_t i = 7; i < line.size(); i += 8) line[i] = u' ';
  const double lineTime = seconds([&] { reduceDocument({line}); });
  std::printf("single_line_reduce_s %.2f\n", lineTime);
  return 0;
}
