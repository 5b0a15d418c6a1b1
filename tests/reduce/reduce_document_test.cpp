/*
 * Runs whole documents through the reduction and checks three things together: the resulting
 * Markdown, the list of removed lines and the counters. Most tests build pages from body lines
 * that differ from page to page, then add the one repeated, numbered or odd line under test, so
 * that a removal can be traced to a single rule. Others call the layout steps or the noise check
 * directly. The later tests cover what must come back untouched, malformed text, a very long line
 * and the failure raised for a special token.
 */
#include "reduce/reduce_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/failure.h"
#include "core/utf.h"
#include "reduce/layout_repair.h"
#include "reduce/page_cleanup.h"
#include "reduce/text_lines.h"

namespace tarvela {
namespace {

using Pages = std::vector<std::u16string>;

// Joins with single line breaks, so the result is one page; an empty string in the list makes a
// blank line, which is how tests separate paragraphs.
std::u16string joinLines(const std::vector<std::string>& lines) {
  std::u16string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += u'\n';
    out += u16(lines[i]);
  }
  return out;
}

bool contains(const std::u16string& text, const std::string& part) {
  return text.find(u16(part)) != std::u16string::npos;
}

// Moves on by one character after a match, so overlapping matches count too. Tests use it rather
// than contains where one copy must stay and the others go.
size_t occurrences(const std::u16string& text, const std::string& part) {
  size_t n = 0;
  std::u16string p = u16(part);
  for (size_t at = text.find(p); at != std::u16string::npos; at = text.find(p, at + 1)) ++n;
  return n;
}

// Body lines of one page, different on every page (digits would not make them
// differ: the header rule compares lines with their digits masked). They end
// with full stops, so nothing reads on into a footer below them.
std::vector<std::string> bodyLines(int page) {
  static const char* const words[] = {"alfa", "beta", "gamma", "delta", "epsilon", "zeta",
                                      "eta", "theta", "iota", "kappa", "lambda", "mu"};
  // Tests number their pages within 0 to 10, so the remainder never brings the same word back
  // within a document.
  std::string w = words[page % 12];
  return {"Il fornitore consegna la merce " + w + " entro il termine pattuito.",
          "Le parti rispettano gli obblighi " + w + " di riservatezza.",
          "Ogni comunicazione " + w + " avviene per iscritto."};
}

TEST(RunningHeaders, RepeatedFirstLineStaysOnlyOnFirstPage) {
  Pages pages;
  for (int p = 1; p <= 10; ++p) {
    // The section letter runs from B to K. A page number here would be masked and make this second
    // line look repeated as well, and the count of 9 below would no longer hold for the first line
    // alone.
    std::vector<std::string> lines = {"Contratto di fornitura — Condizioni generali", "Sezione " + std::string(1, char('A' + p))};
    for (auto& l : bodyLines(p)) lines.push_back(l);
    pages.push_back(joinLines(lines));
  }
  ReductionResult r = reduceDocument(pages);
  EXPECT_EQ(r.stats.removedHeaderFooterLines, 9);
  EXPECT_EQ(occurrences(r.markdown, "Contratto di fornitura — Condizioni generali"), 1u);
  EXPECT_TRUE(r.markdown.starts_with(u16("Contratto di fornitura — Condizioni generali")));
  // The list holds one item for each copy taken out, so nine equal lines appear nine times.
  ASSERT_EQ(r.removed.size(), 9u);
  EXPECT_EQ(r.removed[0], u16("Contratto di fornitura — Condizioni generali"));
}

TEST(RunningHeaders, ShortDocumentsKeepTheirHeaders) {
  // Header and footer repeat on both pages of the longer case, yet two pages are too few for a
  // line to count as running.
  for (int pageCount : {1, 2}) {
    Pages pages;
    for (int p = 1; p <= pageCount; ++p) {
      std::vector<std::string> lines = {"Studio Legale Bianchi"};
      for (auto& l : bodyLines(p)) lines.push_back(l);
      lines.push_back("Documento riservato");
      pages.push_back(joinLines(lines));
    }
    ReductionResult r = reduceDocument(pages);
    EXPECT_EQ(r.stats.removedHeaderFooterLines, 0) << pageCount;
    EXPECT_EQ(occurrences(r.markdown, "Studio Legale Bianchi"), static_cast<size_t>(pageCount));
  }
}

TEST(RunningHeaders, PageNumberFootersAreSplitBetweenTheTwoRules) {
  Pages pages;
  for (int p = 1; p <= 10; ++p) {
    std::vector<std::string> lines = bodyLines(p);
    lines.insert(lines.begin(), "Premesse della parte " + std::string(1, char('A' + p)) + ".");
    lines.push_back("Pagina " + std::to_string(p) + " di 10");
    pages.push_back(joinLines(lines));
  }
  ReductionResult r = reduceDocument(pages);
  // With digits masked, the ten footers look alike, so the header rule takes those of pages 2 to
  // 10 and spares the first copy as it would a title. The page-number rule then takes that one,
  // which makes 9 + 1.
  EXPECT_EQ(r.stats.removedPageNumbers, 1);
  EXPECT_EQ(r.stats.removedHeaderFooterLines, 9);
  EXPECT_FALSE(contains(r.markdown, "Pagina"));
  // Headers and footers of every page are listed before the page numbers.
  ASSERT_EQ(r.removed.size(), 10u);
  EXPECT_EQ(r.removed.front(), u"Pagina 2 di 10");
  EXPECT_EQ(r.removed.back(), u"Pagina 1 di 10");
}

TEST(RunningHeaders, LinesThatBelongToTheBodyStay) {
  struct Case {
    const char* name;
    std::string footer;
    std::string lineAbove;
  };
  // Both footers repeat on six pages and would pass for running lines. The first is spared for its
  // wording, the second because the line above has no full stop and so reads on into it.
  const Case cases[] = {
      {"amount words", "Totale da pagare", "Il saldo segue le condizioni indicate."},
      {"under a line that reads on", "Condizioni Speciali Fornitura", "Le parti convengono inoltre quanto segue"},
  };
  for (const Case& c : cases) {
    Pages pages;
    for (int p = 1; p <= 6; ++p) {
      std::vector<std::string> lines = bodyLines(p);
      lines.push_back(c.lineAbove);
      lines.push_back(c.footer);
      pages.push_back(joinLines(lines));
    }
    ReductionResult r = reduceDocument(pages);
    EXPECT_EQ(r.stats.removedHeaderFooterLines, 0) << c.name;
    EXPECT_EQ(occurrences(r.markdown, c.footer), 6u) << c.name;
  }
}

// Five pages under a two-line running header, the body running on from each
// page into the next in mid-sentence: every page after the first opens, below
// the header, with the small-letter end of the sentence cut by the page break.
Pages runOnContract(const std::string& secondHeaderLine) {
  // The end of one page continues in the start of the next: "presentare entro" on the first page
  // is followed by "dieci giorni." on the second.
  const std::string ends[] = {"la documentazione da presentare entro", "i difetti da segnalare entro",
                              "ogni variazione da comunicare entro", "il verbale da firmare entro", "Fine."};
  const std::string starts[] = {"Premesse del contratto.", "dieci giorni. Il fornitore conserva copia.",
                                "cinque giorni. Il cliente ne prende atto.", "tre giorni. Le variazioni non valgono.",
                                "trenta giorni. Il verbale vale come collaudo."};
  Pages pages;
  for (int p = 0; p < 5; ++p) {
    // A '#' stands for the page number, counted from 1, so "1#/02/2024" becomes 11/02/2024 on the
    // first page and 15/02/2024 on the fifth. Without a '#' the line is the same on all five
    // pages.
    std::string second = secondHeaderLine;
    if (size_t at = second.find('#'); at != std::string::npos) second.replace(at, 1, std::to_string(p + 1));
    std::vector<std::string> lines = {"ACME Forniture S.p.A.", second, starts[p]};
    for (auto& l : bodyLines(p)) lines.push_back(l);
    lines.push_back(ends[p]);
    pages.push_back(joinLines(lines));
  }
  return pages;
}

TEST(RunningHeaders, BodyRunningOnAcrossPagesKeepsNoRepeatedHeader) {
  // The second header line has no full stop and a small-letter line below it, which elsewhere
  // protects a line as part of a sentence. Being identical on each page outweighs that here: two
  // lines on four pages give 8 removals.
  ReductionResult r = reduceDocument(runOnContract("Capitolato tecnico – Rev. 2 del 14/02/2024"));
  EXPECT_EQ(occurrences(r.markdown, "ACME Forniture S.p.A."), 1u);
  EXPECT_EQ(occurrences(r.markdown, "Capitolato tecnico – Rev. 2 del 14/02/2024"), 1u);
  EXPECT_EQ(r.stats.removedHeaderFooterLines, 8);
  // With the headers gone, the two halves of a sentence stand next to each other, still parted by
  // the blank line of the page break.
  for (const char* whole : {"da presentare entro\n\ndieci giorni.", "da segnalare entro\n\ncinque giorni.",
                            "da comunicare entro\n\ntre giorni.", "da firmare entro\n\ntrenta giorni."}) {
    EXPECT_TRUE(contains(r.markdown, whole)) << whole;
  }
}

TEST(RunningHeaders, LinesThatDifferFromPageToPageAreStillRescued) {
  // A header line whose date changes on every page shares only its shape
  // with the others: it reads on into the small-letter line below it and
  // stays, as the first header line above it does not (it ends with a full stop).
  ReductionResult r = reduceDocument(runOnContract("Verbale di consegna del 1#/02/2024"));
  EXPECT_EQ(occurrences(r.markdown, "ACME Forniture S.p.A."), 1u);
  for (int p = 1; p <= 5; ++p) {
    EXPECT_TRUE(contains(r.markdown, "Verbale di consegna del 1" + std::to_string(p) + "/02/2024")) << p;
  }
  // Four copies of the first header line; the five dated lines all stay.
  EXPECT_EQ(r.stats.removedHeaderFooterLines, 4);
}

TEST(PageNumbers, OnlyEdgeLinesGo) {
  Pages pages = {joinLines({"Pagina 1 di 2", "Primo paragrafo del documento.", "Secondo paragrafo.", "Pagina 1 di 2",
                            "Terzo paragrafo.", "12", "Ultimo paragrafo."}),
                 joinLines({"Testo della seconda pagina.", "Pagina 2 di 2"})};
  ReductionResult r = reduceDocument(pages);
  // The first line of page one and the last line of page two. The same words in the middle of page
  // one are left alone, as is the bare 12, since only the position at the edge tells a page number
  // from content.
  EXPECT_EQ(r.stats.removedPageNumbers, 2);
  EXPECT_EQ(occurrences(r.markdown, "Pagina 1 di 2"), 1u);  // the one in the middle of the page
  EXPECT_FALSE(contains(r.markdown, "Pagina 2 di 2"));
  EXPECT_TRUE(contains(r.markdown, "\n12\n"));
  EXPECT_EQ(r.removed, (std::vector<std::u16string>{u"Pagina 1 di 2", u"Pagina 2 di 2"}));
}

TEST(TableOfContents, HeadedListGoesWithoutCounting) {
  // The heading lets the dotted lines below it count as contents. The second "Introduzione" has no
  // leader or page number and is the start of the body.
  Pages pages = {joinLines({"Indice", "Introduzione .... 3", "Oggetto .... 4", "Durata .... 7", "",
                            "Introduzione", "Il presente contratto disciplina la fornitura."})};
  ReductionResult r = reduceDocument(pages);
  EXPECT_EQ(r.removed, (std::vector<std::u16string>{u"Introduzione .... 3", u"Oggetto .... 4", u"Durata .... 7"}));
  // Contents lines appear in the removed list but in no counter, so the statistics equal a fresh
  // object.
  EXPECT_EQ(r.stats, ReductionStats{});
  EXPECT_TRUE(r.markdown.starts_with(u"Indice\n\nIntroduzione\n"));
}

TEST(TableOfContents, PriceListsAndAmountsStay) {
  // Not headed, and fewer than three lines without amounts: a price list.
  Pages priceList = {joinLines({"Listino", "", "Canone mensile .... 120", "Spese di attivazione .... 40",
                                "Consulenza iniziale .... 90"})};
  EXPECT_TRUE(reduceDocument(priceList).removed.empty());
  // A headed run keeps the lines that carry amounts.
  Pages headed = {joinLines({"Sommario:", "Premesse .... 2", "Totale complessivo .... 9", "Allegati .... 11"})};
  ReductionResult r = reduceDocument(headed);
  // The line with "Totale" stays without ending the run: the lines on both sides of it still go.
  EXPECT_EQ(r.removed, (std::vector<std::u16string>{u"Premesse .... 2", u"Allegati .... 11"}));
  EXPECT_TRUE(contains(r.markdown, "Totale complessivo .... 9"));
}

TEST(TableOfContents, TabsMakeAContentsLineOnlyBetweenTitleAndPageNumber) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    bool removed;
  };
  const Case cases[] = {
      {"contents as a word processor writes them", {"Introduzione\t3", "Oggetto del contratto\t4", "Durata\t7"}, true},
      {"rows pasted from a spreadsheet", {"Mario\tRossi\t35", "Anna\tBianchi\t41", "Luca\tVerdi\t29"}, false},
      {"rows with an empty cell", {"Mario\t\t35", "Anna\t\t41", "Luca\t\t29"}, false},
      {"dotted leaders in a row of cells", {"1\tPremesse ..... 3", "2\tOggetto ..... 4", "3\tDurata ..... 7"}, true},
  };
  for (const Case& c : cases) {
    // The lines around the run are plain sentences, not a contents heading, so the three lines
    // must be recognised by their own shape.
    std::vector<std::string> page = {"Elenco."};
    page.insert(page.end(), c.lines.begin(), c.lines.end());
    page.push_back("Fine dell'elenco.");
    ReductionResult r = reduceDocument({joinLines(page)}, {ReductionMode::snella, false});
    EXPECT_EQ(r.removed.size(), c.removed ? c.lines.size() : 0u) << c.name;
    std::string kept = c.lines[1];  // as reduction writes it, each run of tabs one space
    // Replaces a run of tabs at a time: in "Anna\t\t41" the run starts at 4, the next other
    // character is at 6, and two tabs become one space, giving "Anna 41".
    for (size_t at; (at = kept.find('\t')) != std::string::npos;) {
      kept.replace(at, kept.find_first_not_of('\t', at) - at, " ");
    }
    EXPECT_EQ(contains(r.markdown, kept), !c.removed) << c.name;
  }
}

