#include "ingest/pdf/page_text.h"

#include "core/unicode.h"

namespace tarvela {
namespace {

// Every white-space character is in the Basic Multilingual Plane, so testing
// code units one by one is exact (a surrogate is never white space).
bool isSpace(char16_t unit) noexcept { return unicode::isWhiteSpace(unit); }

constexpr size_t kThinPageLimit = 25;

}  // namespace

size_t nonWhiteSpaceLength(std::u16string_view text) noexcept {
  size_t count = 0;
  for (char16_t unit : text) {
    if (!isSpace(unit)) ++count;
  }
  return count;
}

bool isThinPage(std::u16string_view text) noexcept {
  size_t count = 0;
  for (char16_t unit : text) {
    if (!isSpace(unit) && ++count >= kThinPageLimit) return false;
  }
  return true;
}

std::u16string_view trimWhiteSpace(std::u16string_view text) noexcept {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && isSpace(text[begin])) ++begin;
  while (end > begin && isSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

std::u16string collapseWhiteSpace(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  bool pendingSpace = false;
  for (char16_t unit : trimWhiteSpace(text)) {
    if (isSpace(unit)) {
      pendingSpace = true;
      continue;
    }
    if (pendingSpace) out += u' ';
    pendingSpace = false;
    out += unit;
  }
  return out;
}

}  // namespace tarvela
