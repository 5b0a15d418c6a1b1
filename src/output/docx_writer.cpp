/*
 * Turns Markdown-like text into a complete .docx package returned as a string. The text is cut
 * into lines, a block pass sorts them into headings, tables, lists and paragraphs, and an inline
 * pass appends formatted runs straight to the growing document XML. Lists are recorded as they are
 * met, so the body has to be written before the numbering part is generated. The lines are views
 * into the input or its normalised copy, which must outlive the block pass.
 */
#include "output/docx_writer.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

#include "core/regex.h"
#include "core/unicode.h"
#include "core/utf.h"
#include "output/zip_writer.h"

namespace tarvela {
namespace {

constexpr size_t kNone = std::u16string_view::npos;
// Bounds the recursion of nested emphasis; text nested deeper is written as it stands, markers
// included.
constexpr int kMaxNesting = 32;
// Word shows at most 63 columns; wider rows keep their extra cells, joined,
// in the last column.
constexpr size_t kMaxColumns = 63;
// In twentieths of a point (the "dxa" unit), divided equally among the columns of a table.
constexpr int kTableWidth = 9360;

const char kXmlDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char kWordNamespace[] = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const char kRelationshipTypes[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// --- XML text ------------------------------------------------------------

void appendUtf8(std::string& out, char32_t cp) {
  // Each branch puts the top bits in the lead byte and six bits in each following byte: U+00E9
  // becomes C3 A9 and U+20AC becomes E2 82 AC.
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Escaped XML character data: control characters XML forbids are left out,
// lone surrogates become U+FFFD.
void appendEscaped(std::string& out, std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF) continue;
    // The `continue` in each case moves on to the next character of the outer loop, so an escaped
    // character is not also written raw below.
    switch (c) {
      case u'&': out += "&amp;"; continue;
      case u'<': out += "&lt;"; continue;
      case u'>': out += "&gt;"; continue;
      case u'"': out += "&quot;"; continue;
      default: break;
    }
    if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
      // Joins the pair into one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      // The extra increment that follows skips the low half, which would otherwise come out as
      // U+FFFD.
      appendUtf8(out, 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (isHighSurrogate(c) || isLowSurrogate(c)) {
      appendUtf8(out, 0xFFFD);
    } else {
      appendUtf8(out, c);
    }
  }
}

// --- inline formatting ---------------------------------------------------

bool isWordChar(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

// The first occurrence of a needle at or after a position, remembering the
// last answer: positions only grow while one text is scanned, so each needle
// is searched for about once per occurrence.
class NextOf {
 public:
  NextOf(std::u16string_view text, std::u16string_view needle) : text_(text), needle_(needle) {}
  size_t at(size_t from) {
    // A remembered answer holds for any start between the earlier start and the hit, and a miss
    // holds for every later start. After at(2) found 10, at(7) returns 10 without searching, while
    // at(11) searches again.
    if (!(known_ && from_ <= from && (found_ == kNone || found_ >= from))) {
      found_ = text_.find(needle_, from);
      from_ = from;
      known_ = true;
    }
    return found_;
  }

 private:
  std::u16string_view text_;
  std::u16string_view needle_;
  size_t from_ = 0;
  size_t found_ = kNone;
  bool known_ = false;
};

// Splits text at its inline markers and appends the resulting runs to a string owned by the
// caller. format() decides where formatting changes and calls itself for nested emphasis; run()
// writes the XML.
class RunWriter {
 public:
  explicit RunWriter(std::string& out) : out_(out) {}

  // Runs for `text` with inline formatting, starting with the given flags.
  void format(std::u16string_view text, bool bold, bool italic, int depth = 0) {
    if (depth > kMaxNesting) {
      run(text, bold, italic);
      return;
    }
    // Fresh for each call, since a nested call gets its own view with positions counted from 0.
    NextOf triple(text, u"***"), doubleStar(text, u"**"), underscore(text, u"_"), star(text, u"*"),
        backtick(text, u"`"), lineBreak(text, u"\n");
    // True when no line break lies in [from, to). Only the double and triple star forms ask for
    // this; the other forms may span lines.
    auto noBreak = [&](size_t from, size_t to) {
      const size_t nl = lineBreak.at(from);
      return nl == kNone || nl >= to;
    };
    // Text in [plainFrom, p) has been scanned but not yet written. It has to be flushed before a
    // form or an escaped character is written, or the order of the text would change.
    size_t plainFrom = 0;
    size_t p = 0;
    while (p < text.size()) {
      const char16_t c = text[p];
      // The escaped character is written alone and jumped over, so it cannot open a form: `a\*b`
      // gives the runs "a", "*" and "b". A backslash before any other character stays in the text.
      if (c == u'\\' && p + 1 < text.size() && std::u16string_view(u"\\*_`|[]").find(text[p + 1]) != kNone) {
        run(text.substr(plainFrom, p - plainFrom), bold, italic);
        run(text.substr(p + 1, 1), bold, italic);
        p += 2;
        plainFrom = p;
        continue;
      }
      struct Form {
        size_t innerStart = 0, innerEnd = 0, next = 0;
        bool bold = false, italic = false, plain = false;
      };
      std::optional<Form> form;
      // The longest marker is tried first, or "***" would be taken as "**" plus a stray star.
      // Searching from p + 4 demands at least one inner character: in "***a***" the close is found
      // at 4, the inner text is [3, 4) and scanning resumes at 7.
      if (c == u'*' && text.substr(p, 3) == u"***") {
        const size_t j = triple.at(p + 4);
        if (j != kNone && noBreak(p + 3, j)) form = Form{p + 3, j, j + 3, true, true};
      }
      if (!form && c == u'*' && text.substr(p, 2) == u"**") {
        const size_t j = doubleStar.at(p + 3);
        if (j != kNone && noBreak(p + 2, j)) form = Form{p + 2, j, j + 2, true, italic};
      }
      // The very next underscore must already be half of the closing pair, so "__a_b__" is left as
      // literal text.
      if (!form && c == u'_' && text.substr(p, 2) == u"__") {
        const size_t k = underscore.at(p + 2);
        if (k != kNone && k > p + 2 && k + 1 < text.size() && text[k + 1] == u'_') form = Form{p + 2, k, k + 2, true, italic};
      }
      // Single markers count only at word edges, which keeps names such as snake_case_name intact.
      // The underscore is itself a word character here, so a second underscore in a row cannot
      // open this form.
      if (!form && (c == u'_' || c == u'*') && (p == 0 || !isWordChar(text[p - 1]))) {
        const size_t k = (c == u'_' ? underscore : star).at(p + 1);
        if (k != kNone && k > p + 1 && (k + 1 == text.size() || !isWordChar(text[k + 1]))) {
          form = Form{p + 1, k, k + 1, bold, true};
        }
      }
      // `plain` sends the inner text straight to run(), so markers between backticks stay literal.
      // The surrounding bold and italic flags carry over.
      if (!form && c == u'`') {
        const size_t k = backtick.at(p + 1);
        if (k != kNone && k > p + 1) form = Form{p + 1, k, k + 1, bold, italic, true};
      }
      // A marker without a valid close is passed over like ordinary text and stays in the pending
      // stretch.
      if (!form) {
        ++p;
        continue;
      }
      run(text.substr(plainFrom, p - plainFrom), bold, italic);
      const std::u16string_view inner = text.substr(form->innerStart, form->innerEnd - form->innerStart);
      if (form->plain) {
        run(inner, form->bold, form->italic);
      } else {
        format(inner, form->bold, form->italic, depth + 1);
      }
      p = form->next;
      plainFrom = p;
    }
    // Runs even when nothing is left, so an empty text still yields one run.
    run(text.substr(plainFrom), bold, italic);
  }

 private:
  // One run; its line breaks become w:br between w:t pieces.
  void run(std::u16string_view text, bool bold, bool italic) {
    out_ += "<w:r><w:rPr>";
    if (bold) out_ += "<w:b/>";
    if (italic) out_ += "<w:i/>";
    out_ += "</w:rPr>";
    size_t from = 0;
    while (true) {
      const size_t nl = text.find(u'\n', from);
      // Without xml:space, Word may drop spaces at the edges of a piece, and runs are often cut
      // right there: "a **b**" starts with the run "a ".
      out_ += "<w:t xml:space=\"preserve\">";
      appendEscaped(out_, text.substr(from, nl == kNone ? kNone : nl - from));
      out_ += "</w:t>";
      if (nl == kNone) break;
      out_ += "<w:br/>";
      from = nl + 1;
    }
    out_ += "</w:r>";
  }

  std::string& out_;
};

// --- blocks ----------------------------------------------------------------

const Regex& headingLine() {
  // Whitespace after the hashes is required, so "#tag" and a line with seven hashes are not
  // headings. The length of group 1 is the heading level.
  static const Regex re(u"^(#{1,6})\\s+(.*)$");
  return re;
}

const Regex& listItemLine() {
  // Group 1 matches for a bullet and group 2 for a number, which is how list() tells the kinds
  // apart. Indentation is accepted but not kept: all items go to level 0.
  static const Regex re(u"^\\s*(?:([-*+])|(\\d+)[.)])\\s+(.*)$");
  return re;
}

const Regex& separatorCell() {
  static const Regex re(u"^:?-+:?$");
  return re;
}

bool isBlankLine(std::u16string_view line) {
  for (char16_t c : line) {
    if (!unicode::isWhiteSpace(c)) return false;
  }
  return true;
}

std::u16string_view trimmedView(std::u16string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && unicode::isWhiteSpace(s[b])) ++b;
  while (e > b && unicode::isWhiteSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// The cells of a table row: one outer pipe removed on each side (not an
// escaped one at the end), split at unescaped pipes, each cell trimmed.
std::vector<std::u16string_view> rowCells(std::u16string_view line) {
  // "| a | b\| c |" yields "a" and "b\| c"; the backslash stays in the cell and is dropped later
  // by RunWriter, which treats an escaped pipe as a literal one. At least one cell is returned,
  // even for an empty line, and table() relies on that when it divides by the column count.
  std::u16string_view row = trimmedView(line);
  if (!row.empty() && row.front() == u'|') row.remove_prefix(1);
  if (!row.empty() && row.back() == u'|' && !(row.size() >= 2 && row[row.size() - 2] == u'\\')) row.remove_suffix(1);
  std::vector<std::u16string_view> cells;
  size_t from = 0;
  for (size_t i = 0; i < row.size(); ++i) {
    if (row[i] == u'|' && (i == 0 || row[i - 1] != u'\\')) {
      cells.push_back(trimmedView(row.substr(from, i - from)));
      from = i + 1;
    }
  }
  cells.push_back(trimmedView(row.substr(from)));
  return cells;
}

// No pipe is needed and the number of cells is not compared with the header's, so "---" below "a |
// b" starts a table. A blank line fails because its single cell is empty.
bool isSeparatorLine(std::u16string_view line) {
  const auto cells = rowCells(line);
  return std::all_of(cells.begin(), cells.end(), [](std::u16string_view cell) { return separatorCell().test(cell); });
}

struct ListNumbering {
  bool numbered = false;
  std::u16string start;  // the first item's number, as written
};

// Builds the document body and remembers its lists for the numbering part. write() must run first;
// takeDocumentXml() then moves the body out and can serve only once, while numberingXml() just
// reads the lists.
class DocumentWriter {
 public:
  DocumentWriter(std::vector<std::u16string_view> lines, size_t textLength) : lines_(std::move(lines)) {
    // Room for the markup of a dense document, reserved at once so the part
    // is never copied while it grows (pages not written to cost nothing).
    body_.reserve(textLength * 12 + 4096);
    body_ += kXmlDeclaration;
    body_ += "<w:document xmlns:w=\"";
    body_ += kWordNamespace;
    body_ += "\"><w:body>";
  }

  // Each block method returns the first line it did not consume, always beyond the one it was
  // given, so the loop advances. Tables are tested before lists, so "- a | b" above a separator
  // line becomes a table header.
  void write() {
    size_t i = 0;
    bool any = false;
    while (i < lines_.size()) {
      const std::u16string_view line = lines_[i];
      if (isBlankLine(line)) {
        ++i;
        continue;
      }
      any = true;
      if (const auto h = headingLine().matchAt(line, 0)) {
        paragraph(h->group(line, 2), "<w:pStyle w:val=\"Heading" + std::to_string(h->group(line, 1).size()) + "\"/>");
        ++i;
      } else if (startsTable(i)) {
        i = table(i);
      } else if (listItemLine().matchAt(line, 0)) {
        i = list(i);
      } else {
        i = plainParagraph(i);
      }
    }
    // Text made only of blank lines still gets one empty paragraph in the body.
    if (!any) body_ += "<w:p/>";
    lines_.clear();
  }

  // The document part, built in place around the body (which it takes).
  std::string takeDocumentXml() {
    // The section properties must be the last child of w:body, so they are appended only once all
    // blocks are in place.
    body_ += "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1273\" w:right=\"1273\" "
             "w:bottom=\"1273\" w:left=\"1273\" w:header=\"720\" w:footer=\"720\" w:gutter=\"0\"/></w:sectPr>"
             "</w:body></w:document>";
    return std::move(body_);
  }

  std::string numberingXml() const {
    std::string xml = std::string(kXmlDeclaration) + "<w:numbering xmlns:w=\"" + kWordNamespace + "\">";
    // Two shared definitions, 0 for bullets and 1 for numbers; Word replaces "%1" with the item's
    // counter. The schema wants every w:abstractNum before the first w:num.
    for (const auto& [id, format, text] : {std::tuple{0, "bullet", "\xE2\x80\xA2"}, std::tuple{1, "decimal", "%1."}}) {
      xml += "<w:abstractNum w:abstractNumId=\"" + std::to_string(id) +
             "\"><w:multiLevelType w:val=\"singleLevel\"/><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"" +
             format + "\"/><w:lvlText w:val=\"" + text +
             "\"/><w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/></w:pPr></w:lvl></w:abstractNum>";
    }
    for (size_t d = 0; d < lists_.size(); ++d) {
      const std::string id = std::to_string(d + 1);
      xml += "<w:num w:numId=\"" + id + "\"><w:abstractNumId w:val=\"" + (lists_[d].numbered ? "1" : "0") + "\"/>";
      // Numbered lists share one abstract definition, so without an override Word could carry the
      // count on from an earlier list instead of starting at the number written.
      if (lists_[d].numbered) {
        xml += "<w:lvlOverride w:ilvl=\"0\"><w:startOverride w:val=\"" + toUtf8(lists_[d].start) +
               "\"/></w:lvlOverride>";
      }
      xml += "</w:num>";
    }
    return xml + "</w:numbering>";
  }

 private:
  bool startsTable(size_t i) const {
    return lines_[i].find(u'|') != kNone && i + 1 < lines_.size() && isSeparatorLine(lines_[i + 1]);
  }

  // Mirrors the tests in write(): a block kind added there must be added here too, or paragraphs
  // would swallow its first line.
  bool startsBlock(size_t i) const {
    const std::u16string_view line = lines_[i];
    return isBlankLine(line) || headingLine().matchAt(line, 0) || listItemLine().matchAt(line, 0) || startsTable(i);
  }

  void paragraph(std::u16string_view text, const std::string& properties) {
    body_ += "<w:p>";
    if (!properties.empty()) body_ += "<w:pPr>" + properties + "</w:pPr>";
    RunWriter(body_).format(text, false, false);
    body_ += "</w:p>";
  }

  size_t plainParagraph(size_t i) {
    // The first line is taken unchecked because write() has ruled out the other kinds. Lines are
    // joined with "\n", which run() turns into w:br, so a paragraph keeps its line breaks.
    std::u16string text(lines_[i]);
    for (++i; i < lines_.size() && !startsBlock(i); ++i) {
      text += u'\n';
      text += lines_[i];
    }
    paragraph(text, {});
    return i;
  }

  size_t list(size_t i) {
    // Dereferenced without a check: the caller must already have matched line i as a list item.
    const auto first = listItemLine().matchAt(lines_[i], 0);
    const bool numbered = first->matched(2);
    ListNumbering numbering{numbered, {}};
    if (numbered) {
      // Leading zeros go but one digit stays: "007" becomes "7" and "000" becomes "0".
      std::u16string_view digits = first->group(lines_[i], 2);
      while (digits.size() > 1 && digits.front() == u'0') digits.remove_prefix(1);
      numbering.start = std::u16string(digits);
    }
    // Added before the size is read, so the first list gets numId 1, the same d + 1 that
    // numberingXml() writes.
    lists_.push_back(numbering);
    const std::string properties =
        "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"" + std::to_string(lists_.size()) + "\"/></w:numPr>";
    for (; i < lines_.size(); ++i) {
      const auto item = listItemLine().matchAt(lines_[i], 0);
      // A blank line, other text or a change of kind ends the list. "1. a", a blank line and "2.
      // b" make two lists, the second starting at 2; within one list only the first item's number
      // counts.
      if (!item || item->matched(2) != numbered) break;
      paragraph(item->group(lines_[i], 3), properties);
    }
    return i;
  }

  size_t table(size_t i) {
    std::vector<std::vector<std::u16string>> rows;
    auto addRow = [&](std::u16string_view line) {
      const auto cells = rowCells(line);
      std::vector<std::u16string> row(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(std::min(cells.size(), kMaxColumns)));
      // With 65 cells, cells 63 and 64 (counted from 0) are joined onto cell 62, so no text is
      // lost.
      for (size_t c = kMaxColumns; c < cells.size(); ++c) row.back() += u" | " + std::u16string(cells[c]);
      rows.push_back(std::move(row));
    };
    addRow(lines_[i]);
    // Skips the header and the separator, then takes every line with a pipe until a blank one,
    // even if it looks like a heading or a list item.
    for (i += 2; i < lines_.size() && !isBlankLine(lines_[i]) && lines_[i].find(u'|') != kNone; ++i) addRow(lines_[i]);

    size_t columns = 0;
    for (const auto& row : rows) columns = std::max(columns, row.size());
    // Integer division may leave a remainder, so the table width below is rebuilt from the column
    // width: 7 columns get 1337 each and the table 9359, not 9360.
    const std::string width = std::to_string(kTableWidth / static_cast<int>(columns));
    const std::string cellWidth = "<w:tcPr><w:tcW w:w=\"" + width + "\" w:type=\"dxa\"/></w:tcPr>";
    body_ += "<w:tbl><w:tblPr><w:tblW w:w=\"" + std::to_string(kTableWidth / static_cast<int>(columns) * static_cast<int>(columns)) +
             "\" w:type=\"dxa\"/><w:tblBorders>";
    for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"}) {
      body_ += std::string("<w:") + side + " w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"999999\"/>";
    }
    body_ += "</w:tblBorders></w:tblPr><w:tblGrid>";
    for (size_t c = 0; c < columns; ++c) body_ += "<w:gridCol w:w=\"" + width + "\"/>";
    body_ += "</w:tblGrid>";
    for (size_t r = 0; r < rows.size(); ++r) {
      body_ += "<w:tr>";
      // Word repeats a row marked this way at the top of each page the table spans.
      if (r == 0) body_ += "<w:trPr><w:tblHeader/></w:trPr>";
      for (size_t c = 0; c < columns; ++c) {
        body_ += "<w:tc>" + cellWidth;
        if (c < rows[r].size()) {
          body_ += "<w:p>";
          RunWriter(body_).format(rows[r][c], false, false);
          body_ += "</w:p>";
        } else {
          // A cell must contain at least one paragraph, so rows shorter than the widest are padded
          // with empty ones.
          body_ += "<w:p/>";
        }
        body_ += "</w:tc>";
      }
      body_ += "</w:tr>";
    }
    body_ += "</w:tbl>";
    return i;
  }

  std::vector<std::u16string_view> lines_;
  std::string body_;
  std::vector<ListNumbering> lists_;
};

std::string stylesXml() {
  std::string xml = std::string(kXmlDeclaration) + "<w:styles xmlns:w=\"" + kWordNamespace + "\">" +
                    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/>"
                    "<w:rPr><w:sz w:val=\"22\"/></w:rPr></w:style>";
  // Sizes are in half-points: level 1 gets 32 (16 pt) and level 6 gets 22, the same as Normal.
  // Outline levels count from 0, and the style ids must match those used in write().
  for (int n = 1; n <= 6; ++n) {
    const std::string level = std::to_string(n);
    xml += "<w:style w:type=\"paragraph\" w:styleId=\"Heading" + level + "\"><w:name w:val=\"heading " + level +
           "\"/><w:basedOn w:val=\"Normal\"/><w:pPr><w:keepNext/><w:outlineLvl w:val=\"" + std::to_string(n - 1) +
           "\"/></w:pPr><w:rPr><w:b/><w:sz w:val=\"" + std::to_string(32 - 2 * (n - 1)) + "\"/></w:rPr></w:style>";
  }
  return xml + "</w:styles>";
}

// The part names here must match the entries that makeDocx() adds to the package.
std::string contentTypesXml() {
  return std::string(kXmlDeclaration) +
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/word/document.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
         "<Override PartName=\"/word/styles.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
         "<Override PartName=\"/word/numbering.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml\"/>"
         "</Types>";
}

// Ids are numbered from rId1 in the order given. Targets are relative to the folder of the part
// that owns the relationships, hence "styles.xml" for the document but "word/document.xml" for the
// package.
std::string relationships(const std::vector<std::pair<std::string, std::string>>& typeAndTarget) {
  std::string xml = std::string(kXmlDeclaration) +
                    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  for (size_t i = 0; i < typeAndTarget.size(); ++i) {
    xml += "<Relationship Id=\"rId" + std::to_string(i + 1) + "\" Type=\"" + kRelationshipTypes +
           typeAndTarget[i].first + "\" Target=\"" + typeAndTarget[i].second + "\"/>";
  }
  return xml + "</Relationships>";
}

}  // namespace

std::string makeDocx(std::u16string_view markdown) {
  // Line ends: "\r\n" and "\r" become "\n" (a copy only when there are any).
  std::u16string normalized;
  if (markdown.find(u'\r') != kNone) {
    normalized.reserve(markdown.size());
    for (size_t r = 0; r < markdown.size(); ++r) {
      if (markdown[r] != u'\r') {
        normalized += markdown[r];
        continue;
      }
      normalized += u'\n';
      // Consumes the "\n" of a "\r\n" pair, which would otherwise count as two breaks and split a
      // paragraph.
      if (r + 1 < markdown.size() && markdown[r + 1] == u'\n') ++r;
    }
    // From here the view points into the local copy, which stays alive until the function returns,
    // as the line views need.
    markdown = normalized;
  }
  std::vector<std::u16string_view> lines;
  for (size_t from = 0;;) {
    const size_t nl = markdown.find(u'\n', from);
    // A final "\n" adds an empty last line and an empty input gives a single one; write() skips
    // both as blank.
    lines.push_back(markdown.substr(from, nl == kNone ? kNone : nl - from));
    if (nl == kNone) break;
    from = nl + 1;
  }
  DocumentWriter document(std::move(lines), markdown.size());
  document.write();
  std::vector<ZipEntry> entries;
  entries.push_back({"[Content_Types].xml", contentTypesXml(), true});
  entries.push_back({"_rels/.rels", relationships({{"officeDocument", "word/document.xml"}}), true});
  entries.push_back(
      {"word/_rels/document.xml.rels", relationships({{"styles", "styles.xml"}, {"numbering", "numbering.xml"}}), true});
  entries.push_back({"word/document.xml", document.takeDocumentXml(), true});
  entries.push_back({"word/styles.xml", stylesXml(), true});
  entries.push_back({"word/numbering.xml", document.numberingXml(), true});
  return writeZip(std::move(entries));
}

}  // namespace tarvela
