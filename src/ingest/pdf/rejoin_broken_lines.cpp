#include "ingest/pdf/rejoin_broken_lines.h"

#include "core/regex.h"

namespace tarvela {
namespace {

// An address up to the break (local part, "@", complete domain labels, a
// partial label, an optional trailing "." or "-"), then the rest of the
// domain on the next line, which must end in a top-level label of letters.
const Regex& brokenEmail() {
  static const Regex re(
      "(?<![A-Za-z0-9._%+-])([A-Za-z0-9._%+-]+@(?:[A-Za-z0-9-]+\\.)*[A-Za-z0-9-]*[.-]?)"
      "[ \\t]*\\n[ \\t]*([A-Za-z0-9-]+(?:\\.[A-Za-z0-9-]+)*\\.[A-Za-z]{2,})");
  return re;
}

// A lower-case letter (Latin-1 accented letters included), a hyphen at the
// line end, and a lower-case letter opening the next line.
const Regex& hyphenatedWord() {
  static const Regex re("([a-z\\u00E0-\\u00FF])-[ \\t]*\\n[ \\t]*([a-z\\u00E0-\\u00FF])");
  return re;
}

}  // namespace

std::u16string rejoinBrokenLines(std::u16string_view text) {
  std::u16string joined = brokenEmail().replaceAll(text, u"$1$2");
  return hyphenatedWord().replaceAll(joined, u"$1$2");
}

}  // namespace tarvela
