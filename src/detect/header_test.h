// Column-or-list header test: is a candidate code listed under a heading such
// as "Codice fiscale" or "IBAN"?
//
// Three layouts are recognised: a Markdown table (the header row's cell in the
// candidate's column), delimited rows (";", tab or ",": the field of the same
// index in the topmost line with the same number of delimiters), and a list
// whose items hold nothing but a code (the first line above the items that is
// neither blank nor an item, when at most 120 characters long).
//
// A HeaderTest belongs to one text: it remembers the upward walks it made so
// that the rows of one table or list are walked once, and the delimiters of
// each line it looked at, so that many candidates on one long line cost one
// reading of that line. Create one per text.
//
// Thread-safety: not thread-safe (it caches); never throws.
#pragma once

#include <cstddef>
#include <array>
#include <map>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace tarvela {
class Regex;
}

namespace tarvela::detect {

class HeaderTest {
 public:
  explicit HeaderTest(std::u16string_view text) : text_(text) {}

  bool test(size_t position, const Regex& headerLabel);

 private:
  struct Line {
    size_t start, end;  // end excludes the line feed (and a carriage return before it)
  };
  Line lineAt(size_t position);
  bool lineAbove(const Line& line, Line& above);
  struct Walk {
    size_t top;      // topmost member line of the run
    size_t heading;  // first non-member line above the run (npos: none)
  };
  // Tables and rows: start of the header line above `line` (npos: none).
  // Lists: start of the heading above the items (npos: none).
  size_t walkUp(const Line& line, int kind, char16_t delimiter, size_t count);
  bool matches(const Line& line, int kind, char16_t delimiter, size_t count);

  // Offsets (within the line) of its unescaped pipes and of each field
  // delimiter (";", tab, ","), read once per line.
  struct Delimiters {
    std::vector<size_t> pipes;
    std::array<std::vector<size_t>, 3> fields;
  };
  const Delimiters& delimitersOf(const Line& line);

  std::u16string_view text_;
  std::unordered_map<size_t, Delimiters> delimiters_;  // by line start
  std::vector<size_t> lineFeeds_;  // built on first use
  bool indexed_ = false;
  std::map<std::tuple<size_t, int, char16_t, size_t>, Walk> walks_;
};

}  // namespace tarvela::detect
