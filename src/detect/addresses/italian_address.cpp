/*
 * Finds Italian street addresses and then adjusts their limits. Detection walks word by word from
 * a street type to a house number; separate steps put a town in front, append units, postcodes and
 * towns, and cut a span that has run on into an unrelated line. These steps change INDIRIZZO spans
 * already in the list, so detection must come first, and the text they get must be the one the
 * offsets belong to. Trimming uses offsets in the collapsed text and maps them back to the
 * original to see the line breaks. The baseline detector stands apart and relies on two large
 * patterns.
 */
#include "detect/addresses/italian_address.h"

#include <string>

#include "core/regex.h"
#include "core/utf.h"
#include "detect/addresses/street_types.h"
#include "detect/companies/company_words.h"
#include "detect/engines/collapsed_whitespace.h"
#include "detect/persons/name_context.h"
#include "detect/persons/words_of_text.h"
#include "detect/text_chars.h"
#include "detect/words/name_words.h"

namespace tarvela::detect {
namespace {

// The first step must take a name word, so a house number is found after at most eleven words.
constexpr int kMaxWalkSteps = 12;
constexpr int kMaxExtensions = 8;

bool startsLowerCase(char16_t c) { return isAsciiLower(c) || (c >= u'\u00E0' && c <= u'\u00FF'); }

const Regex& streetTypeSearch() {
  static const Regex re("\\b" + std::string(streetTypePattern()) + "(?!\\p{L})", Regex::kIgnoreCase);
  return re;
}

// The pattern is anchored at the end, so callers pass the text that stops right before the street
// type. In "residente in " the word, the space and the "in" with its space all match.
const Regex& residenceBefore() {
  static const Regex re(
      "(resident\\w*|residenza|domicili\\w*|abit\\w*|sede|sit[oa]|ubicat\\w*|indirizzo|recapito|presso|address)"
      "(?:[ \\t]{1,8}(?:del contraente|eletto))?\\W{0,12}(?:in\\W{1,3})?$",
      Regex::kIgnoreCase);
  return re;
}

bool holdsFiveDigits(std::u16string_view s) {
  size_t run = 0;
  // Goes one position past the end so that a run of digits closing the text is also checked.
  // Exactly five digits count: "20121" passes, "123456" does not.
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i < s.size() && isAsciiDigit(s[i])) {
      ++run;
    } else {
      if (run == 5) return true;
      run = 0;
    }
  }
  return false;
}

// The walk from one street type; returns the end of the address or npos.
size_t walkAddress(std::u16string_view c, size_t keywordStart, size_t keywordEnd) {
  static const Regex houseNumber(
      "^[ \\t]{0,8},?[ \\t]{0,8}(?:(?:[Nn]\\.\\s?civ\\.|[Nn][Nn]?\\.|[Nn]°|nr\\.|civ\\.|civico|numero)[ \\t]{0,8})?"
      "\\d{1,4}(?!\\d)(?:[ \\t]?\\/[ \\t]?(?:bis|ter|quater|[A-Za-z0-9]{1,2})|[ \\t](?:bis|ter|quater)\\b|"
      "(?:[A-Za-z]|[ \\t][A-Z])(?![A-Za-z]))?(?![\\p{L}\\d])");
  static const Regex nameWord("^[ \\t]{1,8}([\\p{L}\\p{M}0-9'’.-]{1,70})");
  static const Regex nameWordStart(
      "^(?:\\p{Lu}|\\d|d[aei]\\b|dell|degli\\b|dei\\b|del\\b|di\\b|da\\b|al\\b|alla\\b|alle\\b|san\\b|sant['’]|e\\b|"
      "per\\b|sul\\b|sulla\\b|in\\b)");
  size_t pos = keywordEnd;
  for (int step = 0; step < kMaxWalkSteps; ++step) {
    // A number directly after the street type belongs to the name. In "Via 4 Novembre 12" step 0
    // takes "4", step 1 takes "Novembre", and step 2 finds the house number 12.
    if (step > 0) {
      if (auto m = houseNumber.matchAt(after(c, pos, 100), 0)) {
        const size_t end = pos + m->end;
        // A capitalised street type is enough by itself. A lower-case one is also an ordinary
        // word, so it needs a five-digit number within 160 units after the house number or a
        // residence word within 60 before the street; without either the walk gives up.
        if (!startsLowerCase(c[keywordStart])) return end;
        if (holdsFiveDigits(after(c, pos, 160))) return end;
        if (residenceBefore().test(before(c, keywordStart, 60))) return end;
        return std::u16string_view::npos;
      }
    }
    // A name word must follow spaces or tabs, so a comma is passed only as part of a house number:
    // "Via Roma, 12" is accepted, while "Via Roma, Milano 12" ends the walk at the comma.
    auto w = nameWord.matchAt(after(c, pos, 80), 0);
    if (!w) return std::u16string_view::npos;
    std::u16string_view word = w->group(after(c, pos, 80), 1);
    if (!nameWordStart.matchAt(word, 0)) return std::u16string_view::npos;
    pos += w->end;
  }
  return std::u16string_view::npos;
}