TEST(Noise, EmailLineIsRebuiltForPdfInputOnly) {
  Pages pages = {joinLines({"Studio Rossi.", "E-mail:   mario.rossi@studio-rossi.it", "Fine."})};
  // The removed list shows the line as it was read, while the text keeps a rebuilt one with a
  // single space, so a line can be counted as removed and still be present in clean form.
  ReductionResult pdf = reduceDocument(pages, {ReductionMode::snella, true});
  EXPECT_EQ(pdf.stats.removedNoiseLines, 1);
  EXPECT_EQ(pdf.removed, (std::vector<std::u16string>{u"E-mail:   mario.rossi@studio-rossi.it"}));
  EXPECT_TRUE(contains(pdf.markdown, "\nE-mail: mario.rossi@studio-rossi.it\n"));

  ReductionResult text = reduceDocument(pages, {ReductionMode::snella, false});
  EXPECT_EQ(text.stats.removedNoiseLines, 0);
  EXPECT_TRUE(text.removed.empty());
}

TEST(Noise, LineClassification) {
  struct Case {
    const char* line;
    bool noise;
  };
  // The check sees one line without its surroundings. List items and table rows stay even with odd
  // words in them, and so does the last row, whose two odd words end a long line of ordinary text.
  const Case cases[] = {
      {"~~ ,;: ''", false},             // no letter
      {"a~ ;: ,, ^^ {{", true},         // mostly not letters
      {"lI1l Il", false},               // holds a digit
      {"Condizioni Generali", false},   // ordinary capitalised words
      {"CONDIZIONI GENERALI", false},   // all capitals
      {"tHe wOrDs mIxEd", true},        // odd words
      {"durata dell'impedimento.", false},  // an elision is an ordinary word
      {"dell'Appaltatore.", false},
      {"dell'aPpaltatore.", true},
      {"SRV-MA", false},                // a hyphenated code in capitals
      {"l'ac/qua a%b", true},           // other signs inside words
      {"Clausola finale xY]", true},     // ends with a bracket, one odd word
      {"- elenco puntato aB cD", false}, // list item
      {"| cella | cella |", false},      // table
      {"", false},
      {"Una riga di testo ordinario che supera i quaranta caratteri xX yY", false},
  };
  for (const Case& c : cases) EXPECT_EQ(reduce::isNoiseLine(u16(c.line)), c.noise) << c.line;
}

