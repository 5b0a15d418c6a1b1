#include "ingest/docx/docx_to_html.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <unordered_set>
#include <vector>

#include "ingest/docx/word_xml.h"

namespace tarvela::docx {
namespace {

// Cells a single table cell may span; more is treated as this many.
constexpr int kMaxGridSpan = 64;
// Deepest list level Word defines.
constexpr int kMaxListLevel = 8;
// Open frames (containers, tables, rows, cells, paragraphs) beyond which
// nested structure is read flat: some 25 tables deep, far beyond real documents.
constexpr std::size_t kMaxFrames = 100;

int parseSmallInt(std::string_view text, int fallback, int low, int high) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return fallback;
  return std::clamp(value, low, high);
}

// A toggle property (w:b, w:i, w:tblHeader): on when present, unless its
// value switches it off.
bool toggleOn(NamespaceScope& scope, pugi::xml_node properties, std::string_view local) {
  const pugi::xml_node element = scope.wordChild(properties, local);
  if (!element) return false;
  ScopedElement entered(scope, element);
  const std::string_view value = scope.wordAttribute(element, "val");
  return !(value == "0" || value == "false" || value == "off" || value == "none");
}

void appendEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
}

// Elements whose content never adds text: properties, removed revisions,
// field instructions and references to notes and comments.
bool isSkipped(std::string_view local) {
  static constexpr std::array<std::string_view, 20> kSkipped = {
      "pPr",        "rPr",        "tblPr",           "trPr",         "tcPr",
      "sectPr",     "tblGrid",    "del",             "moveFrom",     "instrText",
      "delText",    "delInstrText", "footnoteReference", "endnoteReference", "commentReference",
      "annotationRef", "sdtPr",   "sdtEndPr",        "fldData",      "tblPrEx"};
  return std::find(kSkipped.begin(), kSkipped.end(), local) != kSkipped.end();
}

enum class FrameKind { Container, Cell, Table, Row, Paragraph };
enum class BlockTag { Paragraph, Heading, ListItem };

struct ListEntry {
  int level;
  bool ordered;
  std::string counter;  // the numbering count it belongs to (Numbering::counterKey)
  bool operator==(const ListEntry&) const = default;
};

struct Frame {
  FrameKind kind;
  pugi::xml_node node;
  std::size_t owner = 0;  // index of the container or cell frame it lies in
  // Containers and cells: the lists open in them.
  std::vector<ListEntry> lists;
  // Rows and cells.
  bool header = false;
  int extraCells = 0;
  // Paragraphs.
  BlockTag tag = BlockTag::Paragraph;
  int headingLevel = 0;
  bool open = false;              // its opening tag is written and not closed
  bool contentSinceOpen = false;  // text written since it was (re)opened
  bool everContent = false;
  bool suspended = false;  // a table or text box interrupted it
  std::size_t openPos = 0;
  std::size_t rollbackSize = 0;  // output size and lists before the paragraph,
  std::vector<ListEntry> rollbackLists;  // restored when it stays empty
  bool boldOpen = false;
  bool italicOpen = false;
  bool runBold = false;
  bool runItalic = false;
};

class HtmlBuilder {
 public:
  HtmlBuilder(const Styles& styles, const Numbering& numbering) : styles_(styles), numbering_(numbering) {
    frames_.push_back(Frame{FrameKind::Container, {}});
  }

  std::string finish() {
    closeLists(frames_.front());
    return std::move(html_);
  }

  bool enter(pugi::xml_node node, NamespaceScope& scope) {
    if (isSkippedAlternative(scope, node)) return false;
    if (scope.namespaceOf(node) != XmlNamespace::Word) return true;
    const std::string_view local = localName(node);
    if (local == "r") return beginRun(node, scope);
    if (local == "t") return text(node);
    if (local == "p") return beginParagraph(node, scope);
    if (local == "tab" || local == "ptab") return emit("\t");
    if (local == "br" || local == "cr") return lineBreak();
    if (local == "noBreakHyphen") return emit("-");
    if (local == "tbl") return beginTable(node);
    if (local == "tr") return beginRow(node, scope);
    if (local == "tc") return beginCell(node, scope);
    if (local == "txbxContent") return beginContainer(node);
    return !isSkipped(local);
  }

  void leave(pugi::xml_node node, NamespaceScope&) {
    if (frames_.size() > 1 && frames_.back().node == node) endFrame();
  }