bool isAddress(const Span& s) { return s.type == "INDIRIZZO"; }

// The first word of the span (up to white space) holds no lower-case letter
// and at least one upper-case one.
bool firstWordInCapitals(std::u16string_view c, const Span& s) {
  bool upper = false;
  for (size_t i = s.start; i < s.end && !isSpaceChar(c[i]); ++i) {
    CodePoint cp = codePointAt(c, i);
    if (unicode::isLower(cp.value)) return false;
    if (unicode::isUpper(cp.value)) upper = true;
  }
  return upper;
}

// The next-line test for a token that begins a line of the document.
bool nextLineContinues(std::u16string_view original, std::u16string_view token, size_t tokenStart, size_t tokenEnd) {
  static const Regex articleBeforeRole(
      u"^[ \\t]+(?:" + std::u16string(titleRolePattern()) + u"|segretari[oa])(?:[ \\t]|[.:])", Regex::kIgnoreCase);
  // Recognises a line that opens a new field: token "Codice" followed by " fiscale:" matches
  // through the lower-case words before the colon.
  static const Regex labelNext(
      "^\\.\\p{Lu}|^\\.[ \\t]+[+\\d]|^(?:[ \\t]+\\p{Ll}[\\p{L}'’-]*){0,4}(?:[ \\t]+\\([A-Za-z]{1,8}\\))?[ \\t]*[:→]");
  const std::u16string lower = lowerWord(token);
  const std::u16string_view after90 = after(original, tokenEnd, 90);
  // The tests run in order and the first that applies decides. An article before a role, as in "La
  // segretaria ", starts a new statement, and this must come before the particle test, which would
  // let the address go on.
  if ((lower == u"il" || lower == u"la" || lower == u"lo" || lower == u"gli" || lower == u"le") &&
      articleBeforeRole.test(after90)) {
    return false;
  }
  // Another street type opens an address of its own.
  if (streetTypeAt(after(original, tokenStart, 40), 0)) return false;
  if (isParticle(token)) return true;
  // Both this and the particle test answer before the label and stop-word tests, and so override
  // them.
  if (signingVerbAfter(original, tokenEnd, 90)) return true;
  if (labelNext.test(after90)) return false;
  static constexpr std::u16string_view kStops[] = {u"tel",       u"telefono",    u"coordinate", u"service", u"lotto",
                                                   u"luogo",     u"date",        u"firma",      u"ricorso", u"conclusioni",
                                                   u"intermediario", u"depositato", u"depositata"};
  for (std::u16string_view s : kStops) {
    if (lower == s) return false;
  }
  // By default the line continues the address; an institution word ends it unless it is also a
  // given name.
  return !isInstitutionWord(token) || isGivenName(token);
}

}  // namespace