TEST(Layout, RepairSteps) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
    int joins;
  };
  // The steps as reduction chains them, after hyphens and e-mail addresses
  // broken with spaces around the break were rejoined.
  const Case cases[] = {
      {"break left by the first pass", "Parola abc-\nde qui.", "Parola abcde qui.", 1},
      {"capital after hyphen stays", "Nord-\nEst", "Nord-\nEst", 0},
      {"no reuse of a joined letter", "ab-\nc-\nd", "abc-\nd", 1},
      {"spaces and indentation", "a  \t\u00A0b  \n   c", "a b c", 0},
      {"no unwrap after full stop", "Fine.\nprossima riga", "Fine.\nprossima riga", 0},
      {"no unwrap into a list", "Elenco\n- voce", "Elenco\n- voce", 0},
      {"no unwrap out of a heading", "# Titolo\nseguito", "# Titolo\nseguito", 0},
      {"unwrap into a digit or quote", "Il termine di\n30 giorni\n\"citato\"", "Il termine di 30 giorni \"citato\"", 0},
      {"no unwrap into a capital", "Il termine\nDue", "Il termine\nDue", 0},
      {"blank lines collapse", "Uno.\n\n\n\n\nDue.\n\n", "Uno.\n\nDue.", 0},
  };
  for (const Case& c : cases) {
    int joins = 0;
    std::u16string text = u16(c.text);
    // The order matters. Hyphens must be joined while the line break is still there to mark them,
    // and indentation must go before unwrapping, which looks at the first character of the next
    // line: "a b\nc" can be joined, after which no trace of the break is left. In "ab-\nc-\nd" the
    // letter c ends the first join and cannot begin another in the same pass, so one join is
    // counted.
    reduce::joinHyphenatedBreaks(text, joins);
    reduce::normaliseSpaces(text);
    reduce::unwrapLines(text);
    reduce::collapseBlankLines(text);
    EXPECT_EQ(toUtf8(text), c.expected) << c.name;
    EXPECT_EQ(joins, c.joins) << c.name;
  }
}

