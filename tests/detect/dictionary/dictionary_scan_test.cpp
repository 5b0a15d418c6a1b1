// The engines' dictionary scan finds, in one pass for all entries, exactly
// what the pattern of each term finds on its own: the escaped term with
// white-space runs as "\s+", case-insensitive, not touching a letter or an
// ASCII digit.
#include <gtest/gtest.h>

#include <random>

#include "core/regex.h"
#include "core/utf.h"
#include "detect/pipeline/dictionary_scan.h"
#include "detect/text_chars.h"

using namespace tarvela;
using namespace tarvela::detect;

namespace {

// The pattern one term stands for, searched on its own.
SpanList byPattern(std::u16string_view text, const std::vector<DictionaryEntry>& entries) {
  SpanList out;
  for (const DictionaryEntry& entry : entries) {
    // White space at both ends is cut first, since it would otherwise become a "\s+" that the text
    // must supply and the span would include.
    std::u16string_view term = entry.term;
    while (!term.empty() && isSpaceChar(term.front())) term.remove_prefix(1);
    while (!term.empty() && isSpaceChar(term.back())) term.remove_suffix(1);
    // The length is taken after trimming and in UTF-16 units, so " a " is skipped while a single
    // surrogate pair is long enough to be searched.
    if (term.size() < 2) continue;
    // Both boundaries are lookarounds, so they take up no text and the span covers the term alone.
    // An underscore, hyphen or apostrophe is outside the class, which is why "Rossi_" and
    // "l'Rossi" still match.
    std::u16string pattern = u"(?<![\\p{L}0-9])";
    bool inSpace = false;
    for (char16_t c : term) {
      if (isSpaceChar(c)) {
        // Only the first unit of a white-space run adds to the pattern: "Alfa  Beta" becomes
        // "Alfa\s+Beta", which matches one space as well as a line feed followed by a no-break
        // space.
        if (!inSpace) pattern += u"\\s+";
        inSpace = true;
        continue;
      }
      inSpace = false;
      if (std::u16string_view(u"\\^$.|?*+()[]{}/-").find(c) != std::u16string_view::npos) pattern += u'\\';
      pattern += c;
    }
    pattern += u"(?![\\p{L}0-9])";
    // Each entry is searched over the whole text before the next one, so spans come out grouped by
    // entry, not by position, and matches of different entries may overlap.
    Regex(pattern, Regex::kIgnoreCase).forEach(text, [&](const Regex::Match& m) {
      out.push_back(makeSpan(entry.type.empty() ? "RISERVATO" : entry.type, text, m.start, m.end, kSourceDictionary));
      return true;
    });
  }
  return out;
}

SpanList scanned(std::u16string_view text, const std::vector<DictionaryEntry>& entries) {
  SpanList out;
  scanDictionary(text, entries, out);
  return out;
}

// Puts type and offsets of all spans in one string, so a single comparison covers count, order,
// type and position and prints readably on failure. Value and source are not in it and need their
// own checks.
std::string shown(const SpanList& spans) {
  std::string out;
  for (const Span& s : spans) {
    out += s.type.str() + "@" + std::to_string(s.start) + "-" + std::to_string(s.end) + " ";
  }
  return out;
}

}  // namespace