void detectItalianAddresses(std::u16string_view c, SpanList& out) {
  size_t from = 0;
  while (from <= c.size()) {
    auto k = streetTypeSearch().search(c, from);
    if (!k) break;
    // The search resumes after the street type, not after the address, so a street type inside an
    // address starts its own walk and can add an overlapping span. The + 1 guarantees progress on
    // an empty match.
    from = k->end > k->start ? k->end : k->end + 1;
    const size_t end = walkAddress(c, k->start, k->end);
    if (end != std::u16string_view::npos) out.push_back(makeSpan("INDIRIZZO", c, k->start, end));
  }
}

void addCityPrefix(std::u16string_view c, SpanList& spans) {
  static const Regex town(
      "\\b[A-Z][A-Z'’]{1,70}(?:[ \\t]{1,8}[A-Z'’]{1,70}){0,2}[ \\t]{0,8}\\([A-Z]{2}\\)[ \\t]{1,8}$");
  for (Span& s : spans) {
    if (!isAddress(s) || !firstWordInCapitals(c, s)) continue;
    std::u16string_view window = before(c, s.start, 120);
    if (auto m = town.search(window)) {
      // The window ends at s.start, so subtracting its size gives its offset in the text. For
      // "MILANO (MI) VIA ROMA 3" the span starts at 12, the window is 12 long and the match is at
      // 0, so the new start is 0.
      s.start = s.start - window.size() + m->start;
      s.value = std::u16string(c.substr(s.start, s.end - s.start));
    }
  }
}

void extendAddresses(std::u16string_view c, SpanList& spans) {
  static const Regex range("^[ \\t]{0,8}-[ \\t]{0,8}\\d{1,4}(?!\\d)");
  static const Regex unit(
      "^(?:[ \\t]{0,8},[ \\t]{0,8}|[ \\t]{1,8})(?:[Cc]\\/[Oo][ \\t]{1,8}[\\p{L}'’-]{1,50}(?:[ \\t]{1,8}\\p{Lu}[\\p{L}'’-]{0,49}){0,3}|"
      "(?:[Ii]nterno|[Ii]nt\\.|[Ss]cala|[Pp]iano|[Ff]lat|[Ff]loor|[Uu]nit|[Ss]uite|[Aa]ppartement|[Bb]âtiment|[Éé]tage|"
      "[Ee]scalier|[Ww]ohnung|[Ss]tock|[Ee]tage|[Hh]interhaus|[Pp]iso|[Pp]uerta)[ \\t]{1,8}[A-Za-z0-9]{1,8}"
      "(?:[/-][A-Za-z0-9]{1,8})?)(?![\\p{L}\\p{N}])");
  static const Regex postcodeTown(
      "^[ \\t]{0,8}(?:[,–—-][ \\t]{0,8}|\\r?\\n[ \\t]{0,8})?(?:CAP[ \\t]{0,8})?\\d{5}[ \\t]{1,8}\\p{Lu}[\\p{L}'’-]*"
      "(?:[ \\t]{1,8}(?:(?:di|del|della|sul|sulla|in|al)[ \\t]{1,8})?\\p{Lu}[\\p{L}'’-]*){0,3}(?:[ \\t]{0,8}\\([A-Z]{2}\\))?");
  static const Regex postcodeLabel("^[ \\t]{1,8}(?:CAP|C\\.A\\.P\\.)[ \\t]{1,8}\\d{5}(?!\\d)");
  static const Regex careOfBefore(
      "\\b[Cc]\\/[Oo][ \\t]{1,8}[\\p{L}'’-]{1,50}(?:[ \\t]{1,8}\\p{Lu}[\\p{L}'’-]{0,49}){0,3},?[ \\t]{0,8}$");
  for (Span& s : spans) {
    if (!isAddress(s)) continue;
    // A span with a five-digit run is taken to hold its postcode already, so a following "-14" is
    // not read as a house number range. "Via Roma 12" does grow to "Via Roma 12-14".
    if (!holdsFiveDigits(c.substr(s.start, s.end - s.start))) {
      if (auto m = range.matchAt(after(c, s.end, 20), 0)) s.end += m->end;
    }
    // Each pass matches from the new end, so parts may follow in varying order: after "Via Roma
    // 12" the first pass adds ", scala B", the second ", 20121 Milano (MI)", and the third finds
    // nothing and stops.
    for (int i = 0; i < kMaxExtensions; ++i) {
      std::optional<Regex::Match> m = unit.matchAt(after(c, s.end, 300), 0);
      if (!m || m->end == 0) m = postcodeTown.matchAt(after(c, s.end, 300), 0);
      if (!m || m->end == 0) m = postcodeLabel.matchAt(after(c, s.end, 40), 0);
      if (!m || m->end == 0) break;
      s.end += m->end;
    }
    std::u16string_view window = before(c, s.start, 160);
    if (auto m = careOfBefore.search(window)) s.start = s.start - window.size() + m->start;
    s.value = std::u16string(c.substr(s.start, s.end - s.start));
  }
}