TEST(Layout, HyphenatedWordsAreJoinedInBothModes) {
  Pages pages = {u16("Il contrat-\nto di forni-\ntura e il rela-\ntivo alle-\ngato tec-\nnico.\n"
                     "Parola ab-\nc-\nde qui.")};
  for (ReductionMode mode : {ReductionMode::snella, ReductionMode::fedele}) {
    ReductionResult r = reduceDocument(pages, {mode, false});
    EXPECT_EQ(toUtf8(r.markdown), "Il contratto di fornitura e il relativo allegato tecnico.\nParola abcde qui.\n");
    // The counter covers the later joining step, not the first pass. That pass rejoins "contratto"
    // and the others, and turns "ab-\nc-\nde" into "abc-\nde"; the one break left over is what
    // gets counted.
    EXPECT_EQ(r.stats.joinedHyphenations, 1);
  }
}

TEST(Layout, TablesAreCompacted) {
  Pages pages = {u16("| Voce  |  Importo |\n| :--- | ---: |\n|  Canone | 100 € |\nTesto dopo.")};
  ReductionResult r = reduceDocument(pages, {ReductionMode::fedele, false});
  // Cell padding goes and the dashes of the rule row shrink to one, but the colons stay because
  // they carry the alignment. Table rows are not unwrapped into the line that follows.
  EXPECT_EQ(toUtf8(r.markdown), "|Voce|Importo|\n|:-|-:|\n|Canone|100 €|\nTesto dopo.\n");
}