 private:
  // --- frames ---------------------------------------------------------------

  Frame& container() { return frames_[container_]; }

  void push(Frame frame) {
    frame.owner = container_;
    const bool isContainer = frame.kind == FrameKind::Container || frame.kind == FrameKind::Cell;
    frames_.push_back(std::move(frame));
    if (isContainer) container_ = frames_.size() - 1;
  }

  // The paragraph text goes to now, if any.
  Frame* currentParagraph() { return frames_.back().kind == FrameKind::Paragraph ? &frames_.back() : nullptr; }

  // Structure nested deeper than this (tables in tables, text boxes in
  // paragraphs) is read as if it were flat, so hostile nesting cannot make
  // the frames grow with it; its text is kept.
  bool tooDeep() const { return frames_.size() >= kMaxFrames; }

  void endFrame() {
    Frame& frame = frames_.back();
    switch (frame.kind) {
      case FrameKind::Paragraph: endParagraph(); break;
      case FrameKind::Table: html_ += "</table>"; break;
      case FrameKind::Row: html_ += "</tr>"; break;
      case FrameKind::Cell:
        closeLists(frame);
        html_ += frame.header ? "</th>" : "</td>";
        for (int i = 0; i < frame.extraCells; ++i) html_ += frame.header ? "<th></th>" : "<td></td>";
        break;
      case FrameKind::Container: closeLists(frame); break;
    }
    if (frame.kind == FrameKind::Container || frame.kind == FrameKind::Cell) container_ = frame.owner;
    frames_.pop_back();
  }

  // --- lists ----------------------------------------------------------------

  void closeList(Frame& owner) {
    html_ += owner.lists.back().ordered ? "</li></ol>" : "</li></ul>";
    owner.lists.pop_back();
  }
  void closeLists(Frame& owner) {
    while (!owner.lists.empty()) closeList(owner);
  }

  // Opens the item of a list paragraph, closing deeper lists, continuing the
  // list of its level or nesting a new one inside the open item.
  void openListItem(Frame& owner, const ListEntry& entry, bool restart) {
    while (!owner.lists.empty() && owner.lists.back().level > entry.level) closeList(owner);
    if (!owner.lists.empty() && owner.lists.back().level == entry.level) {
      if (owner.lists.back() == entry && !restart) {
        html_ += "</li><li>";
        return;
      }
      closeList(owner);
    }
    html_ += entry.ordered ? "<ol><li>" : "<ul><li>";
    owner.lists.push_back(entry);
  }

  // The numbering format of a list paragraph; nullopt when it is no list.
  std::optional<std::string_view> listFormat(const std::string& numId, const std::string& ilvl) const {
    if (numId.empty() || numId == "0") return std::nullopt;
    const Numbering::Lookup lookup = numbering_.lookup(numId, ilvl);
    if (lookup.instance == nullptr) return std::nullopt;
    if (lookup.definition != nullptr) return lookup.definition->numFmt;
    // The definition may live with a list style: follow that link once.
    const AbstractNumbering* abstract = numbering_.abstractNumbering(lookup.instance->abstractNumId);
    if (abstract == nullptr || abstract->numStyleLink.empty()) return std::nullopt;
    const auto linked = styles_.numbering(abstract->numStyleLink);
    if (!linked || linked->numId == numId) return std::nullopt;
    const Numbering::Lookup target = numbering_.lookup(linked->numId, ilvl);
    if (target.definition == nullptr) return std::nullopt;
    return target.definition->numFmt;
  }

  // --- paragraphs -----------------------------------------------------------

