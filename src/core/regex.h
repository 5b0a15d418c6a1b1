// Regex: the program's regular expressions, with one fixed set of semantics.
//
// Patterns are written in the familiar ECMAScript style (named groups,
// look-behind, \p{…} classes) and compiled once over PCRE2's 16-bit library,
// so every offset is in UTF-16 code units. The semantics, the same for every
// pattern of the program:
//   - \d, \w, \b are ASCII-only;
//   - \s and \S are the ECMAScript white-space set (tab, VT, FF, space, U+00A0,
//     U+FEFF, category Zs, LF, CR, U+2028, U+2029); U+0085 is not white space;
//     \S is not allowed inside a character class;
//   - . matches anything but LF, CR, U+2028 and U+2029 (everything with kDotAll);
//   - ^ and $ match only at the very start and end (at line ends with kMultiline);
//   - kIgnoreCase uses Unicode simple case folding;
//   - \uXXXX and \u{X…} escapes are accepted;
//   - subjects may hold lone surrogates: they never match a letter class but
//     never stop matching either.
// Matching is bounded: a pattern that backtracks without end on some input
// reports no match there.
// Every search is a stop point of the running job (core/job_stop.h): inside
// a job whose stop has been requested it throws JobStopped.
// Variable-length look-behind is not supported: write it as an alternation of
// fixed-length branches.
//
// Thread-safety: a compiled Regex is immutable and may be shared by threads;
// matching uses per-thread scratch space.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvela {

class Regex {
 public:
  enum Flags : unsigned {
    kNone = 0,
    kIgnoreCase = 1u << 0,
    kMultiline = 1u << 1,
    kDotAll = 1u << 2,
  };

  // One match: the whole match (group 0) and every capture group.
  struct Match {
    static constexpr size_t npos = static_cast<size_t>(-1);
    size_t start = 0;
    size_t end = 0;
    // 2 entries per capture group from group 1 on, npos for a group that did not
    // take part; empty for patterns without groups (no allocation per match).
    std::vector<size_t> captures;

    bool matched(int group) const { return group == 0 || captures[2 * (group - 1)] != npos; }
    size_t groupStart(int group) const { return group == 0 ? start : captures[2 * (group - 1)]; }
    size_t groupEnd(int group) const { return group == 0 ? end : captures[2 * (group - 1) + 1]; }
    // The text of a group; empty when it did not take part.
    std::u16string_view group(std::u16string_view subject, int group) const;
  };

  // Compiles a pattern (UTF-8 or UTF-16 source). Throws Failure
  // (PatternUnsupported) when the pattern cannot be compiled.
  explicit Regex(std::string_view pattern, unsigned flags = kNone);
  explicit Regex(std::u16string_view pattern, unsigned flags = kNone);
  ~Regex();
  Regex(Regex&&) noexcept;
  Regex& operator=(Regex&&) noexcept;

  // The first match starting at or after `from` (a global search step).
  std::optional<Match> search(std::u16string_view subject, size_t from = 0) const;
  // A match that starts exactly at `pos` (sticky).
  std::optional<Match> matchAt(std::u16string_view subject, size_t pos) const;
  // True when the pattern matches somewhere in the subject.
  bool test(std::u16string_view subject) const;
  // Every match, left to right, without overlaps; after an empty match the
  // search goes on one code point further.
  std::vector<Match> findAll(std::u16string_view subject) const;
  // Calls `visit` for every match as findAll would, without collecting them.
  // `visit` returns false to stop early.
  void forEach(std::u16string_view subject, const std::function<bool(const Match&)>& visit) const;

  // Replaces every match by what `replacement` returns for it.
  std::u16string replaceAll(std::u16string_view subject,
                            const std::function<std::u16string(const Match&)>& replacement) const;
  // Replaces every match by a template: $& (the match), $1…$99, $<name>, $$.
  std::u16string replaceAll(std::u16string_view subject, std::u16string_view replacement) const;

  // Number of capture groups; index of a named group (-1 when absent).
  int groupCount() const noexcept;
  int groupIndex(std::string_view name) const noexcept;

  // The PCRE2 source the pattern was translated to (for tests and diagnostics).
  const std::u16string& translated() const noexcept;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  // The PCRE2 result code of one match attempt; the offsets stay in the thread's match data.
  int attempt(std::u16string_view subject, size_t pos, bool anchored) const;
  std::optional<Match> run(std::u16string_view subject, size_t pos, bool anchored) const;
};

// Translates an ECMAScript-style pattern to PCRE2 syntax with the semantics
// above. Exposed for tests. Throws Failure (PatternUnsupported).
std::u16string translatePattern(std::u16string_view pattern, unsigned flags);

}  // namespace tarvela
