#include "detect/pipeline/particle_names.h"

#include <algorithm>
#include <cstdint>

#include "core/regex.h"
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
  std::vector<std::pair<size_t, size_t>> placeZones;
  placeExceptions().forEach(text, [&](const Regex::Match& m) {
    placeZones.emplace_back(m.start, m.end);
    return true;
  });
  SpanList accepted;
  candidate.forEach(text, [&](const Regex::Match& m) {
    std::u16string_view first = m.group(text, 1);
    std::u16string_view surname = m.group(text, 3);
    std::u16string firstKey = normalizeWord(first);
    if (isInstitutionWord(firstKey) || isOrdinaryWord(firstKey) || isMajorCity(firstKey) || twoOrThreeCapitals(first)) {
      return true;
    }
    if (isInstitutionWord(surname) && !isMajorCity(surname)) return true;
    if (!isGivenName(first) && !isExtendedGivenName(firstKey)) return true;
    // Place zones do not overlap: only the last one starting at or before the candidate can hold it.
    auto zone = std::upper_bound(placeZones.begin(), placeZones.end(), std::make_pair(m.start, SIZE_MAX));
    if (zone != placeZones.begin() && std::prev(zone)->second >= m.end) return true;
    size_t from = m.start > 120 ? m.start - 120 : 0;
    if (addressBefore.test(text.substr(from, m.start - from))) return true;
    // Another span over the candidate must be a name that does not start before it.
    auto it = std::upper_bound(spans.begin(), spans.end(), m.start, [](size_t pos, const Span& s) { return pos < s.end; });
    for (; it != spans.end() && it->start < m.end; ++it) {
      if (it->type != "PERSONA" || it->start < m.start) return true;
    }
    accepted.push_back(makeSpan("PERSONA", text, m.start, m.end));
    return true;
  });
  if (accepted.empty()) return spans;
  return gapFill(text, spans, accepted);
}

}  // namespace tarvela::detect
