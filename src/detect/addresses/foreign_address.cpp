#include "detect/addresses/foreign_address.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/regex.h"
#include "core/unicode.h"
#include "core/utf.h"
#include "detect/candidate_search.h"
#include "detect/persons/name_context.h"
#include "detect/text_chars.h"

namespace tarvela::detect {
namespace {

constexpr size_t kStreetLineReach = 200;

const std::string kStreetSuffixes =
    "Street|St\\.?|Avenue|Ave\\.?|Road|Rd\\.?|Boulevard|Blvd\\.?|Lane|Ln\\.?|Drive|Dr\\.?|Place|Pl\\.?|Court|Ct\\.?|"
    "Way|Parkway|Pkwy\\.?|Square|Sq\\.?|Terrace|Broadway|Plaza|Highway|Hwy\\.?|Gardens|Crescent|Close|Mews|Row|Hill|"
    "Walk|Park";

std::string streetLine(bool baseline) {
  return "\\b\\d{1,6}[A-Za-z]?\\s+(?:[NSEW]\\.?\\s+)?(?:[\\p{Lu}0-9][\\p{L}0-9'’.-]*\\s+){0,4}(?:" + kStreetSuffixes +
         (baseline ? "" : "|Reach|Trace|Rise|Grove|View|Courts") + ")(?![\\p{L}])";
}

// Postal codes, each closing an address that starts at the last street line
// within reach on its line, or (US) at the town before it.
void usUkAddresses(std::u16string_view text, SpanList& out, const Regex& street, const Regex& town, bool labelled) {
  static const Regex usCode(
      "\\b(?:A[LKZR]|C[AOT]|D[EC]|FL|GA|HI|I[ADLN]|K[SY]|LA|M[ADEINOST]|N[CDEHJMVY]|O[HKR]|PA|RI|S[CD]|T[NX]|UT|V[AT]|"
      "W[AIVY])\\s\\d{5}(?:-\\d{4})?\\b");
  static const Regex ukCode("\\b(?:[A-Z]{1,2}\\d[A-Z\\d]?|GIR)\\s?\\d[A-Z]{2}\\b");
  static const Regex addressLabel("\\b(?:address|indirizzo)[ \\t]{0,8}:[ \\t]{0,8}$", Regex::kIgnoreCase);
  if (labelled && text.find(u':') != std::u16string_view::npos) {
    // A labelled street line starts right where the label and its spaces end.
    static const Regex label("\\b(?:address|indirizzo)[ \\t]{0,8}:[ \\t]{0,8}", Regex::kIgnoreCase);
    label.forEach(text, [&](const Regex::Match& l) {
      auto m = street.matchAt(text, l.end);
      if (m && addressLabel.test(before(text, m->start, 40))) out.push_back(makeSpan("INDIRIZZO", text, m->start, m->end));
      return true;
    });
  }
  auto closeAt = [&](const Regex::Match& code, bool us) {
    size_t from = code.start > kStreetLineReach ? code.start - kStreetLineReach : 0;
    for (size_t i = code.start; i > from; --i) {
      if (isLineBreak(text[i - 1])) {
        from = i;
        break;
      }
    }
    // The last street line inside the window. It is looked for in the window
    // itself: a street line matched across the line break before the window
    // would otherwise hide the one that stands on the code's own line.
    std::u16string_view window = text.substr(from, code.start - from);
    std::optional<Regex::Match> last;
    for (auto m = street.search(window); m; m = street.search(window, m->end)) last = m;
    size_t start = code.start;
    bool found = false;
    if (last) {
      start = from + last->start;
      found = true;
    } else if (us) {
      if (auto m = town.search(window)) {
        start = from + m->groupStart(1);
        found = true;
      }
    }
    if (found) out.push_back(makeSpan("INDIRIZZO", text, start, code.end));
  };
  usCode.forEach(text, [&](const Regex::Match& m) {
    closeAt(m, true);
    return true;
  });
  ukCode.forEach(text, [&](const Regex::Match& m) {
    closeAt(m, false);
    return true;
  });
}

void addAll(const Regex& re, std::u16string_view text, SpanList& out) {
  re.forEach(text, [&](const Regex::Match& m) {
    if (m.end > m.start) out.push_back(makeSpan("INDIRIZZO", text, m.start, m.end));
    return true;
  });
}

}  // namespace

void detectUsUkAddresses(std::u16string_view text, SpanList& out) {
  static const Regex street(streetLine(false));
  static const Regex town("([\\p{Lu}][\\p{L}.'’-]{0,70}(?:\\s{1,8}[\\p{Lu}][\\p{L}.'’-]{0,70}){0,3}),\\s{0,8}$");
  usUkAddresses(text, out, street, town, true);
}

void detectBaselineUsUkAddresses(std::u16string_view text, SpanList& out) {
  static const Regex street(streetLine(true));
  static const Regex town("([\\p{Lu}][\\p{L}.'’-]*(?:\\s+[\\p{Lu}][\\p{L}.'’-]*){0,3}),\\s*$");
  usUkAddresses(text, out, street, town, false);
}

// Where a compound German street name can begin: a match of `suffix` (a
// street suffix, spaces and a house number) ends the first word of the name,
// which begins at the first capital of that word (letters and hyphens) that
// starts it or follows a hyphen. Trying the street pattern only there keeps
// long hyphenated words from being read again at every capital. Sorted,
// without repeats.
std::vector<size_t> compoundStreetStarts(std::u16string_view text, const Regex& suffix) {
  std::vector<size_t> starts;
  suffix.forEach(text, [&](const Regex::Match& m) {
    size_t b = m.start;
    while (b > 0 && (text[b - 1] == u'-' || unicode::isLetter(codePointAt(text, b - 1).value) ||
                     isLowSurrogate(text[b - 1]))) {
      --b;
    }
    for (size_t p = b; p < m.start;) {
      const CodePoint cp = codePointAt(text, p);
      if ((p == b || text[p - 1] == u'-') && unicode::isUpper(cp.value)) {
        starts.push_back(p);
        break;
      }
      p += static_cast<size_t>(cp.units);
    }
    return true;
  });
  std::sort(starts.begin(), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  return starts;
}

void detectGermanAddresses(std::u16string_view text, SpanList& out) {
  static const Regex plain("(?<![\\p{L}])(?:Strasse|Straße)[ \\t]{1,8}\\d{1,4}[a-z]?(?![\\p{L}\\d])");
  static const Regex compound(
      "(?<![\\p{L}])[\\p{Lu}][\\p{L}-]*(?:straße|strasse|str\\.|weg|allee|platz|gasse|ring|damm|ufer)[ \\t]{1,8}"
      "\\d{1,4}[a-z]?(?:,?[ \\t]{1,8}\\d{4,5}[ \\t]{1,8}[\\p{Lu}][\\p{L}-]+)?");
  addAll(plain, text, out);
  static const Regex suffix("(?:straße|strasse|str\\.|weg|allee|platz|gasse|ring|damm|ufer)[ \\t]{1,8}\\d");
  const std::vector<size_t> starts = compoundStreetStarts(text, suffix);
  forEachCandidateMatch(text, compound, [&](size_t pos) { return nextListed(starts, pos); }, [&](const Regex::Match& m) {
    out.push_back(makeSpan("INDIRIZZO", text, m.start, m.end));
    return true;
  });
}

void detectBaselineGermanAddresses(std::u16string_view text, SpanList& out) {
  static const Regex compound(
      "(?<![\\p{L}])[\\p{Lu}][\\p{L}-]*(?:straße|strasse|str\\.|weg|allee|platz|gasse|ring|damm|ufer)[ \\t]+"
      "\\d{1,4}[a-z]?(?:,?[ \\t]+\\d{4,5}[ \\t]+[\\p{Lu}][\\p{L}-]+)?");
  static const Regex suffix("(?:straße|strasse|str\\.|weg|allee|platz|gasse|ring|damm|ufer)[ \\t]+\\d");
  const std::vector<size_t> starts = compoundStreetStarts(text, suffix);
  forEachCandidateMatch(text, compound, [&](size_t pos) { return nextListed(starts, pos); }, [&](const Regex::Match& m) {
    out.push_back(makeSpan("INDIRIZZO", text, m.start, m.end));
    return true;
  });
}

void detectFrenchDutchPolishAddresses(std::u16string_view text, SpanList& out) {
  // Each pattern runs only when one of its street words occurs (case-sensitive).
  static const Regex frenchWord("rue|avenue|boulevard|chemin|impasse|allée");
  static const Regex dutchWord("straat|laan|weg|gracht|plein|dreef|kade");
  static const Regex polishWord("ul\\.|al\\.|plac");
  const std::string word = "\\p{Lu}[\\p{L}\\p{M}'’-]{1,60}";
  const std::string article = "(?:(?:de|du|des|la|le|les)[ \\t]{1,8}){0,3}(?:l['’])?";
  static const Regex french("(?<![\\p{L}\\d])\\d{1,5}[A-Za-z]?[ \\t]{1,8}(?:rue|avenue|boulevard|chemin|impasse|allée)"
                            "[ \\t]{1,8}" + article + word + "(?:[ \\t]{1,8}" + article + word + "){0,5}");
  static const Regex dutch("(?<![\\p{L}\\d])\\d{1,5}[A-Za-z]?[ \\t]{1,8}" + word +
                           "(?:straat|laan|weg|gracht|plein|dreef|kade),?[ \\t]{1,8}\\d{4}[ \\t]{1,8}[A-Z]{2}[ \\t]{1,8}" +
                           word + "(?:[ \\t]{1,8}" + word + "){0,3}(?:,[ \\t]{1,8}" + word + "(?:[ \\t]{1,8}" + word +
                           "){0,3})?");
  static const Regex polish("\\b(?:ul\\.|al\\.|plac)[ \\t]{1,8}" + word + "(?:[ \\t]{1,8}" + word +
                            "){0,3}[ \\t]{1,8}\\d{1,5}[A-Za-z]?(?:,[ \\t]{0,8}(?:lok\\.|m\\.)[ \\t]{0,8}\\d{1,4})?,?"
                            "[ \\t]{1,8}\\d{2}-\\d{3}[ \\t]{1,8}" + word + "(?:[ \\t]{1,8}" + word + "){0,3}");
  if (frenchWord.test(text)) addAll(french, text, out);
  if (dutchWord.test(text)) addAll(dutch, text, out);
  if (polishWord.test(text)) addAll(polish, text, out);
}

}  // namespace tarvela::detect