  bool beginParagraph(pugi::xml_node node, NamespaceScope& scope) {
    if (tooDeep() && currentParagraph() != nullptr) {  // read as a line of the paragraph it lies in
      lineBreak();
      return true;
    }
    suspendOpenParagraph();
    Frame frame{FrameKind::Paragraph, node};

    std::string styleId;
    std::optional<std::string> numId;
    std::optional<std::string> ilvl;
    if (const pugi::xml_node pPr = scope.wordChild(node, "pPr")) {
      ScopedElement enteredProperties(scope, pPr);
      styleId = scope.wordChildValue(pPr, "pStyle");
      if (const pugi::xml_node numPr = scope.wordChild(pPr, "numPr")) {
        ScopedElement enteredNumbering(scope, numPr);
        if (scope.wordChild(numPr, "numId")) numId = std::string(scope.wordChildValue(numPr, "numId"));
        if (scope.wordChild(numPr, "ilvl")) ilvl = std::string(scope.wordChildValue(numPr, "ilvl"));
      }
    }
    frame.headingLevel = styles_.headingLevel(styleId);
    std::optional<ListEntry> listEntry;
    bool restartsList = false;
    if (frame.headingLevel > 0) {
      frame.tag = BlockTag::Heading;
    } else {
      const auto styleNumbering = styles_.numbering(styleId);
      if (!numId && styleNumbering) numId = styleNumbering->numId;
      if (!ilvl && styleNumbering) ilvl = styleNumbering->ilvl;
      std::string level = ilvl.value_or("");
      if (level.empty()) level = "0";
      if (numId) {
        if (const auto format = listFormat(*numId, level)) {
          frame.tag = BlockTag::ListItem;
          const Numbering::Lookup lookup = numbering_.lookup(*numId, level);
          listEntry = ListEntry{parseSmallInt(level, 0, 0, kMaxListLevel), *format != "bullet",
                                numbering_.counterKey(lookup, *numId)};
          restartsList = Numbering::restartsLevel(lookup) && restartedInstances_.insert(*numId).second;
        }
      }
    }

    Frame& owner = container();
    frame.rollbackSize = html_.size();
    frame.rollbackLists = owner.lists;
    if (listEntry) {
      openListItem(owner, *listEntry, restartsList);
    } else {
      closeLists(owner);
      frame.openPos = html_.size();
      html_ += openingTag(frame);
    }
    frame.open = true;
    push(std::move(frame));
    return true;
  }

  static std::string openingTag(const Frame& paragraph) {
    if (paragraph.tag == BlockTag::Heading) return "<h" + std::to_string(paragraph.headingLevel) + ">";
    return "<p>";
  }
  static std::string closingTag(const Frame& paragraph) {
    if (paragraph.tag == BlockTag::Heading) return "</h" + std::to_string(paragraph.headingLevel) + ">";
    return "</p>";
  }

  void endParagraph() {
    Frame& paragraph = frames_.back();
    closeFormatting(paragraph);
    Frame& owner = frames_[paragraph.owner];
    const bool neverUsed = !paragraph.everContent && !paragraph.suspended;
    if (paragraph.tag == BlockTag::ListItem) {
      // The item stays open: a deeper list may still nest inside it.
      if (neverUsed) {
        html_.resize(paragraph.rollbackSize);
        owner.lists = std::move(paragraph.rollbackLists);
      }
      return;
    }
    if (!paragraph.open) return;
    if (paragraph.contentSinceOpen) {
      html_ += closingTag(paragraph);
    } else if (neverUsed) {
      html_.resize(paragraph.rollbackSize);
      owner.lists = std::move(paragraph.rollbackLists);
    } else {
      html_.resize(paragraph.openPos);
    }
  }

  // A block (table, text box) starting inside a paragraph: the paragraph's
  // text so far is closed off, and any later text reopens it.
  void suspendOpenParagraph() {
    Frame* paragraph = currentParagraph();
    if (paragraph == nullptr) return;
    paragraph->suspended = true;
    closeFormatting(*paragraph);
    if (paragraph->tag == BlockTag::ListItem || !paragraph->open) return;
    if (paragraph->contentSinceOpen) {
      html_ += closingTag(*paragraph);
    } else {
      html_.resize(paragraph->openPos);
    }
    paragraph->open = false;
  }

  // The paragraph that receives inline content, reopened if a block
  // interrupted it; null outside paragraphs.
  Frame* inlineTarget() {
    Frame* paragraph = currentParagraph();
    if (paragraph == nullptr || paragraph->open) return paragraph;
    closeLists(frames_[paragraph->owner]);
    paragraph->openPos = html_.size();
    html_ += openingTag(*paragraph);
    paragraph->open = true;
    paragraph->contentSinceOpen = false;
    return paragraph;
  }

  // --- runs and inline content ----------------------------------------------

  // A run's formatting holds until the next run: text lies only inside runs.
  bool beginRun(pugi::xml_node node, NamespaceScope& scope) {
    Frame* paragraph = currentParagraph();
    if (paragraph != nullptr) {
      paragraph->runBold = paragraph->runItalic = false;
      if (const pugi::xml_node rPr = scope.wordChild(node, "rPr")) {
        ScopedElement entered(scope, rPr);
        paragraph->runBold = toggleOn(scope, rPr, "b");
        paragraph->runItalic = toggleOn(scope, rPr, "i");
      }
    }
    return true;
  }