TEST(Duplicates, LongParagraphsAndLineRunsGoInLeanModeOnly) {
  const std::string p40 = "Questo paragrafo ripetuto ha quaranta c.";  // exactly 40 characters
  const std::string p39 = "Questo paragrafo ripetuto ha trentanov.";   // 39 characters
  // The limit lies between 39 and 40 characters, so the test depends on these lengths. The strings
  // are plain ASCII, so size() counts characters.
  ASSERT_EQ(p40.size(), 40u);
  ASSERT_EQ(p39.size(), 39u);
  Pages pages = {u16(p40 + "\n\n" + p39 + "\n\nIntermezzo.\n\n" + p40 + "\n\n" + p39)};
  ReductionResult lean = reduceDocument(pages, {ReductionMode::snella, false});
  EXPECT_EQ(occurrences(lean.markdown, p40), 1u);
  EXPECT_EQ(occurrences(lean.markdown, p39), 2u);
  EXPECT_EQ(lean.stats.removedDuplicateParagraphs, 1);
  EXPECT_EQ(lean.removed, (std::vector<std::u16string>{u16(p40)}));

  // The same pages in the other mode lose nothing, which ties the removal to the mode and not to
  // the text.
  ReductionResult faithful = reduceDocument(pages, {ReductionMode::fedele, false});
  EXPECT_EQ(occurrences(faithful.markdown, p40), 2u);
  EXPECT_EQ(faithful.stats, ReductionStats{});
}

