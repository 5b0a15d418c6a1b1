/*
 * Gives list paragraphs their visible numbers by walking a parsed part once, counting as it goes
 * and writing a placeholder run where a number belongs. `injectNumberMarkers` hands a
 * `MarkerInjector` to `walkElements`; its `enter` passes Word paragraphs to `visitParagraph`,
 * which asks `Numbering` for the level definition and the count key. The counters and the set of
 * restarted instances last for the whole walk, so a label depends on the paragraphs met before it.
 */
#include "ingest/docx/number_markers.h"

#include <openssl/rand.h>

#include <charconv>
#include <cstdint>
#include <optional>
#include <unordered_set>

#include "core/failure.h"
#include "core/utf.h"
#include "ingest/docx/docx_package.h"
#include "ingest/docx/word_xml.h"

namespace tarvela::docx {
namespace {

// The number a value starts with (optional sign, then digits), as a start
// value is read; nullopt when it holds none or one beyond any real list.
std::optional<long long> leadingNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r')) {
    text.remove_prefix(1);
  }
  // std::from_chars takes a minus sign but neither a plus sign nor leading blanks, so those are
  // stripped first. Text after the digits is ignored: " +5x" gives 5.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end == text.data()) return std::nullopt;
  constexpr long long kLimit = 1'000'000'000'000'000;  // far beyond any list; keeps counting in range
  if (value > kLimit || value < -kLimit) return std::nullopt;
  return value;
}

// The qualified name of Word element `local` written with `sibling`'s prefix,
// which is bound to Word's namespace where the new element goes.
std::string sameNamespace(pugi::xml_node sibling, std::string_view local) {
  // The colon stays in the prefix, so a paragraph `w:p` with "r" gives `w:r`, while an unprefixed
  // `p` gives plain `r`.
  const std::string_view name = sibling.name();
  const std::size_t colon = name.find(':');
  const std::string_view prefix = colon == std::string_view::npos ? std::string_view() : name.substr(0, colon + 1);
  std::string qualified;
  qualified.reserve(prefix.size() + local.size());
  qualified.append(prefix).append(local);
  return qualified;
}

// "%1." gives false, "%1.%2" true. The bound `i + 1 < size` also holds for empty text, where `size
// - 1` would wrap around.
bool levelTextReferencesOtherLevels(std::string_view text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '%' && text[i + 1] >= '2' && text[i + 1] <= '9') return true;
  }
  return false;
}

// `from` must not be empty, or `pos` would never advance. The search resumes behind the match in
// the source text, so inserted text is not searched again.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t pos = 0;
  while (true) {
    const std::size_t hit = text.find(from, pos);
    if (hit == std::string_view::npos) break;
    out.append(text.substr(pos, hit - pos));
    out.append(to);
    pos = hit + from.size();
  }
  out.append(text.substr(pos));
  return out;
}

class MarkerInjector {
 public:
  MarkerInjector(const Numbering& numbering, std::string_view uuid) : numbering_(numbering), uuid_(uuid) {}

  MarkerTable table;

  bool enter(pugi::xml_node node, NamespaceScope& scope) {
    if (isSkippedAlternative(scope, node)) return false;
    if (scope.isWord(node, "p")) visitParagraph(node, scope);
    return true;  // text boxes inside the paragraph hold paragraphs too
  }
  void leave(pugi::xml_node, NamespaceScope&) {}

 private:
  void visitParagraph(pugi::xml_node paragraph, NamespaceScope& scope) {
    const pugi::xml_node pPr = scope.wordChild(paragraph, "pPr");
    if (!pPr) return;
    ScopedElement enteredProperties(scope, pPr);
    const pugi::xml_node numPr = scope.wordChild(pPr, "numPr");
    if (!numPr) return;
    ScopedElement enteredNumbering(scope, numPr);
    const std::string numId(scope.wordChildValue(numPr, "numId"));
    const std::string_view ilvl = scope.wordChildValue(numPr, "ilvl");
    const std::string level(ilvl.empty() ? std::string_view("0") : ilvl);

    const Numbering::Lookup lookup = numbering_.lookup(numId, level);
    // These exits come before the counters are touched, so a paragraph that gets no label uses up
    // no number.
    if (lookup.definition == nullptr || level != "0" || lookup.definition->numFmt != "decimal") return;
    const std::string levelText = lookup.definition->lvlText.empty() ? "%1." : lookup.definition->lvlText;
    if (levelTextReferencesOtherLevels(levelText)) return;

    std::optional<long long> start;
    if (lookup.levelOverride != nullptr) start = leadingNumber(lookup.levelOverride->startOverride);
    if (!start) start = leadingNumber(lookup.definition->start);
    // The insert runs only for an instance that restarts the level and succeeds once per id, so
    // later paragraphs of that instance count on.
    const bool restart = Numbering::restartsLevel(lookup) && startedInstances_.insert(numId).second;
    // `try_emplace` leaves an existing count alone, so the start matters only for a new count or a
    // restart. With instances 1 (start 1) and 2 (start override 5) on one abstract definition,
    // paragraphs of instances 1, 1, 2, 2, 1 are numbered 1, 2, 5, 6, 7.
    const auto [counter, fresh] = counters_.try_emplace(numbering_.counterKey(lookup, numId), start.value_or(1));
    if (restart) counter->second = start.value_or(1);
    const long long current = counter->second;
    counter->second = current + 1;

    // The table size is read before the insertion, so sequence numbers run from 0 without gaps.
    const std::string marker = numberMarker(uuid_, table.size());
    table.emplace(fromUtf8(marker), fromUtf8(replaceAll(levelText, "%1", std::to_string(current))));

    // The run goes right after w:pPr, which has to stay first in a Word paragraph, and so ahead of
    // the text.
    pugi::xml_node run = paragraph.insert_child_after(sameNamespace(paragraph, "r").c_str(), pPr);
    pugi::xml_node text = run.append_child(sameNamespace(paragraph, "t").c_str());
    text.append_child(pugi::node_pcdata).set_value(marker.c_str());
  }

  const Numbering& numbering_;
  std::string_view uuid_;
  std::unordered_map<std::string, long long> counters_;     // by counter key
  std::unordered_set<std::string> startedInstances_;       // instances whose restart is done
};

}  // namespace

// The closing "END" keeps one marker from being the start of another: without it, number 1 would
// match inside number 12.
std::string numberMarker(std::string_view uuid, std::size_t sequence) {
  std::string marker = "tarvela-number-";
  marker += uuid;
  marker += '-';
  marker += std::to_string(sequence);
  marker += "END";
  return marker;
}

MarkerTable injectNumberMarkers(pugi::xml_document& document, const Numbering& numbering, std::string_view uuid) {
  if (numbering.empty()) return {};
  MarkerInjector injector(numbering, uuid);
  NamespaceScope scope;
  walkElements(document, scope, injector);
  // A member is not moved implicitly on return; without `std::move` the table would be copied.
  return std::move(injector.table);
}

}  // namespace tarvela::docx