void trimAddressesAtLineBreaks(std::u16string_view original, const CollapsedText& collapsed, SpanList& spans) {
  static const Regex identifierLabel("^(?:R\\.\\s*G\\.|P\\.\\s*IVA\\b|C\\.\\s*F\\.)", Regex::kIgnoreCase);
  static const Regex dateAfter("^,[ \\t]*\\d{1,2}(?:[./-]|[ \\t]+\\p{L})");
  static const Regex labelAfter("^(?:\\.|(?: \\p{Ll}[\\p{L}'’-]*){0,4}):");
  std::u16string_view c = collapsed.text;
  for (Span& s : spans) {
    if (!isAddress(s)) continue;
    const auto tokens = tokenBounds(c.substr(s.start, s.end - s.start));
    // Starts at the second token, so the first word of an address is never cut away.
    for (size_t t = 1; t < tokens.size(); ++t) {
      const size_t start = s.start + tokens[t].first, end = s.start + tokens[t].second;
      // This is the one test that needs no line break before the token.
      bool cut = identifierLabel.matchAt(c, start).has_value();
      if (!cut) {
        if (c[start - 1] != u' ') continue;
        // Line breaks in the white space before the token ("\r\n" counts as one).
        size_t breaks = 0;
        // A single collapsed space stands for a whole run of white space, so the breaks are
        // counted over the original range it maps to.
        for (size_t i = collapsed.startOf(start - 1); i < collapsed.endOf(start - 1); ++i) {
          if (original[i] == u'\n' || (original[i] == u'\r' && (i + 1 >= original.size() || original[i + 1] != u'\n'))) {
            ++breaks;
          }
        }
        if (breaks == 0) continue;
        const std::u16string_view token = c.substr(start, end - start);
        // `end` is exclusive, so the original end comes from the last unit of the token.
        const size_t originalStart = collapsed.startOf(start), originalEnd = collapsed.endOf(end - 1);
        // A major city on the next line normally stays in the address, being exempt from the
        // continuation and stop-word tests. An empty line, a date or a label still cuts it off, as
        // in "Milano, 12/03/2020".
        const bool city = isMajorCity(token);
        // An address never runs on across an empty line: a new paragraph starts there.
        cut = breaks > 1 || (!city && !nextLineContinues(original, token, originalStart, originalEnd)) ||
              (!city && isCompanyStopWord(lowerWord(token))) ||
              dateAfter.matchAt(after(original, originalEnd, 40), 0).has_value() ||
              labelAfter.matchAt(after(c, end, 200), 0).has_value();
      }
      if (cut) {
        size_t newEnd = start;
        while (newEnd > s.start && c[newEnd - 1] == u' ') --newEnd;
        s.end = newEnd;
        s.value = std::u16string(c.substr(s.start, s.end - s.start));
        // The first cut settles the span, since later tokens now lie outside it.
        break;
      }
    }
  }
  std::erase_if(spans, [](const Span& s) { return s.end <= s.start; });
}

}  // namespace tarvela::detect

