// Candidate search: the global search of a pattern, tried only where a cheap
// scan says a match can begin.
//
// Most detector patterns can only match where a rare shape begins (two
// letters and two digits, a digit run before "/", a capitalised word before a
// surname particle), yet a regex search tries every position of the text, and
// on a long document that dominates detection time. A detector therefore pairs
// its pattern with a proposer: `next(pos)` returns the smallest position >= pos
// where a match may begin, or npos. The proposer must propose every position
// where the pattern can match (proposing more only costs time); the pattern is
// then run anchored at each proposal in turn, so the matches found are exactly
// those of Regex::search and Regex::forEach.
//
// Thread-safety: stateless; as safe as the Regex and the proposer given.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "core/regex.h"
#include "core/utf.h"

namespace tarvela::detect {

inline constexpr size_t kNoCandidate = static_cast<size_t>(-1);

// A proposer over positions found beforehand: the first of `sorted` at or
// after `pos`, or kNoCandidate.
inline size_t nextListed(const std::vector<size_t>& sorted, size_t pos) {
  auto it = std::lower_bound(sorted.begin(), sorted.end(), pos);
  return it == sorted.end() ? kNoCandidate : *it;
}

// The first match that begins at or after `from`, as re.search(text, from) would find it.
template <class Next>
std::optional<Regex::Match> searchCandidates(std::u16string_view text, const Regex& re, size_t from, Next&& next) {
  for (size_t c = next(from); c != kNoCandidate && c <= text.size(); c = next(c + 1)) {
    if (auto m = re.matchAt(text, c)) return m;
  }
  return std::nullopt;
}

// Every match, left to right, as re.forEach(text, visit) would visit them.
// `visit` returns false to stop.
template <class Next, class Visit>
void forEachCandidateMatch(std::u16string_view text, const Regex& re, Next&& next, Visit&& visit) {
  size_t pos = 0;
  while (pos <= text.size()) {
    auto m = searchCandidates(text, re, pos, next);
    if (!m) return;
    if (!visit(*m)) return;
    if (m->end > m->start) {
      pos = m->end;
    } else {
      pos = m->end + (m->end < text.size() ? codePointAt(text, m->end).units : 1);
    }
  }
}

// True when a regex white-space class (\s) may hold `c`: ASCII white space, or
// any character outside ASCII (proposers stay generous there).
constexpr bool maybeSpace(char16_t c) noexcept { return c == ' ' || (c >= '\t' && c <= '\r') || c >= 0x80; }

}  // namespace tarvela::detect
