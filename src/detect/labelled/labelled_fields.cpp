/*
 * Finds person and company names in five steps that run in a fixed order over one text, and
 * separately lists the field values that hold no name. The steps differ in how they find a start
 * position; those for role labels and mail headers then move it forward with valueStart, and all
 * five hand it to readValue, which accepts or rejects a whole name from there. Accepted values go
 * through emit, which builds the spans and records the starts that the last two steps consult.
 * nonNameZones shares the word tests but none of the pass's state.
 */
#include "detect/labelled/labelled_fields.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "core/regex.h"
#include "core/unicode.h"
#include "core/utf.h"
#include "detect/labelled/label_patterns.h"
#include "detect/persons/name_context.h"
#include "detect/persons/words_of_text.h"
#include "detect/text_chars.h"
#include "detect/words/name_words.h"

namespace tarvela::detect {
namespace {

using labelled::Category;

// Needs `i` inside the text. A combining mark counts like a letter, so a decomposed accented
// letter does not cut a word in two.
inline bool letterOrMarkAt(std::u16string_view text, size_t i) {
  const char16_t c = text[i];
  if (c < 0x80) return isAsciiLetter(c);
  CodePoint cp = codePointAt(text, i);
  return unicode::isLetter(cp.value) || unicode::isMark(cp.value);
}

bool upperAt(std::u16string_view text, size_t i) {
  const char16_t c = text[i];
  if (c < 0x80) return isAsciiUpper(c);
  return unicode::isUpper(codePointAt(text, i).value);
}

// The code point that ends just before `i` is a letter or a mark.
bool letterOrMarkBefore(std::u16string_view text, size_t i) {
  if (i == 0) return false;
  size_t p = i - 1;
  // Steps back over both halves of a surrogate pair, so that a letter outside the basic plane is
  // tested as one code point and not as a lone low surrogate.
  if (isLowSurrogate(text[p]) && p > 0 && isHighSurrogate(text[p - 1])) --p;
  return letterOrMarkAt(text, p);
}

// Length of the word ([\p{L}\p{M}]+(?:['’-][\p{L}\p{M}]+)*) at `i`, or 0.
size_t wordLength(std::u16string_view text, size_t i) {
  size_t p = i;
  while (true) {
    const size_t runStart = p;
    while (p < text.size() && letterOrMarkAt(text, p)) p += static_cast<size_t>(codePointAt(text, p).units);
    if (p == runStart) return runStart == i ? 0 : runStart - 1 - i;  // a joiner without letters after it
    // A joiner belongs to the word only with a letter or mark right after it: "D'Angelo" is one
    // word of 8 units, while "Rossi-" gives 5 and leaves the hyphen to the caller.
    if (p + 1 < text.size() && (text[p] == u'\'' || text[p] == u'\u2019' || text[p] == u'-') &&
        letterOrMarkAt(text, p + 1)) {
      ++p;
      continue;
    }
    return p - i;
  }
}

bool isTabOrSpace(char16_t c) { return c == u' ' || c == u'\t'; }

// Half-open range of UTF-16 units in the whole text, not in the window it was read from.
struct Value {
  size_t start = 0;
  size_t end = 0;
};

// One pass over one text. The text is held as a view and the coverage test by reference, so both
// must outlive the object; the caches live as long as the pass.
class Pass {
 public:
  Pass(std::u16string_view text, const CoverageTest& covered) : text_(text), covered_(covered) {}