TEST(Duplicates, LineRunsRespectSentences) {
  const std::string repeated = "Clausola di riservatezza applicabile a tutte le informazioni scambiate.";
  // A repeated line inside a later paragraph goes when it stands alone...
  Pages alone = {u16("Premessa.\n" + repeated + "\n\nSeconda parte.\n" + repeated + "\nAltro testo.")};
  ReductionResult r = reduceDocument(alone, {ReductionMode::snella, false});
  EXPECT_EQ(occurrences(r.markdown, repeated), 1u);
  // A single repeated line is counted together with whole paragraphs, although the two paragraphs
  // around it differ.
  EXPECT_EQ(r.stats.removedDuplicateParagraphs, 1);
  // ...but stays when the line above reads on into it.
  Pages inSentence = {u16("Premessa.\n" + repeated + "\n\nSi richiama quanto segue:\n" + repeated + "\nAltro testo.")};
  EXPECT_EQ(occurrences(reduceDocument(inSentence, {ReductionMode::snella, false}).markdown, repeated), 2u);
}

TEST(Links, RecurringLinksBecomeReferences) {
  const std::string link = "https://www.example.com/documenti/contratti/fornitura-2024/allegato-tecnico.pdf";
  Pages pages = {u16("Vedi " + link + ".\n\nCome da " + link + " e ancora (" + link + ").\n\nBreve https://a.it e https://a.it.")};
  ReductionResult r = reduceDocument(pages, {ReductionMode::fedele, false});
  EXPECT_EQ(occurrences(r.markdown, link), 1u);
  // Three uses in the text and one definition at the end. The full address remains in that
  // definition alone.
  EXPECT_EQ(occurrences(r.markdown, "[L1]"), 4u);
  EXPECT_TRUE(r.markdown.ends_with(u16("\n\n[L1]: " + link + "\n")));
  EXPECT_EQ(occurrences(r.markdown, "https://a.it"), 2u);  // too short for a reference

  // This text already has a mark of its own in the same form, and both copies of the address stay
  // written out.
  Pages marked = {u16("Nota [L2].\n\n" + link + "\n\n" + link)};
  EXPECT_EQ(occurrences(reduceDocument(marked, {ReductionMode::fedele, false}).markdown, link), 2u);
}

