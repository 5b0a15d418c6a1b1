/*
 * Rewrites HTML as Markdown through a fixed chain of passes over one UTF-16 string, each pass
 * reading the result of the one before. Passes that pair an opening tag with its closing tag go
 * through ElementFinder and replaceElements, while the others are single scans. Table cells and
 * list items are sent back through the whole chain, and their entities stay escaped until the
 * outermost call decodes them. The order matters: tags that an early pass leaves alone are picked
 * up later, and stripTags removes what remains before entities turn into literal characters.
 */
#include "ingest/docx/html_to_markdown.h"

#include <initializer_list>
#include <optional>
#include <vector>

#include "core/unicode.h"
#include "ingest/docx/html_entities.h"

namespace tarvela {
namespace {

using View = std::u16string_view;
constexpr std::size_t npos = View::npos;

bool isSpace(char16_t c) { return unicode::isWhiteSpace(c); }

// A character that may follow a tag name inside its opening tag.
bool endsTagName(char16_t c) {
  // Checking this character keeps a name from matching a longer one: "<b" followed by "r" in
  // "<br>" is no b tag.
  return c == u'>' || c == u'/' || c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool startsWithAt(View text, std::size_t pos, View prefix) {
  // The length check comes first because substr throws when pos is past the end; a prefix cut off
  // by the end of the text just compares unequal.
  return pos <= text.size() && text.substr(pos, prefix.size()) == prefix;
}

// Finds elements of the given names left to right: an opening tag ("<name",
// attributes, ">"; with `bareOnly` exactly "<name>") up to the nearest
// following "</name>". An opening tag with no closing tag after it is no
// element, and neither is any later one of that name, so each name's
// closing tags are searched for once, forward only.
class ElementFinder {
 public:
  // All offsets count from the start of the searched text. For "<li>ab</li>" at offset 0 they are
  // 0, 4, 6 and 11.
  struct Element {
    std::size_t start;
    std::size_t contentStart;
    std::size_t contentEnd;
    std::size_t end;
    std::size_t name;  // index into the names given
    View content(View text) const { return text.substr(contentStart, contentEnd - contentStart); }
  };

  ElementFinder(View text, std::initializer_list<View> names, bool bareOnly = false)
      : text_(text), names_(names), bareOnly_(bareOnly), closingAt_(names_.size(), npos), dead_(names_.size(), false) {
    for (View name : names_) closings_.push_back(u"</" + std::u16string(name) + u">");
  }

  // REQUIRES: `from` does not decrease between calls.
  std::optional<Element> next(std::size_t from) {
    std::size_t pos = from;
    while (live_ > 0) {
      const std::size_t lt = text_.find(u'<', pos);
      if (lt == npos) return std::nullopt;
      for (std::size_t i = 0; i < names_.size(); ++i) {
        if (dead_[i] || !startsWithAt(text_, lt + 1, names_[i])) continue;
        const std::size_t afterName = lt + 1 + names_[i].size();
        if (afterName >= text_.size()) continue;
        std::size_t tagEnd = npos;
        if (bareOnly_) {
          if (text_[afterName] != u'>') continue;
          tagEnd = afterName;
        } else {
          if (!endsTagName(text_[afterName])) continue;
          tagEnd = text_.find(u'>', afterName);
          if (tagEnd == npos) return std::nullopt;  // no later tag can end either
        }
        const std::size_t closing = closingFrom(i, tagEnd + 1);
        if (closing == npos) {
          // Closing tags are searched forward only, so this name can match no more. The other
          // names may still fit, and live_ ends the scan once none is left.
          dead_[i] = true;
          --live_;
          continue;
        }
        return Element{lt, tagEnd + 1, closing, closing + closings_[i].size(), i};
      }
      pos = lt + 1;
    }
    return std::nullopt;
  }

 private:
  std::size_t closingFrom(std::size_t name, std::size_t pos) {
    // The cached position is reused while it lies at or after pos, which is right only if callers
    // move forward. npos stands for not searched yet; a failed search marks the name dead in next,
    // so it is not repeated.
    if (closingAt_[name] == npos || closingAt_[name] < pos) closingAt_[name] = text_.find(closings_[name], pos);
    return closingAt_[name];
  }

  // A view, so the string must stay alive and unchanged while the finder is in use.
  View text_;
  // Members are initialised in declaration order, so names_ has to stay above closingAt_, dead_
  // and live_, which take their sizes from it.
  std::vector<View> names_;
  bool bareOnly_;
  std::vector<std::u16string> closings_;
  std::vector<std::size_t> closingAt_;
  std::vector<bool> dead_;
  std::size_t live_ = names_.size();
};

// Replaces every element found by `finder` (made over `text`) with what
// `rewrite` makes of it; `text` is left untouched when there is none.
template <class Rewrite>
void replaceElements(std::u16string& text, ElementFinder finder, Rewrite rewrite) {
  auto element = finder.next(0);
  if (!element) return;
  const View source = text;
  std::u16string out;
  out.reserve(source.size());
  std::size_t pos = 0;
  for (; element; element = finder.next(pos)) {
    out.append(source.substr(pos, element->start - pos));
    rewrite(out, source, *element);
    pos = element->end;
  }
  out.append(source.substr(pos));
  text.swap(out);
}

View trim(View text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && isSpace(text[begin])) ++begin;
  while (end > begin && isSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

std::u16string join(const std::vector<std::u16string>& parts, View separator) {
  std::u16string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out.append(separator);
    out.append(parts[i]);
  }
  return out;
}

// --- step 1: tables ---------------------------------------------------------

std::u16string cellText(View cell) {
  // The finder ended the table at the nearest closing tag, so the cell holds none and this nested
  // call cannot produce another table.
  const std::u16string markdown = htmlToMarkdown(cell, false);
  std::u16string collapsed;
  for (std::size_t i = 0; i < markdown.size();) {
    if (isSpace(markdown[i])) {
      // A row has to stay on one line, so a whitespace run, line breaks included, shrinks to one
      // space. A pipe is escaped below so that it does not split the cell: "a<br>b|c" gives "a
      // b\|c".
      collapsed += u' ';
      while (i < markdown.size() && isSpace(markdown[i])) ++i;
      continue;
    }
    if (markdown[i] == u'|') collapsed += u'\\';
    collapsed += markdown[i++];
  }
  return std::u16string(trim(collapsed));
}

std::u16string tableToMarkdown(View table) {
  std::vector<std::u16string> lines;
  std::size_t pos = 0;
  ElementFinder rows(table, {u"tr"});
  while (const auto row = rows.next(pos)) {
    pos = row->end;
    const View rowContent = row->content(table);
    std::vector<std::u16string> cells;
    ElementFinder cellFinder(rowContent, {u"td", u"th"});
    std::size_t cellPos = 0;
    while (const auto cell = cellFinder.next(cellPos)) {
      cellPos = cell->end;
      cells.push_back(cellText(cell->content(rowContent)));
    }
    lines.push_back(u"|" + join(cells, u"|") + u"|");
    // The separator goes in after the first row, whether its cells are td or th, and takes its
    // width from that row: two cells give "|-|-|". From then on lines holds at least two entries,
    // so it is added once.
    if (lines.size() == 1) lines.push_back(u"|" + join(std::vector<std::u16string>(cells.size(), u"-"), u"|") + u"|");
  }
  if (lines.empty()) return {};
  return u"\n\n" + join(lines, u"\n") + u"\n\n";
}

// --- step 3: lists ----------------------------------------------------------

bool containsListOpening(View content) {
  for (std::size_t lt = content.find(u'<'); lt != npos; lt = content.find(u'<', lt + 1)) {
    if ((startsWithAt(content, lt + 1, u"ul") || startsWithAt(content, lt + 1, u"ol")) && lt + 3 < content.size() &&
        endsTagName(content[lt + 3])) {
      return true;
    }
  }
  return false;
}

std::u16string decimal(std::size_t number) {
  const std::string digits = std::to_string(number);
  return std::u16string(digits.begin(), digits.end());
}

struct LabelHolder {
  std::size_t start;
  std::size_t end;
  View label;
};

std::optional<LabelHolder> findLabelHolder(View item) {
  static constexpr View kOpen = u"<span data-tarvela-number=\"";
  static constexpr View kClose = u"\"></span>";
  for (std::size_t start = item.find(kOpen); start != npos; start = item.find(kOpen, start + 1)) {
    const std::size_t labelStart = start + kOpen.size();
    const std::size_t quote = item.find(u'"', labelStart);
    if (quote == npos) return std::nullopt;
    if (startsWithAt(item, quote, kClose)) return LabelHolder{start, quote + kClose.size(), item.substr(labelStart, quote - labelStart)};
  }
  return std::nullopt;
}

std::u16string listItemLine(View item, bool ordered, std::size_t position) {
  std::u16string marker;
  std::u16string content;
  if (const auto holder = findLabelHolder(item)) {
    marker = holder->label;
    // The holder is cut out before conversion, since stripTags would drop it together with its
    // label. A label such as "2.1" takes the place of the counted number or the dash.
    content.append(item.substr(0, holder->start)).append(item.substr(holder->end));
  } else {
    marker = ordered ? decimal(position) + u"." : u"-";
    content = item;
  }
  const std::u16string markdown = htmlToMarkdown(content, false);
  std::u16string line = marker + u" ";
  for (std::size_t i = 0; i < markdown.size();) {
    // Only line breaks are folded here, so the item stays on one line while other spacing
    // survives: "a<br>b" at position 3 of an ordered list without a label gives "3. a b".
    if (markdown[i] == u'\n' || markdown[i] == u'\r') {
      line += u' ';
      while (i < markdown.size() && (markdown[i] == u'\n' || markdown[i] == u'\r')) ++i;
    } else {
      line += markdown[i++];
    }
  }
  return line;
}

void listToMarkdown(std::u16string& out, View text, const ElementFinder::Element& list) {
  const View content = list.content(text);
  if (containsListOpening(content)) {  // nested lists are handled by the later steps
    // The element runs to the nearest closing tag of its name, so with nesting it may be just a
    // slice of the outer list. It is copied back unchanged and this pass goes on after it.
    out.append(text.substr(list.start, list.end - list.start));
    return;
  }
  // Index 1 is "ol" in the name list that htmlToMarkdownOwned passes; reordering that list would
  // swap the markers.
  const bool ordered = list.name == 1;
  std::vector<std::u16string> lines;
  ElementFinder items(content, {u"li"});
  std::size_t pos = 0;
  while (const auto item = items.next(pos)) {
    pos = item->end;
    lines.push_back(listItemLine(item->content(content), ordered, lines.size() + 1));
  }
  out += u"\n\n" + join(lines, u"\n") + u"\n\n";
}

// --- steps 5, 6, 8, 10, 11: single scans --------------------------------------

// Opening and closing ul/ol tags become line breaks.
void listTagsToBreaks(std::u16string& target) {
  const View text = target;
  std::u16string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  for (std::size_t lt = text.find(u'<'); lt != npos; lt = text.find(u'<', lt + 1)) {
    const std::size_t name = lt + 1 + (startsWithAt(text, lt + 1, u"/") ? 1 : 0);
    if (!(startsWithAt(text, name, u"ul") || startsWithAt(text, name, u"ol")) || name + 2 >= text.size() ||
        !endsTagName(text[name + 2])) {
      continue;
    }
    const std::size_t gt = text.find(u'>', name + 2);
    if (gt == npos) break;
    out.append(text.substr(pos, lt - pos));
    out += u'\n';
    pos = gt + 1;
    lt = gt;
  }
  if (pos == 0) return;
  out.append(text.substr(pos));
  target.swap(out);
}

// "</strong>", spaces or tabs, "<strong>" (likewise b, em, i) become the spaces or tabs.
void mergeAdjacentSpans(std::u16string& target) {
  // Without this pass "<em>a</em> <em>b</em>" would end as "_a_ _b_"; here the inner tags go and
  // it ends as "_a b_". Only tags of the same name are joined, and a line break between them
  // prevents it.
  static constexpr View kNames[] = {u"strong", u"b", u"em", u"i"};
  const View text = target;
  std::u16string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  for (std::size_t lt = text.find(u"</"); lt != npos; lt = text.find(u"</", lt + 1)) {
    for (View name : kNames) {
      if (!startsWithAt(text, lt + 2, name) || !startsWithAt(text, lt + 2 + name.size(), u">")) continue;
      std::size_t after = lt + 3 + name.size();
      std::size_t spacesEnd = after;
      while (spacesEnd < text.size() && (text[spacesEnd] == u' ' || text[spacesEnd] == u'\t')) ++spacesEnd;
      if (!startsWithAt(text, spacesEnd, u"<") || !startsWithAt(text, spacesEnd + 1, name) ||
          !startsWithAt(text, spacesEnd + 1 + name.size(), u">")) {
        continue;
      }
      out.append(text.substr(pos, lt - pos));
      out.append(text.substr(after, spacesEnd - after));
      pos = spacesEnd + 2 + name.size();
      lt = pos - 1;
      break;
    }
  }
  if (pos == 0) return;
  out.append(text.substr(pos));
  target.swap(out);
}

// br becomes a line break, </p> a blank line, any other tag goes.
void stripTags(std::u16string& target) {
  const View text = target;
  if (text.find(u'<') == npos) return;
  std::u16string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  for (std::size_t lt = text.find(u'<'); lt != npos; lt = text.find(u'<', pos)) {
    out.append(text.substr(pos, lt - pos));
    // Covers "<br>", "<br/>" and "<br />"; anything else that starts with br falls through to the
    // general removal below.
    if (startsWithAt(text, lt + 1, u"br")) {
      std::size_t i = lt + 3;
      while (i < text.size() && isSpace(text[i])) ++i;
      if (startsWithAt(text, i, u"/")) ++i;
      if (startsWithAt(text, i, u">")) {
        out += u'\n';
        pos = i + 1;
        continue;
      }
    }
    if (startsWithAt(text, lt, u"</p>")) {
      out += u"\n\n";
      pos = lt + 4;
      continue;
    }
    const std::size_t gt = text.find(u'>', lt + 1);
    if (gt == npos) {  // not a tag, and no later "<" can start one
      pos = lt;
      break;
    }
    pos = gt + 1;
  }
  out.append(text.substr(pos));
  target.swap(out);
}

// "**", spaces or tabs, "**" become the spaces or tabs.
void dropEmptyBold(std::u16string& target) {
  const View text = target;
  if (text.find(u"**") == npos) return;
  std::u16string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (startsWithAt(text, i, u"**")) {
      std::size_t j = i + 2;
      while (j < text.size() && (text[j] == u' ' || text[j] == u'\t')) ++j;
      // An empty "<strong></strong>" has become "****" by now and vanishes here, while "** **"
      // leaves its one space.
      if (startsWithAt(text, j, u"**")) {
        out.append(text.substr(i + 2, j - i - 2));
        i = j + 2;
        continue;
      }
    }
    out += text[i++];
  }
  target.swap(out);
}

// Runs of three or more line breaks become two; the result is trimmed.
void collapseBlankLines(std::u16string& target) {
  const View text = target;
  std::u16string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  for (std::size_t i = text.find(u'\n'); i != npos; i = text.find(u'\n', i)) {
    out.append(text.substr(pos, i - pos));
    std::size_t run = 0;
    while (i < text.size() && text[i] == u'\n') {
      ++run;
      ++i;
    }
    // Earlier passes can put blank lines round their output freely because the surplus is cut
    // here: two headings in a row have four breaks between them, and two remain.
    out.append(run >= 3 ? 2 : run, u'\n');
    pos = i;
  }
  out.append(text.substr(pos));
  const View trimmed = trim(out);
  // trim returns a view into out, so the pointer difference is the count of leading whitespace
  // characters. For all-blank text it equals the full length and the result is empty.
  const std::size_t begin = static_cast<std::size_t>(trimmed.data() - out.data());
  out.resize(begin + trimmed.size());
  out.erase(0, begin);
  target.swap(out);
}

std::u16string headingLine(View content, std::size_t level) {
  return u"\n\n" + std::u16string(level, u'#') + u" " + std::u16string(content) + u"\n\n";
}

}  // namespace

std::u16string htmlToMarkdown(std::u16string_view html, bool topLevel) {
  return htmlToMarkdownOwned(std::u16string(html), topLevel);
}

std::u16string htmlToMarkdownOwned(std::u16string html, bool topLevel) {
  std::u16string text = std::move(html);
  // Every pass needs a new finder, because the pass before may have swapped the string's buffer.
  // Tables come first so that headings and lists inside a cell are converted by the cell's own
  // call and end up within its row.
  replaceElements(text, ElementFinder(text, {u"table"}), [](std::u16string& out, View source, const auto& table) {
    out += tableToMarkdown(table.content(source));
  });
  replaceElements(text, ElementFinder(text, {u"h1", u"h2", u"h3", u"h4", u"h5", u"h6"}),
                  [](std::u16string& out, View source, const auto& heading) {
                    out += headingLine(heading.content(source), heading.name + 1);
                  });
  replaceElements(text, ElementFinder(text, {u"ul", u"ol"}),
                  [](std::u16string& out, View source, const auto& list) { listToMarkdown(out, source, list); });
  replaceElements(text, ElementFinder(text, {u"li"}), [](std::u16string& out, View source, const auto& item) {
    out += u"\n- ";
    out.append(item.content(source));
  });
  listTagsToBreaks(text);
  mergeAdjacentSpans(text);
  // Only bare tags count here; one with attributes is left to stripTags, which keeps the text
  // around it.
  replaceElements(text, ElementFinder(text, {u"strong", u"b"}, true), [](std::u16string& out, View source, const auto& span) {
    out += u"**";
    out.append(span.content(source));
    out += u"**";
  });
  replaceElements(text, ElementFinder(text, {u"em", u"i"}, true), [](std::u16string& out, View source, const auto& span) {
    out += u"_";
    out.append(span.content(source));
    out += u"_";
  });
  stripTags(text);
  // Decoding comes after stripTags, or text such as "&lt;b&gt;" would turn into a tag and be lost.
  // Nested calls skip it, since decoding twice would turn "&amp;lt;" into "<" instead of "&lt;".
  // It comes before dropEmptyBold so that a bold span holding just "&nbsp;" shrinks to a space.
  if (topLevel && text.find(u'&') != std::u16string::npos) text = decodeEntities(text);
  dropEmptyBold(text);
  collapseBlankLines(text);
  return text;
}

}  // namespace tarvela
