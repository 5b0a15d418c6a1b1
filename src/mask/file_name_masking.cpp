/*
 * Masks the part of a file name before its extension in two stages. Forms known from the session
 * map are replaced first, by their placeholder without brackets; then the detector runs on what is
 * left, and its finds are replaced by the bare category code. The order matters, because a value
 * already in the map keeps its number this way.
 */
#include "mask/file_name_masking.h"

#include <algorithm>

#include "core/regex.h"
#include "core/unicode.h"

namespace tarvela::mask {
namespace {

bool isNameSeparator(char16_t c) {
  return c == u'.' || c == u'_' || c == u'-' || unicode::isWhiteSpace(c);
}

// Returns views into `text`, which must outlive them. Runs of separators yield no empty words.
std::vector<std::u16string_view> separatedWords(std::u16string_view text) {
  std::vector<std::u16string_view> words;
  size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && isNameSeparator(text[pos])) ++pos;
    const size_t start = pos;
    while (pos < text.size() && !isNameSeparator(text[pos])) ++pos;
    if (pos > start) words.push_back(text.substr(start, pos - start));
  }
  return words;
}

std::u16string escapeForPattern(std::u16string_view word) {
  std::u16string out;
  for (char16_t c : word) {
    if (std::u16string_view(u"\\^$.|?*+()[]{}/").find(c) != std::u16string_view::npos) out += u'\\';
    out += c;
  }
  return out;
}

// Replaces every occurrence of the words of `form` in `base`.
void replaceForm(std::u16string& base, const std::vector<std::u16string_view>& words, std::u16string_view replacement) {
  // Most forms do not occur in a short name at all: test the first word
  // before building a pattern for the form.
  if (unicode::foldCase(base).find(unicode::foldCase(words.front())) == std::u16string::npos) return;
  // The form must not touch a letter or digit: "Rossi" matches in "Rossi_2024" but not in
  // "Rossini". Between words any run of separators will do, so "Mario Rossi" also matches
  // "mario-rossi".
  std::u16string pattern = u"(?<![\\p{L}\\p{N}])";
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0) pattern += u"[\\s._-]+";
    pattern += escapeForPattern(words[i]);
  }
  pattern += u"(?![\\p{L}\\p{N}])";
  const Regex re(pattern, Regex::kIgnoreCase);
  base = re.replaceAll(base, [&](const Regex::Match&) { return std::u16string(replacement); });
}

// Replaces the spans found in `searched` (same length as `base`) by their codes.
void replaceDetected(std::u16string& base, const detect::SpanList& spans) {
  // Goes from last to first, because a code may differ in length from its value and would shift
  // the offsets of later spans.
  for (auto it = spans.rbegin(); it != spans.rend(); ++it) {
    const std::string_view code = it->type.view();
    base.replace(it->start, it->end - it->start, std::u16string(code.begin(), code.end()));
  }
}

}  // namespace

std::u16string maskFileName(std::u16string_view name, const SessionMap& map, const DetectText& detect) {
  const size_t dot = name.rfind(u'.');
  // Only the last dot starts an extension: "a.b.pdf" splits into "a.b" and ".pdf". A name whose
  // only dot comes first, such as ".env", is masked whole.
  const size_t split = dot == std::u16string_view::npos || dot == 0 ? name.size() : dot;
  std::u16string base(name.substr(0, split));
  const std::u16string_view extension = name.substr(split);

  struct Pair {
    std::u16string_view form;
    std::u16string_view placeholder;
  };
  std::vector<Pair> pairs;
  for (const auto& [placeholder, entry] : map.entries) {
    const std::u16string_view bare = std::u16string_view(placeholder).substr(1, placeholder.size() - 2);
    pairs.push_back({entry.value, bare});
    for (const auto& v : entry.variants) pairs.push_back({v, bare});
  }
  // Longer forms go first; otherwise "Rossi" would be replaced inside "Mario Rossi" and leave
  // "Mario" readable.
  std::stable_sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.form.size() > b.form.size(); });
  for (const Pair& p : pairs) {
    const auto words = separatedWords(p.form);
    // A form made of separators alone has no words, and replaceForm needs a first one.
    if (!words.empty()) replaceForm(base, words, p.placeholder);
  }

  replaceDetected(base, detect(base));
  // A second pass finds values whose words are joined by separators. Each separator becomes one
  // space, so offsets in `spaced` also hold in `base`.
  std::u16string spaced = base;
  std::replace_if(spaced.begin(), spaced.end(), [](char16_t c) { return c == u'.' || c == u'_' || c == u'-'; }, u' ');
  replaceDetected(base, detect(spaced));
  return base + std::u16string(extension);
}

}  // namespace tarvela::mask