  void closeFormatting(Frame& paragraph) {
    if (paragraph.italicOpen) html_ += "</em>";
    if (paragraph.boldOpen) html_ += "</strong>";
    paragraph.italicOpen = paragraph.boldOpen = false;
  }

  // Brings the open strong/em spans in line with the current run.
  void syncFormatting(Frame& paragraph) {
    if (paragraph.boldOpen != paragraph.runBold) {
      closeFormatting(paragraph);
    } else if (paragraph.italicOpen != paragraph.runItalic && paragraph.italicOpen) {
      html_ += "</em>";
      paragraph.italicOpen = false;
    }
    if (paragraph.runBold && !paragraph.boldOpen) {
      html_ += "<strong>";
      paragraph.boldOpen = true;
    }
    if (paragraph.runItalic && !paragraph.italicOpen) {
      html_ += "<em>";
      paragraph.italicOpen = true;
    }
  }

  bool text(pugi::xml_node node) {
    Frame* paragraph = inlineTarget();
    if (paragraph == nullptr) return false;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
      if (child.type() != pugi::node_pcdata && child.type() != pugi::node_cdata) continue;
      const std::string_view value = child.value();
      if (value.empty()) continue;
      syncFormatting(*paragraph);
      appendEscaped(html_, value);
      paragraph->contentSinceOpen = paragraph->everContent = true;
    }
    return false;
  }

  bool emit(std::string_view content) {
    if (Frame* paragraph = inlineTarget()) {
      syncFormatting(*paragraph);
      html_ += content;
      paragraph->contentSinceOpen = paragraph->everContent = true;
    }
    return false;
  }

  // A line break alone does not make a paragraph worth keeping.
  bool lineBreak() {
    if (Frame* paragraph = inlineTarget()) {
      syncFormatting(*paragraph);
      html_ += "<br />";
    }
    return false;
  }

  // --- tables and text boxes ------------------------------------------------

  bool beginTable(pugi::xml_node node) {
    if (tooDeep()) return true;
    suspendOpenParagraph();
    closeLists(container());
    html_ += "<table>";
    push(Frame{FrameKind::Table, node});
    return true;
  }

  bool beginRow(pugi::xml_node node, NamespaceScope& scope) {
    if (tooDeep()) return true;
    suspendOpenParagraph();
    Frame row{FrameKind::Row, node};
    if (const pugi::xml_node trPr = scope.wordChild(node, "trPr")) {
      ScopedElement entered(scope, trPr);
      row.header = toggleOn(scope, trPr, "tblHeader");
    }
    html_ += "<tr>";
    push(std::move(row));
    return true;
  }

  bool beginCell(pugi::xml_node node, NamespaceScope& scope) {
    if (tooDeep()) return true;
    suspendOpenParagraph();
    Frame cell{FrameKind::Cell, node};
    if (frames_.back().kind == FrameKind::Row) cell.header = frames_.back().header;
    if (const pugi::xml_node tcPr = scope.wordChild(node, "tcPr")) {
      ScopedElement entered(scope, tcPr);
      cell.extraCells = parseSmallInt(scope.wordChildValue(tcPr, "gridSpan"), 1, 1, kMaxGridSpan) - 1;
    }
    html_ += cell.header ? "<th>" : "<td>";
    push(std::move(cell));
    return true;
  }

  bool beginContainer(pugi::xml_node node) {
    if (tooDeep()) return true;
    suspendOpenParagraph();
    push(Frame{FrameKind::Container, node});
    return true;
  }

  const Styles& styles_;
  const Numbering& numbering_;
  std::vector<Frame> frames_;
  std::size_t container_ = 0;  // index of the innermost container or cell frame
  std::unordered_set<std::string> restartedInstances_;  // instances whose restart is done
  std::string html_;
};

}  // namespace

std::string documentToHtml(const pugi::xml_document& document, const Styles& styles, const Numbering& numbering) {
  HtmlBuilder builder(styles, numbering);
  NamespaceScope scope;
  walkElements(document, scope, builder);
  return builder.finish();
}

}  // namespace tarvela::docx
