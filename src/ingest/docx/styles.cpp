/*
 * Reduces a style part to the few values that decide headings and list numbering, then answers by
 * climbing from a style to its bases. `Styles::read` stores the styles by id as written, without
 * resolving inheritance. `headingLevel` and `numbering` do that for each query: they start at
 * `effectiveId`, follow `basedOn`, and stop at the nearest style that settles the question. The
 * hop limit ends the climb when styles refer to each other in a circle.
 */
#include "ingest/docx/styles.h"

#include <array>
#include <charconv>

namespace tarvela::docx {
namespace {

// Longest basedOn chain followed; real documents stay far below, cycles stop here.
constexpr int kMaxChain = 32;

// The whole text must be a number: "2x", " 2" and "" give nullopt. Negative values do parse, and
// `headingLevel` treats them as no heading.
std::optional<int> parseInt(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Bytes outside A–Z stay as they are, so UTF-8 sequences remain intact but "Ü" is not lowered.
// That is why the heading words list both "überschrift" and "Überschrift".
std::string asciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// Heading level (1–6) when `text` is a heading word followed by a digit,
// with an optional space between ("heading 1", "Titolo1", "berschrift2");
// 0 otherwise. Word's German style ids drop the leading "Ü".
int headingLevelOfName(std::string_view text) {
  static constexpr std::array<std::string_view, 14> kWords = {
      "heading", "titolo", "titre", "título", "titulo", "überschrift", "Überschrift", "berschrift",
      "kop", "rubrik", "overskrift", "nagłówek", "otsikko", "nadpis"};
  const std::string lower = asciiLower(text);
  for (std::string_view word : kWords) {
    if (lower.size() < word.size() + 1 || lower.compare(0, word.size(), word) != 0) continue;
    std::string_view rest = std::string_view(lower).substr(word.size());
    if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    // Exactly one digit may remain, so "Heading 3" leaves "3" and gives 3, while "heading 10" and
    // "heading 1 char" are no headings.
    if (rest.size() == 1 && rest[0] >= '1' && rest[0] <= '6') return rest[0] - '0';
  }
  return 0;
}

}  // namespace

// As a local class of this member function, `Reader` may fill the private fields of `Styles`
// directly.
Styles Styles::read(const pugi::xml_document& part) {
  struct Reader {
    Styles styles;
    bool enter(pugi::xml_node node, NamespaceScope& scope) {
      if (!scope.isWord(node, "style")) return true;
      const std::string_view type = scope.wordAttribute(node, "type");
      // List styles (type "numbering") carry the numbering that w:numStyleLink points to.
      if (!type.empty() && type != "paragraph" && type != "numbering") return false;
      const std::string id(scope.wordAttribute(node, "styleId"));
      ParagraphStyle style;
      style.name = scope.wordChildValue(node, "name");
      style.basedOn = scope.wordChildValue(node, "basedOn");
      if (const pugi::xml_node pPr = scope.wordChild(node, "pPr")) {
        ScopedElement enteredProperties(scope, pPr);
        // An outline level that is present but unreadable ends up as nullopt, the same as an
        // absent one, so name and bases still decide.
        if (scope.wordChild(pPr, "outlineLvl")) style.outlineLevel = parseInt(scope.wordChildValue(pPr, "outlineLvl"));
        if (const pugi::xml_node numPr = scope.wordChild(pPr, "numPr")) {
          ScopedElement enteredNumbering(scope, numPr);
          style.hasNumbering = true;
          style.numId = scope.wordChildValue(numPr, "numId");
          style.ilvl = scope.wordChildValue(numPr, "ilvl");
        }
      }
      const std::string_view isDefault = scope.wordAttribute(node, "default");
      // The first default style with an id is kept; later ones do not replace it.
      if ((isDefault == "1" || isDefault == "true" || isDefault == "on") && styles.defaultParagraphStyle_.empty()) {
        styles.defaultParagraphStyle_ = id;
      }
      styles.styles_.emplace(id, std::move(style));
      return false;
    }
    void leave(pugi::xml_node, NamespaceScope&) {}
  } reader;
  NamespaceScope scope;
  walkElements(part, scope, reader);
  return std::move(reader.styles);
}

// The result refers either to a member or to the argument itself, so it must not be kept beyond a
// temporary argument. The callers here copy it.
const std::string& Styles::effectiveId(const std::string& styleId) const {
  return styleId.empty() ? defaultParagraphStyle_ : styleId;
}

const ParagraphStyle* Styles::find(const std::string& styleId) const {
  const auto it = styles_.find(styleId);
  return it == styles_.end() ? nullptr : &it->second;
}

int Styles::headingLevel(const std::string& styleId) const {
  std::string id = effectiveId(styleId);
  for (int hop = 0; hop < kMaxChain && !id.empty(); ++hop) {
    const ParagraphStyle* style = find(id);
    // A style id without a definition can still be judged by its own spelling, so "Heading2" gives
    // 2. This holds only for the id asked about; a missing base ends the search with 0.
    if (style == nullptr) return hop == 0 ? headingLevelOfName(id) : 0;
    // An outline level settles the matter before any name is looked at: 0 gives 1, 5 gives 6, and
    // 9 gives 0 even for a style named "heading 1".
    if (style->outlineLevel) return *style->outlineLevel >= 0 && *style->outlineLevel <= 5 ? *style->outlineLevel + 1 : 0;
    if (const int level = headingLevelOfName(style->name)) return level;
    if (const int level = headingLevelOfName(id)) return level;
    id = style->basedOn;
  }
  return 0;
}

std::optional<StyleNumbering> Styles::numbering(const std::string& styleId) const {
  std::string id = effectiveId(styleId);
  for (int hop = 0; hop < kMaxChain && !id.empty(); ++hop) {
    const ParagraphStyle* style = find(id);
    if (style == nullptr) return std::nullopt;
    // The nearest w:numPr ends the climb even if its values are "", and it is returned as stored,
    // without values from a base.
    if (style->hasNumbering) return StyleNumbering{style->numId, style->ilvl};
    id = style->basedOn;
  }
  return std::nullopt;
}

}  // namespace tarvela::docx