  // The order matters: wholeLineNames skips starts in used_ and namesBeforeVerbs skips those in
  // personStarts_, both filled by the steps before. The stable sort keeps step order between spans
  // with the same start. The result is moved out, so run is meant for a single call.
  SpanList run() {
    roleLabels();
    mailHeaders();
    courtesyTitles();
    wholeLineNames();
    namesBeforeVerbs();
    std::stable_sort(out_.begin(), out_.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    return std::move(out_);
  }

 private:
  // ----- value reading ---------------------------------------------------

  // Where a field's value starts after a role label ending at `e`.
  size_t valueStart(size_t e) {
    size_t pos = e;
    // Each round either finds a separator and returns, or steps over one word that cannot be part
    // of a name, so at most seven such words are skipped.
    for (int round = 0; round < 7; ++round) {
      std::u16string_view w = after(text_, pos, 128);
      size_t k = 0;
      while (k < w.size() && k < 8 && w[k] == u' ') ++k;
      // With "Tenant | Anna Bianchi" the label ends at 6; one space, the bar and one more space
      // give k = 3, so the value starts at 9.
      if (k < w.size() && (w[k] == u':' || w[k] == u'|' || w[k] == u'=' || w[k] == u'\t')) {
        ++k;
        for (size_t n = 0; n < 8 && k < w.size() && isTabOrSpace(w[k]); ++n) ++k;
        size_t m = k;
        if (m < w.size() && w[m] == u'\r') ++m;
        // One line break may follow the separator, for forms that print the value under its label.
        // A second break is not crossed, so a field left empty does not take text from further
        // down.
        if (m < w.size() && w[m] == u'\n') {
          ++m;
          for (size_t n = 0; n < 8 && m < w.size() && isTabOrSpace(w[m]); ++n) ++m;
          k = m;
        }
        return pos + k;
      }
      k = 0;
      while (k < w.size() && k < 8 && w[k] == u' ') ++k;
      if (k == 0) return pos;
      const size_t len = wordLength(w, k);
      if (len == 0) return pos + k;
      std::u16string_view word = w.substr(k, len);
      // A given name or a city stops the skipping even when it is also a non-name word. The given
      // name may open the value; the city must stay in front, so that readValue rejects it instead
      // of reading a name from the words behind it.
      if (!labelled::nonNameValueWord(word) || isGivenName(word) || isMajorCity(word)) return pos + k;
      pos += k + len;
    }
    // Here the position is right behind the seventh skipped word, where no new word begins, so
    // readValue finds nothing.
    return pos;
  }

  size_t skipCourtesyTitles(size_t t) const {
    while (true) {
      auto m = labelled::courtesyTitle().matchAt(text_, t);
      // A match of no length would leave `t` unchanged and loop for good, so it ends the skipping
      // like no match at all.
      if (!m || m->end == t) return t;
      size_t p = m->end;
      size_t n = 0;
      while (p < text_.size() && n < 8 && isTabOrSpace(text_[p])) ++p, ++n;
      // A title counts only when a blank follows. Otherwise the position before it is returned,
      // and the title stays part of what is read next.
      if (n == 0) return t;
      t = p;
    }
  }

  // Reads a value of `category` with at least `minimum` words at `t`.
  std::optional<Value> readValue(size_t t, Category category, size_t minimum) {
    const bool person = category == Category::Person;
    // Titles are skipped before the cache key is taken, so the returned start can lie after the
    // `t` that was passed in. Callers that need the value to begin at a given place must compare
    // v->start.
    if (person) t = skipCourtesyTitles(t);
    // Readings by category and minimum, then by the 259 characters from t.
    Readings& readings = readings_[(person ? 0 : 2) + (minimum > 1 ? 1 : 0)];
    // The reading depends on nothing beyond these 259 units: a window of 256, then up to three
    // more for the checks on what follows the value. If either length changes, the other must
    // follow, or a cached verdict could be reused for a different continuation.
    const std::u16string_view key = after(text_, t, 259);
    if (auto it = readings.find(key); it != readings.end()) {
      if (!it->second) return std::nullopt;
      return Value{t, t + *it->second};
    }
    std::optional<Value> v = readValueAfresh(t, category, minimum);
    // The limit is shared by the four maps and bounds memory on long texts; past it, values are
    // read anew each time. Lengths are stored, not positions, so a repeated passage can reuse its
    // reading anywhere in the text.
    if (readingCount_ < 2048) {
      ++readingCount_;
      readings.emplace(std::u16string(key), v ? std::optional<size_t>(v->end - t) : std::nullopt);
    }
    return v;
  }

  // Collects words from `t` until something cannot belong to a name, then tests the result as a
  // whole. Stopping shortens the value, as in "Mario Rossi nato", which ends after "Rossi";
  // returning nothing rejects it altogether.
  std::optional<Value> readValueAfresh(size_t t, Category category, size_t minimum) {
    const bool person = category == Category::Person;
    std::u16string_view w = after(text_, t, 256);
    struct Word {
      size_t start, end;
      bool link;
    };
    std::vector<Word> words;
    words.reserve(11);
    size_t nonLink = 0;
    size_t pos = 0;
    size_t legalEnd = 0;
    while (true) {
      size_t at = pos;
      if (!words.empty()) {
        size_t k = 0;
        while (pos + k < w.size() && w[pos + k] == u' ' && k < 9) ++k;
        // The count above goes up to nine so that a gap of more than eight spaces can be told from
        // an allowed one. Tabs and line breaks give k = 0 and end the value.
        if (k == 0 || k > 8) break;
        at = pos + k;
        if (category == Category::Company) {
          // Tried only once a word is held, so a legal form alone is no company. It comes before
          // the word tests because forms such as "s.r.l." are lower case and hold full stops,
          // which would end the value.
          if (auto legal = labelled::legalForm().matchAt(w, at)) {
            legalEnd = legal->end;
            break;
          }
        }
        // Stops before a second field on the same line: in "Mario Rossi Conduttore: Anna" the
        // value ends before "Conduttore".
        if (labelled::labelAhead().matchAt(after(w, at, 120), 0)) break;
      }
      const size_t len = wordLength(w, at);
      if (len == 0) break;
      if (words.size() == 10) return std::nullopt;  // a tenth word followed by more letters
      std::u16string_view word = w.substr(at, len);
      const bool link = labelled::linkWord(word);
      // Offset 3 is the letter after "al-" or "el-", so "al-Masri" counts as capitalised although
      // it begins in lower case.
      const bool capital = upperAt(w, at) || ((word.starts_with(u"al-") || word.starts_with(u"el-")) &&
                                              word.size() > 3 && upperAt(w, at + 3));
      if (!link && !capital) break;
      // A word followed by a colon, an at sign, a digit, "_" or a full stop and a letter or digit.
      size_t after = at + len;
      size_t s = after;
      while (s < w.size() && s - after < 8 && w[s] == u' ') ++s;
      // The word before a colon is the next label, so it is left out but the words before it stay:
      // "Mario Rossi Telefono: 06" gives "Mario Rossi".
      if (s < w.size() && w[s] == u':') break;
      if (after < w.size()) {
        const char16_t c = w[after];
        if (c == u'@' || isAsciiDigit(c) || c == u'_') break;
        if (c == u'.' && after + 1 < w.size() && (isAsciiDigit(w[after + 1]) || letterOrMarkAt(w, after + 1))) break;
      }
      words.push_back(Word{at, after, link});
      // A fifth word that is not a link rejects the value instead of cutting it to four, since a
      // long run of capitals is more likely a heading than a name.
      if (!link && ++nonLink > 4) return std::nullopt;
      pos = after;
    }
    // A name cannot end in a particle, so trailing ones are dropped. With a legal form the value
    // runs on to legalEnd, and the particle stands inside it.
    if (legalEnd == 0) {
      while (!words.empty() && words.back().link) words.pop_back();
    }
    if (words.empty()) return std::nullopt;
    const size_t end = legalEnd ? legalEnd : words.back().end;
    // What follows must end the value (read in the text, beyond the window too).
    if (const size_t e = t + end; e < text_.size()) {
      const char16_t c = text_[e];
      // A letter can still follow here when the window cut a word or a legal form matched only the
      // front of a longer one. Such a value is rejected, not returned as half a name.
      if (letterOrMarkAt(text_, e) || isAsciiDigit(c) || c == u'_' || c == u'@') return std::nullopt;
      if (e + 1 < text_.size()) {
        if ((c == u'\'' || c == u'\u2019' || c == u'-') && letterOrMarkAt(text_, e + 1)) return std::nullopt;
        if (c == u'.' && (letterOrMarkAt(text_, e + 1) || isAsciiDigit(text_[e + 1]))) return std::nullopt;
      }
    }
    // Link words do not count towards the minimum: "De Rossi" has two words but only one that
    // counts if "De" is a link.
    if (nonLink < minimum) return std::nullopt;
    std::u16string_view value = w.substr(0, end);
    if (labelled::unfilledValue().test(value)) return std::nullopt;
    // A value with a single counting word is weak evidence, so it must have at least two units and
    // no slash behind it, and for a person no tab, which would suggest a table cell.
    if (nonLink == 1) {
      for (const Word& word : words) {
        if (word.link) continue;
        if (word.end - word.start < 2) return std::nullopt;
      }
      if (t + end < text_.size() && (text_[t + end] == u'/' || (person && text_[t + end] == u'\t'))) return std::nullopt;
    }
    bool allNonName = true;
    for (const Word& word : words) {
      std::u16string_view text = w.substr(word.start, word.end - word.start);
      // Tested before links are passed over, so a major city in any position rejects persons and
      // companies alike.
      if (isMajorCity(text)) return std::nullopt;
      if (word.link) continue;
      const bool nonName = labelled::nonNameValueWord(text);
      if (person) {
        if (labelled::institutionValueWord(text)) return std::nullopt;
        // For a person one non-name word is enough to reject, unless it is also a given name. A
        // company may contain ordinary words and is rejected below only when all its words, links
        // aside, are of that kind.
        if (nonName && !isGivenName(text)) return std::nullopt;
      } else {
        if (isInstitutionWord(text)) return std::nullopt;
        allNonName = allNonName && nonName;
      }
    }
    if (!person && allNonName) return std::nullopt;
    return Value{t, t + end};
  }

  void emit(const Value& v, Category category) {
    const bool person = category == Category::Person;
    if (v.end <= v.start) return;
    if (person && labelled::onlyCourtesyTitle(text_.substr(v.start, v.end - v.start))) return;
    // Starts are recorded before the coverage test, so a name that already has a span still keeps
    // later steps from reading it again.
    used_.insert(v.start);
    if (person) personStarts_.insert(v.start);
    if (covered_ && covered_(v.start, v.end)) return;
    // Two steps can reach the same value, for example a title inside a mail header. The flag in
    // the key keeps a person and a company over the same range apart.
    if (!emitted_.emplace(v.start, v.end, person).second) return;
    out_.push_back(makeSpan(person ? "PERSONA" : "SOCIETA", text_, v.start, v.end));
  }

  // ----- 1. role labels --------------------------------------------------

  void roleLabels() {
    struct Field {
      bool separator = false;
      Category category = Category::Person;
      size_t valueStart = 0;
    } previous;
    static const Regex separatorEnd("[:|=\\t][ \\t]*(?:\\r?\\n[ \\t]*)?$");
    size_t pos = 0;
    while (pos < text_.size()) {
      auto m = labelled::nextRoleLabel(text_, pos, labelCandidates_);
      if (!m) break;
      pos = m->end;
      const Category category = labelled::labelCategory(text_.substr(m->start, m->end - m->start), categories_);
      // Skips a label of the same category lying between the previous label and its value, which
      // valueStart has already stepped over. Without a separator there, the later label may be the
      // real one and is read.
      if (previous.separator && previous.category == category && m->start < previous.valueStart) continue;
      if (m->end >= text_.size()) continue;
      const char16_t next = text_[m->end];
      if (next != u' ' && next != u'\t' && next != u':' && next != u'|' && next != u'=') continue;
      // Only the part of the line before the label matters, so the prefix is cut after its last
      // line break; at most 160 units are looked at.
      std::u16string_view prefix = before(text_, m->start, 160);
      size_t lineBreak = prefix.find_last_of(u"\r\n");
      if (lineBreak != std::u16string_view::npos) prefix.remove_prefix(lineBreak + 1);
      if (!prefix.empty() && labelled::headerField().test(prefix)) continue;

      const size_t vs = valueStart(m->end);
      // One word is enough here, unlike in the mail, title and verb steps, because the label
      // itself tells what the value is.
      if (auto v = readValue(vs, category, 1)) emit(*v, category);
      // A compound label holds further role labels, as in "Cognome e nome:". Going on from the
      // value start keeps its second half from being read as a field of its own.
      if (labelled::compoundLabel().test(text_.substr(m->start, vs - m->start))) {
        pos = std::max(pos, vs);
        continue;
      }
      previous = Field{separatorEnd.test(text_.substr(m->end, vs - m->end)), category, vs};
    }
  }

  // ----- 2. mail headers -------------------------------------------------

  void mailHeaders() {
    // Works backwards from each colon, which is cheaper than trying the header pattern everywhere.
    // For "Da : Mario Rossi" the colon is at 3, r becomes 2 and s becomes 0; the match must then
    // end at 4, just past that same colon.
    for (size_t colon = text_.find(u':'); colon != std::u16string_view::npos; colon = text_.find(u':', colon + 1)) {
      size_t r = colon;
      while (r > 0 && colon - r < 8 && isTabOrSpace(text_[r - 1])) --r;
      size_t s = r;
      while (s > 0 && r - s < 4 && isAsciiLetter(text_[s - 1])) --s;
      if (s == r) continue;
      auto m = labelled::mailHeader().matchAt(text_, s);
      if (!m || m->end != colon + 1) continue;
      const size_t vs = valueStart(m->end);
      if (auto v = readValue(vs, Category::Person, 2)) emit(*v, Category::Person);
    }
  }

  // ----- 3. courtesy titles ----------------------------------------------

  void courtesyTitles() {
    size_t i = 0;
    while (i < text_.size()) {
      if (!isAsciiLetter(text_[i])) {
        ++i;
        continue;
      }
      // Inside a word, for example after an accented letter, no title can begin, so the rest of
      // the ASCII run is passed over.
      if (letterOrMarkBefore(text_, i)) {
        while (i < text_.size() && isAsciiLetter(text_[i])) ++i;
        continue;
      }
      size_t e = i;
      while (e < text_.size() && isAsciiLetter(text_[e]) && e - i < 5) ++e;
      // At most five letters are tested. If the word is longer, the next round starts at `e` with
      // a letter before it and skips the remainder.
      if (!labelled::mayStartCourtesyTitle(text_.substr(i, e - i))) {
        i = e;
        continue;
      }
      auto m = labelled::courtesyTitle().matchAt(text_, i);
      if (!m) {
        i = e;
        continue;
      }
      size_t p = m->end, n = 0;
      while (p < text_.size() && n < 8 && isTabOrSpace(text_[p])) ++p, ++n;
      if (n == 0) {
        i = std::max(e, m->end);
        continue;
      }
      const size_t t = skipCourtesyTitles(p);
      if (auto v = readValue(t, Category::Person, 2)) emit(*v, Category::Person);
      // Goes on from the value start, not its end, so titles further along are still found. `t`
      // lies beyond the title just matched, so the loop advances.
      i = t;
    }
  }

  // ----- 4. whole-line names ---------------------------------------------

  struct Line {
    uint32_t start, end;  // trimmed
  };

  void wholeLineNames() {
    if (text_.size() >= UINT32_MAX) return;  // line offsets are kept in 32 bits
    std::vector<Line> lines;
    bool anyMarker = false;
    size_t i = 0;
    while (i <= text_.size()) {
      size_t e = i;
      while (e < text_.size() && text_[e] != u'\n' && text_[e] != u'\r') ++e;
      size_t s = i, t = e;
      while (s < t && isSpaceChar(text_[s])) ++s;
      while (t > s && isSpaceChar(text_[t - 1])) --t;
      // Blank lines are not stored, nor is the empty line between "\r" and "\n", so k - 1 and k +
      // 1 below mean the nearest lines with text.
      if (t > s) {
        lines.push_back(Line{static_cast<uint32_t>(s), static_cast<uint32_t>(t)});
        // Closing lines, CV headings and contact labels all begin with one of these letters.
        const char16_t first = static_cast<char16_t>(text_[s] | 0x20);
        if (!anyMarker && text_[s] < 0x80 && std::u16string_view(u"bcdefikmprsty").find(first) != std::u16string_view::npos) {
          std::u16string_view line = text_.substr(s, t - s);
          anyMarker = labelled::closingLine().test(line) || labelled::recordHeading().test(line) ||
                      labelled::contactLabel().test(line);
        }
      }
      if (e >= text_.size()) break;
      i = e + 1;
    }
    // Without a marker no line from the seventh on can qualify, so the loop may stop early. The
    // look-ahead still uses all the lines.
    const size_t limit = anyMarker ? lines.size() : std::min<size_t>(lines.size(), 9);
    auto lineText = [&](size_t k) { return text_.substr(lines[k].start, lines[k].end - lines[k].start); };
    auto heading = [&](size_t k) { return labelled::recordHeading().test(lineText(k)); };
    for (size_t k = 0; k < limit; ++k) {
      const Line& line = lines[k];
      if (line.end - line.start > 256 || used_.count(line.start)) continue;
      // Distances run from line start to line start. They keep a heading separated by a large gap
      // from vouching for this line.
      const bool previousNear = k > 0 && line.start - lines[k - 1].start <= 320;
      const bool nextNear = k + 1 < lines.size() && lines[k + 1].start - line.start <= 320;
      const bool afterClosing =
          previousNear && (labelled::closingLine().test(lineText(k - 1)) || heading(k - 1));
      const bool beforeHeading =
          nextNear && (heading(k + 1) || labelled::contactLabel().test(lineText(k + 1)));
      if (!afterClosing && !beforeHeading && k >= 6) continue;
      bool company = false;
      if (k < 6) {
        // A heading next to the line or within the three lines after it rules out a company: a CV
        // also has an address under the name, but the name is a person's.
        bool headingNear = k > 0 && line.start - lines[k - 1].start <= 240 && heading(k - 1);
        bool business = false;
        for (size_t n = k + 1; n < lines.size() && n <= k + 3 && lines[n].start - line.start <= 240; ++n) {
          headingNear = headingNear || heading(n);
          std::u16string_view next = lineText(n);
          if (labelled::businessLine().test(next)) business = true;
          if (auto m = labelled::addressLine().matchAt(next, 0); m && m->end - m->start <= 200) business = true;
        }
        company = !headingNear && business;
      }
      const Category category = company ? Category::Company : Category::Person;
      auto v = readValue(line.start, category, company ? 1 : 2);
      // The value must fill the whole trimmed line. A line with a courtesy title fails here,
      // because reading starts after the title; courtesyTitles deals with it.
      if (v && v->start == line.start && v->end == line.end) emit(*v, category);
    }
  }

  // ----- 5. names before verbs -------------------------------------------

  void namesBeforeVerbs() {
    static const Regex verbAnywhere(labelled::verbAfterNameBody(), Regex::kIgnoreCase);
    static const Regex verbHere(u"^" + labelled::verbAfterNameBody(), Regex::kIgnoreCase);
    static const Regex nameBefore(
        "(?:(?<![\\p{L}\\p{M}])\\p{Lu}[\\p{L}\\p{M}'’-]*|(?<![\\p{L}\\p{M}])(?:de|di|del|della|van|von|der|bin))"
        "[ \\t]{1,8}$",
        Regex::kIgnoreCase);
    verbAnywhere.forEach(text_, [&](const Regex::Match& verb) {
      // Walks back over letters, blanks and joiners, at most about 256 units, to the earliest
      // place where the name before this verb could start.
      size_t from = verb.start;
      while (from > 0 && verb.start - from < 256) {
        const char16_t c = text_[from - 1];
        if (isTabOrSpace(c) || c == u'\'' || c == u'\u2019' || c == u'-' || letterOrMarkBefore(text_, from)) {
          from -= (isLowSurrogate(c) && from >= 2 && isHighSurrogate(text_[from - 2])) ? 2 : 1;
          continue;
        }
        break;
      }
      // Starts are tried from left to right, so the longest name comes first. In "Mario Rossi
      // dichiara" the value is read from "Mario"; at "Rossi" the word before it shows an inner
      // start, which is skipped.
      for (size_t p = from; p < verb.start; ++p) {
        if (!upperAt(text_, p)) continue;
        if (p > 0) {
          const char16_t b = text_[p - 1];
          if (letterOrMarkBefore(text_, p) || isAsciiDigit(b) || b == u'@' || b == u'.' || b == u'\'' ||
              b == u'\u2019' || b == u'-') {
            continue;
          }
        }
        // Sized only when a candidate turns up, so most texts need no flags. A start is marked
        // before it is read because the outcome depends on the text alone and would be the same
        // for another verb.
        if (tried_.empty()) tried_.resize(text_.size());
        if (tried_[p] || personStarts_.count(p)) continue;
        tried_[p] = true;
        // A capitalised word or a particle, then 1 to 8 spaces or tabs, before it: the
        // word is inside a name read from an earlier start.
        size_t q = p;
        while (q > 0 && p - q < 9 && isTabOrSpace(text_[q - 1])) --q;
        const bool wordEnds = q > 0 && (letterOrMarkBefore(text_, q) || text_[q - 1] == u'\'' ||
                                        text_[q - 1] == u'\u2019' || text_[q - 1] == u'-');
        if (q < p && p - q <= 8 && wordEnds && nameBefore.test(before(text_, p, 80))) {
          continue;
        }
        auto v = readValue(p, Category::Person, 2);
        // The verb found first only gave a region to search. The name counts only if a verb
        // pattern begins exactly where the value ends.
        if (v && verbHere.test(after(text_, v->end, 80))) emit(*v, Category::Person);
      }
      return true;
    });
  }

  std::u16string_view text_;
  const CoverageTest& covered_;
  SpanList out_;
  std::set<std::tuple<size_t, size_t, bool>> emitted_;
  std::unordered_set<size_t> used_, personStarts_;
  std::vector<bool> tried_;  // capitalised words already tried before a verb
  // Lets the map be searched with a view, without building a string for each lookup. The standard
  // guarantees that a string and a view of equal content hash alike.
  struct ViewHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view v) const noexcept { return std::hash<std::u16string_view>{}(v); }
  };
  using Readings = std::unordered_map<std::u16string, std::optional<size_t>, ViewHash, std::equal_to<>>;
  Readings readings_[4];  // persons of 1 and 2 words, companies
  size_t readingCount_ = 0;
  labelled::CategoryCache categories_;
  labelled::CandidateCache labelCandidates_;
};

}  // namespace