namespace tarvela::detect {

// Matches street type, name, number and optional postcode with town in one expression. The name
// repetition is lazy, so it stops at the earliest number that lets the rest match.
void detectBaselineItalianAddresses(std::u16string_view text, SpanList& out) {
  static const std::string kWord =
      "(?:[\\p{Lu}0-9][\\p{L}0-9'’.]*|d[aei]|dell[aeo']?|degli|dei|del|della|delle|di|da|al|alla|alle|san|sant'|e|per|"
      "sul|sulla|in)";
  static const Regex address(
      "\\b(?:" + std::string(streetTypePattern()) +
          "|l\\.go|v\\.lo|via|v\\.le|viale|p\\.le|vicolo|vico|piazza|p\\.zza|p\\.za|piazzale|piazzetta|corso|c\\.so|"
          "largo|strada|str\\.|località|loc\\.|contrada|c\\.da|borgo|lungomare|lungotevere|lungarno|salita|traversa|"
          "rione|galleria|circonvallazione|viottolo|calle|frazione|fraz\\.)\\s+" +
          kWord + "(?:(?:\\s+|(?<=['’]))" + kWord +
          "){0,5}?,?\\s*(?:n\\.\\s?civ\\.\\s?|n\\.\\s?|n°\\s?|nr\\.\\s?|civ\\.\\s?|civico\\s|numero\\s)?\\d{1,4}"
          "(?:\\s?\\/\\s?(?:bis|ter|quater|[A-Za-z0-9]{1,2})|\\s(?:bis|ter|quater)\\b|(?:[A-Za-z]|\\s[A-Z])(?![A-Za-z]))?"
          "(?:[ \\t]*[,–—-]?[ \\t]*\\d{5}[ \\t]+[\\p{Lu}][\\p{L}'’]+(?:[ \\t]+(?:(?:di|del|della|dei|sul|sulla|in|al)[ \\t]+)?"
          "[\\p{Lu}][\\p{L}'’]+){0,3}(?:[ \\t]*\\([A-Z]{2}\\))?)?");
  static const Regex postcodeTown("\\d{5}[ \\t]+\\p{Lu}");
  static const Regex residence(
      "(resident\\w*|residenza|domicili\\w*|abit\\w*|sede|sit[oa]|ubicat\\w*|indirizzo|recapito|presso|address)"
      "\\W{0,12}(?:in\\W{1,3})?$",
      Regex::kIgnoreCase);
  static const Regex capitals(
      "(?:\\b[A-Z][A-Z'’]+(?:[ \\t][A-Z'’]+){0,2}[ \\t]*\\([A-Z]{2}\\)[ \\t]+)?\\b(?:VIA|VIALE|V\\.LE|PIAZZA|P\\.ZZA|"
      "PIAZZALE|CORSO|C\\.SO|LARGO|VICOLO|STRADA|LOCALITA'|LOCALITÀ|LOC\\.|FRAZIONE|CONTRADA|BORGO|LUNGOMARE|SALITA|"
      "TRAVERSA)[ \\t]+(?:[A-Z0-9'’.]+[ \\t]+){0,6}?(?:N\\.?[ \\t]?|N°[ \\t]?)?\\d{1,4}[A-Z]?"
      "(?:[ \\t]*[,-]?[ \\t]*(?:CAP|C\\.A\\.P\\.)?[ \\t]*\\d{5})?(?![\\d\\p{L}])");
  address.forEach(text, [&](const Regex::Match& m) {
    std::u16string_view value = text.substr(m.start, m.end - m.start);
    // Unlike in walkAddress, the postcode must lie inside the match itself, together with a
    // capitalised town, and the residence word within 30 units before it.
    if (!startsLowerCase(text[m.start]) || postcodeTown.test(value) ||
        residence.test(before(text, m.start, 30))) {
      out.push_back(makeSpan("INDIRIZZO", text, m.start, m.end));
    }
    return true;
  });
  // This scan is independent of the first and needs no further evidence. An address that both
  // patterns match is appended twice, as nothing here merges spans.
  capitals.forEach(text, [&](const Regex::Match& m) {
    out.push_back(makeSpan("INDIRIZZO", text, m.start, m.end));
    return true;
  });
}

}  // namespace tarvela::detect