// Each case is checked against the pattern search and also against a fixed count, because two
// searches that both found nothing would agree with each other.
TEST(ScanDictionary, FindsWhatEachTermsPatternFinds) {
  struct Case {
    const char* name;
    std::u16string text;
    std::vector<DictionaryEntry> entries;
    size_t expected;  // number of spans, as a check that the case finds something
  };
  // Counts are totals over all entries of a case. In the pattern characters case "x+y" is found
  // twice, once inside "(x+y)*", and the other three terms once each, which makes 5. In "aa aaa
  // aa" the middle word gives nothing: whichever two letters are taken, the third one touches
  // them.
  const std::vector<Case> cases = {
      {"case-insensitive with accents kept", u"Città, CITTÀ, citta", {{u"città", "LUOGO"}}, 2},
      {"long s and Kelvin sign fold", u"ſole e \u212Aappa", {{u"sole", "RISERVATO"}, {u"kappa", "RISERVATO"}}, 2},
      {"white-space runs", u"Alfa\n \u00a0Beta e Alfa Beta", {{u"Alfa  Beta", "SOCIETA"}}, 2},
      {"letters and digits bound it, other signs do not",
       u"xRossi Rossi2 Rossi_ Rossi-Bianchi l'Rossi (Rossi) Rossiè", {{u"Rossi", "PERSONA"}}, 4},
      {"other scripts count as letters", u"ПRossi Rossiж Rossi", {{u"Rossi", "PERSONA"}}, 1},
      {"pattern characters are plain", u"a (x+y)* b x+y [1] a.b axb",
       {{u"(x+y)*", "RISERVATO"}, {u"x+y", "RISERVATO"}, {u"[1]", "RISERVATO"}, {u"a.b", "RISERVATO"}}, 5},
      {"a term starting with a sign still needs no letter before", u"q(x) (x)", {{u"(x)", "RISERVATO"}}, 1},
      {"placeholder as a term", u"vedi [PERSONA_1] e [persona_1]", {{u"[PERSONA_1]", "RISERVATO"}}, 2},
      {"one term does not overlap itself", u"aa aaa aa", {{u"aa", "RISERVATO"}}, 2},
      {"one-unit terms and blank ones are ignored", u"a b c", {{u"a", "RISERVATO"}, {u"  ", "RISERVATO"}}, 0},
      {"surrogate pairs", u"\U0001D400\U0001D401 x \U0001D401y \U00010400\U00010401",
       {{u"\U0001D401y", "RISERVATO"}, {u"\U00010428\U00010429", "RISERVATO"}}, 2},
      {"lone surrogates", std::u16string(u"x ") + char16_t(0xD800) + u"Rossi " + char16_t(0xDC00),
       {{u"rossi", "PERSONA"}}, 1},
      {"entries keep their order", u"Acme e ACME", {{u"ACME", "LUOGO"}, {u"acme", "SOCIETA"}}, 4},
      {"empty type is reserved", u"Orione", {{u"orione", ""}}, 1},
  };
  for (const Case& c : cases) {
    const SpanList expected = byPattern(c.text, c.entries);
    const SpanList got = scanned(c.text, c.entries);
    EXPECT_EQ(got.size(), c.expected) << c.name << ": " << shown(got);
    // The strings are compared unsorted, so the scan must also report all spans of the first entry
    // before those of the second. "Acme e ACME" with two entries gives LUOGO twice, then SOCIETA
    // twice.
    EXPECT_EQ(shown(got), shown(expected)) << c.name;
    for (const Span& s : got) {
      EXPECT_EQ(s.value, c.text.substr(s.start, s.end - s.start)) << c.name;
      EXPECT_EQ(s.source, kSourceDictionary) << c.name;
    }
  }
}

TEST(ScanDictionary, AgreesWithThePatternsOnRandomTexts) {
  // Texts and terms from a small alphabet, so that matches, near misses,
  // overlaps and boundaries are frequent.
  const std::u16string alphabet = u"aAbBàÀ1 -\n.(\u00a0ſé";
  // The fixed seed and the plain remainder below make every run use the same texts, so a failing
  // round can be repeated. A standard distribution could give other values with another library.
  std::mt19937 random(12345);
  auto pick = [&](size_t n) {
    std::u16string out;
    // Every character of the alphabet is one UTF-16 unit, so picking by index cannot split a
    // surrogate pair.
    for (size_t i = 0; i < n; ++i) out += alphabet[random() % alphabet.size()];
    return out;
  };
  for (int round = 0; round < 300; ++round) {
    const std::u16string text = pick(200);
    std::vector<DictionaryEntry> entries;
    for (int e = 0; e < 6; ++e) {
      // Half of the terms are cut from the text, so they occur.
      std::u16string term = pick(1 + random() % 4);
      if (e % 2 == 0) {
        // The start is at most 189 and the length at most 7, so the cut ends by 196 and always
        // stays inside the 200 units of text.
        const size_t at = random() % 190;
        term = text.substr(at, 2 + random() % 6);
      }
      // Terms are used as they fall: they may be blank, too short after trimming, or equal to one
      // another, so these rules are compared as well.
      entries.push_back({term, e % 3 == 0 ? "PERSONA" : "RISERVATO"});
    }
    ASSERT_EQ(shown(scanned(text, entries)), shown(byPattern(text, entries))) << "round " << round;
  }
}

TEST(ScanDictionary, HandlesAHundredThousandCharacterTerm) {
  const std::u16string term(100000, u'z');
  // "inizio " is 7 units long, so the first term covers 7 to 100007. The last run has 100001
  // letters: a match at its start would be followed by a letter and one a unit later preceded by
  // one, so it gives no span.
  const std::u16string text = u"inizio " + term + u" fine " + term + u"z";
  const SpanList spans = scanned(text, {{term, "RISERVATO"}, {u"fine", "RISERVATO"}});
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_EQ(spans[0].start, 7u);
  EXPECT_EQ(spans[0].end, 100007u);
  EXPECT_EQ(spans[1].value, u"fine");
}