SpanList labelledFieldPass(std::u16string_view text, const CoverageTest& covered) { return Pass(text, covered).run(); }

// Cuts the text into pieces at line breaks, ";", "|" and tabs and judges each alone. The value is
// what follows the first colon, or the whole piece without one. Pieces are taken from left to
// right, so the zones come out in order and do not overlap.
std::vector<NonNameZone> nonNameZones(std::u16string_view text) {
  static const Regex personaGiuridica("^(?:persona[ \\t]+giuridica|corporate[ \\t]+entity)$", Regex::kIgnoreCase);
  std::vector<NonNameZone> zones;
  size_t i = 0;
  while (i <= text.size()) {
    size_t e = i;
    while (e < text.size() && !isLineBreak(text[e]) && text[e] != u';' && text[e] != u'|' && text[e] != u'\t') ++e;
    size_t s = i, t = e;
    while (s < t && isSpaceChar(text[s])) ++s;
    while (t > s && isSpaceChar(text[t - 1])) --t;
    if (t > s && t - s <= 256) {
      std::u16string_view piece = text.substr(s, t - s);
      const size_t colon = piece.find(u':');
      // For "Oggetto: Contratto Quadro" the colon is at 7, so vs moves from 8 to 9 and ve is 25:
      // the zone covers the value and not the label.
      size_t vs = colon == std::u16string_view::npos ? 0 : colon + 1;
      size_t ve = piece.size();
      while (vs < ve && isSpaceChar(piece[vs])) ++vs;
      std::u16string_view valuePart = piece.substr(vs, ve - vs);
      if (!valuePart.empty()) {
        bool zone = labelled::unfilledValue().test(valuePart);
        if (!zone) {
          // allNonName starts true and stays so when the value has no words at all, so a header
          // field holding only digits, such as a date after "Data:", becomes a zone as well.
          bool allNonName = true, anyGiven = false;
          size_t count = 0;
          for (size_t p = 0; p < valuePart.size();) {
            const size_t len = wordLength(valuePart, p);
            if (len == 0) {
              p += static_cast<size_t>(codePointAt(valuePart, p).units);
              continue;
            }
            std::u16string_view word = valuePart.substr(p, len);
            ++count;
            if (!labelled::nonNameValueWord(word) && !labelled::linkWord(word)) allNonName = false;
            if (isGivenName(word)) anyGiven = true;
            p += len;
          }
          if (allNonName) {
            const bool punctuation =
                piece.find_first_of(u".!?0123456789") != std::u16string_view::npos;
            // Ordinary words alone are not enough. There must be a header label, or a bare piece
            // of two or more words without given name, digit or sentence mark, as in a heading, or
            // the fixed phrase for a legal entity.
            zone = labelled::headerField().test(piece) ||
                   (colon == std::u16string_view::npos && count >= 2 && !anyGiven && !punctuation) ||
                   personaGiuridica.test(valuePart);
          }
        }
        if (zone) zones.push_back(NonNameZone{s + vs, s + ve});
      }
    }
    if (e >= text.size()) break;
    i = e + 1;
  }
  return zones;
}

}  // namespace tarvela::detect