TEST(ResultGuard, AnEdgeOnlyChangeReturnsTheRawText) {
  struct Case {
    std::string page;
  };
  for (const char* page : {"Una riga sola.", "  Una riga sola.", "Una riga sola.\n\n\n"}) {
    // Trimming the ends or adding a final line break is not worth a new text, so the input comes
    // back exactly, leading spaces and trailing blank lines included.
    ReductionResult r = reduceDocument({u16(page)});
    EXPECT_EQ(toUtf8(r.markdown), page);
    EXPECT_EQ(r.stats, ReductionStats{});
  }
  ReductionResult same = reduceDocument({u"Una riga sola.\n"});
  EXPECT_EQ(same.markdown, u"Una riga sola.\n");
  // Blank pages around the text are white space of the joined text too.
  const Pages blankPages[] = {{u"", u"  Una riga sola. ", u" \n"}, {u"\n", u"", u"Una riga sola."}, {u"Una riga sola.", u""}};
  for (const Pages& pages : blankPages) {
    ReductionResult r = reduceDocument(pages);
    std::u16string raw;
    // Rebuilds the text as pages joined by a blank line, empty pages too: the first case gives
    // "\n\n  Una riga sola. \n\n \n". The brackets are needed because + binds tighter than the
    // conditional.
    for (size_t i = 0; i < pages.size(); ++i) raw += (i ? u"\n\n" : u"") + pages[i];
    EXPECT_EQ(r.markdown, raw);
  }
}

TEST(BadInput, NeverFailsOnOddText) {
  std::u16string lone = u"Testo con surrogati \xD800 isolati \xDC00.\n\nAltro \xDBFF";
  const Pages cases[] = {{}, {u""}, {u"", u""}, {u"   \n\t\n  "}, {lone}, {u"\r\n\r\n\r"}};
  for (const Pages& pages : cases) {
    for (ReductionMode mode : {ReductionMode::snella, ReductionMode::fedele}) {
      ReductionResult r = reduceDocument(pages, {mode, true});
      std::u16string raw;
      for (size_t i = 0; i < pages.size(); ++i) raw += (i ? u"\n\n" : u"") + pages[i];
      // For input with visible text the call just has to return; the exact result is compared for
      // blank input only.
      if (reduce::trimView(raw).empty()) {
        EXPECT_EQ(r.markdown, raw);  // nothing to reduce: the blank text comes back as it was
      }
    }
  }
  ReductionResult r = reduceDocument({lone});
  // A surrogate without its partner is passed through, neither dropped nor replaced.
  EXPECT_NE(r.markdown.find(u'\xD800'), std::u16string::npos);
}

TEST(BadInput, LongSingleLineIsReducedInLinearTime) {
  std::u16string line;
  while (line.size() < 2'000'000) line += u"parola  ";
  // A quarter of a million words with two spaces after each. No time is measured: a step that grew
  // with the square of the length would show as a test that hardly ends.
  ReductionResult r = reduceDocument({line});
  EXPECT_LT(r.markdown.size(), line.size());
}

TEST(BadInput, SpecialTokenFailsWithTheTokenizerMessage) {
  try {
    // The double space gives the reduction a change to make inside the text, so this is not the
    // edge-only case that returns its input.
    reduceDocument({u"Testo  con <|endoftext|> dentro.\n\nAltro."});
    FAIL() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.message(), "The text contains a special token that is not allowed: <|endoftext|>");
  }
}

TEST(Modes, NamesRoundTrip) {
  EXPECT_EQ(reductionModeFromName("snella"), ReductionMode::snella);
  EXPECT_EQ(reductionModeFromName("fedele"), ReductionMode::fedele);
  // An unknown name gives an empty optional rather than a failure or a default mode, so the caller
  // has to check it.
  EXPECT_EQ(reductionModeFromName("domanda"), std::nullopt);
  EXPECT_EQ(reductionModeName(ReductionMode::fedele), "fedele");
}

}  // namespace
}  // namespace tarvela
