#include "detect/pipeline/particle_names.h"

#include <algorithm>
#include <cstdint>

#include "core/regex.h"
#include "detect/candidate_search.h"
#include "detect/merge.h"
#include "detect/overlap_tester.h"
#include "detect/words/name_words.h"

namespace tarvela::detect {
namespace {

// Known place names that contain a particle, in order of precedence.
const Regex& placeExceptions() {
  static const Regex re([] {
    const char* places[] = {
        "Santiago de Compostela", "Santiago de Chile", "Salvador de Bahia", "Rio de Janeiro",
        "San Juan de Puerto Rico", "Santa Cruz de Tenerife", "Santa Cruz de la Sierra", "Santo Domingo de Guzmán",
        "San Sebastián de los Reyes", "São José dos Campos", "Vitória da Conquista", "San Giovanni di Dio",
        "Santa Maria del Fiore", "Santa Maria di Leuca", "San Vito lo Capo", "Porto de Galinhas",
        "Frankfurt am Main", "Den Haag", "Santiago de Cuba", "Santa Cruz de la Palma",
        "San Giovanni in Persiceto", "Santa Maria di Castellabate", "Puerto de la Cruz"};
    std::string p = "(?<!\\p{L})(?:";
    bool first = true;
    for (const char* place : places) {
      if (!first) p += "|";
      first = false;
      for (const char* c = place; *c; ++c) p += *c == ' ' ? std::string("[ \\t]+") : std::string(1, *c);
    }
    return p + ")(?!\\p{L})";
  }(), Regex::kIgnoreCase);
  return re;
}

bool isAsciiLetter(char16_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isTabOrSpace(char16_t c) { return c == ' ' || c == '\t'; }
bool isLowSurrogateAfterHigh(std::u16string_view text, size_t i) {
  return i > 0 && text[i] >= 0xDC00 && text[i] <= 0xDFFF && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF;
}

// Where a place exception can begin: a word that is, letter for letter, the
// first word of one of the places (characters outside ASCII match anything,
// so case folding beyond ASCII never hides one), followed by a space or tab.
size_t nextPlaceStart(std::u16string_view text, size_t pos) {
  static const std::u16string_view firstWords[] = {u"santiago", u"salvador", u"rio",     u"san",   u"santa",
                                                    u"santo",    u"são",      u"vitória", u"porto", u"frankfurt",
                                                    u"den",      u"puerto"};
  for (size_t c = pos; c < text.size(); ++c) {
    char16_t x = text[c] >= 0x80 ? text[c] : (text[c] | 0x20);
    if (x != 's' && x != 'r' && x != 'p' && x != 'v' && x != 'f' && x != 'd' && x != u'ſ') continue;
    if (c > 0 && isAsciiLetter(text[c - 1])) continue;
    size_t e = c;
    while (e < text.size() && !isTabOrSpace(text[e]) && e - c < 10) ++e;
    if (e >= text.size() || !isTabOrSpace(text[e])) continue;
    std::u16string_view word = text.substr(c, e - c);
    for (std::u16string_view first : firstWords) {
      if (first.size() != word.size()) continue;
      bool same = true;
      for (size_t i = 0; i < word.size() && same; ++i) {
        char16_t a = word[i], b = first[i];
        same = a >= 0x80 || b >= 0x80 || (a | 0x20) == b;
      }
      if (same) return c;
    }
  }
  return kNoCandidate;
}

// The surname particle that begins at `p` (followed by a space or tab, or "al-"),
// and whether the word after it may be a capitalised surname.
bool particleAt(std::u16string_view text, size_t p) {
  static const std::u16string_view particles[] = {u"van", u"von", u"de",  u"del", u"della", u"dei", u"degli", u"delle",
                                                  u"di",  u"da",  u"dos", u"das", u"do",    u"du",  u"des",   u"le",
                                                  u"la",  u"al",  u"el",  u"bin", u"ibn",   u"ter", u"ten",   u"zu"};
  size_t e = p;
  while (e < text.size() && text[e] >= 'a' && text[e] <= 'z') ++e;
  if (e >= text.size() || e == p) return false;
  std::u16string_view word = text.substr(p, e - p);
  if (word == u"al" && text[e] == '-') return e + 1 < text.size() && !(text[e + 1] >= 'a' && text[e + 1] <= 'z');
  if (!isTabOrSpace(text[e])) return false;
  bool known = false;
  for (std::u16string_view particle : particles) known = known || particle == word;
  if (!known) return false;
  if (word == u"van" || word == u"von") return true;  // "van der", "von der": the surname comes later
  size_t s = e;
  while (s < text.size() && isTabOrSpace(text[s])) ++s;
  return s < text.size() && !(text[s] < 0x80 && !(text[s] >= 'A' && text[s] <= 'Z'));
}

// Where a candidate can begin: a capital (or any character outside ASCII) not
// preceded by a letter, apostrophe or hyphen, starting a word of at least two
// characters that is followed by one to eight spaces or tabs and a particle.
size_t nextCandidateStart(std::u16string_view text, size_t pos) {
  auto wordChar = [](char16_t c) { return isAsciiLetter(c) || c == '\'' || c == '-' || c >= 0x80; };
  for (size_t c = pos; c < text.size(); ++c) {
    char16_t x = text[c];
    if (!((x >= 'A' && x <= 'Z') || x >= 0x80) || isLowSurrogateAfterHigh(text, c)) continue;
    if (c > 0 && text[c - 1] < 0x80 && wordChar(text[c - 1])) continue;
    size_t e = c + 1;
    while (e < text.size() && wordChar(text[e])) ++e;
    if (e - c < 2 || e >= text.size() || !isTabOrSpace(text[e])) continue;
    size_t p = e;
    while (p < text.size() && isTabOrSpace(text[p]) && p - e <= 8) ++p;
    if (p - e <= 8 && particleAt(text, p)) return c;
  }
  return kNoCandidate;
}

// True when the text before a candidate may end with an address label or a
// postcode: after trailing spaces, tabs and one colon, a letter or digit (or
// any character outside ASCII) must remain.
bool mayFollowAddressLabel(std::u16string_view before) {
  size_t e = before.size();
  while (e > 0 && isTabOrSpace(before[e - 1])) --e;
  if (e > 0 && before[e - 1] == ':') --e;
  while (e > 0 && isTabOrSpace(before[e - 1])) --e;
  if (e == 0) return false;
  char16_t c = before[e - 1];
  return c >= 0x80 || isAsciiLetter(c) || (c >= '0' && c <= '9');
}

bool twoOrThreeCapitals(std::u16string_view w) {
  if (w.size() < 2 || w.size() > 3) return false;
  return std::all_of(w.begin(), w.end(), [](char16_t c) { return c >= 'A' && c <= 'Z'; });
}

}  // namespace

SpanList applyParticleNameRule(std::u16string_view text, SpanList spans, const RecognitionOptions& options) {
  if (options.isDisabled("PERSONA")) return spans;
  static const Regex gate(
      "(?:van|von|de|del|della|dei|degli|delle|di|da|dos|das|do|du|des|le|la|al|el|bin|ibn|ter|ten|zu)[ \\t-]");
  if (!gate.test(text)) return spans;
  static const Regex candidate(
      "(?<![\\p{L}\\p{M}'’\\-])(\\p{Lu}[\\p{L}\\p{M}]{1,}(?:['’\\-][\\p{L}\\p{M}]+)*)[ \\t]{1,8}"
      "((?:van[ \\t]+(?:der|den)|von[ \\t]+der|van|von|de|del|della|dei|degli|delle|di|da|dos|das|do|du|des|le|la|al|"
      "el|bin|ibn|ter|ten|zu)[ \\t]{1,8}|al-)(\\p{Lu}[\\p{L}\\p{M}]+(?:['’\\-][\\p{L}\\p{M}]+)*)(?![\\p{L}\\p{M}'’\\-])");
  static const Regex addressBefore(
      "(?:\\b(?:indirizzo|address|residente|domicilio|sede|via|viale|piazza|corso|porto)[ \\t]*:?[ \\t]*|"
      "\\b\\d{5}[ \\t]+)$",
      Regex::kIgnoreCase);
  // Place zones are found on first need: most texts have no candidate that gets that far.
  std::vector<std::pair<size_t, size_t>> placeZones;
  bool zonesFound = false;
  auto findZones = [&] {
    auto next = [&](size_t pos) { return nextPlaceStart(text, pos); };
    forEachCandidateMatch(text, placeExceptions(), next, [&](const Regex::Match& m) {
      placeZones.emplace_back(m.start, m.end);
      return true;
    });
    zonesFound = true;
  };
  SpanList accepted;
  auto next = [&](size_t pos) { return nextCandidateStart(text, pos); };
  forEachCandidateMatch(text, candidate, next, [&](const Regex::Match& m) {
    std::u16string_view first = m.group(text, 1);
    std::u16string_view surname = m.group(text, 3);
    std::u16string firstKey = normalizeWord(first);
    if (isInstitutionWord(firstKey) || isOrdinaryWord(firstKey) || isMajorCity(firstKey) || twoOrThreeCapitals(first)) {
      return true;
    }
    if (isInstitutionWord(surname) && !isMajorCity(surname)) return true;
    if (!isGivenName(first) && !isExtendedGivenName(firstKey)) return true;
    // Place zones do not overlap: only the last one starting at or before the candidate can hold it.
    if (!zonesFound) findZones();
    auto zone = std::upper_bound(placeZones.begin(), placeZones.end(), std::make_pair(m.start, SIZE_MAX));
    if (zone != placeZones.begin() && std::prev(zone)->second >= m.end) return true;
    size_t from = m.start > 120 ? m.start - 120 : 0;
    std::u16string_view before = text.substr(from, m.start - from);
    if (mayFollowAddressLabel(before) && addressBefore.test(before)) return true;
    // Another span over the candidate must be a name that does not start before it.
    auto it = std::upper_bound(spans.begin(), spans.end(), m.start, [](size_t pos, const Span& s) { return pos < s.end; });
    for (; it != spans.end() && it->start < m.end; ++it) {
      if (it->type != "PERSONA" || it->start < m.start) return true;
    }
    accepted.push_back(makeSpan("PERSONA", text, m.start, m.end));
    return true;
  });
  if (accepted.empty()) return spans;
  return gapFill(text, std::move(spans), accepted);
}

}  // namespace tarvela::detect
