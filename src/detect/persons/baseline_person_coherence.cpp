/*
 * Finds further mentions of people already recognised. The surname parts of each PERSONA span
 * become keys, each key is expanded into up to three casings, and one automaton pass over the text
 * reports the places where a casing stands free of adjoining letters. The automaton must receive
 * its keys first, then be built, then scan. Only the new matches are returned; they can coincide
 * with the input spans or overlap one another, and they come in order of their ends.
 */
#include "detect/persons/baseline_person_coherence.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/unicode.h"
#include "core/utf.h"
#include "detect/persons/baseline_words.h"
#include "detect/text_chars.h"

namespace tarvela::detect {

namespace {

bool isLetterCodePoint(char32_t cp) {
  if (cp < 0x80) return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
  return unicode::isLetter(cp);
}

bool letterEndsAt(std::u16string_view text, size_t pos) {
  if (pos == 0) return false;
  size_t i = pos - 1;
  // Steps back over a whole surrogate pair, so a letter outside the basic plane is not read as a
  // lone half.
  if (isLowSurrogate(text[i]) && i > 0 && isHighSurrogate(text[i - 1])) --i;
  return isLetterCodePoint(codePointAt(text, i).value);
}

bool letterStartsAt(std::u16string_view text, size_t pos) {
  return pos < text.size() && isLetterCodePoint(codePointAt(text, pos).value);
}

// Each word with its first character as written and the rest in lower case.
std::u16string firstCharactersKept(std::u16string_view key) {
  std::u16string out;
  for (std::u16string_view w : whitespaceWords(key)) {
    if (!out.empty()) out += u' ';
    // The first character may take two code units. "DE LUCA" becomes "De Luca", while a lower-case
    // initial stays lower case.
    const size_t first = static_cast<size_t>(codePointAt(w, 0).units);
    out += w.substr(0, first);
    out += unicode::toLower(w.substr(first));
  }
  return out;
}

// An Aho–Corasick automaton over UTF-16 code units: every occurrence of every
// key in one left-to-right pass, however long the keys.
class KeyAutomaton {
 public:
  // The root's edges sit in a table with one slot per UTF-16 unit, because the scan returns to the
  // root constantly; deeper edges go to the hash map. A trie has at most one node per key unit
  // plus the root, so the total length bounds the reservation.
  explicit KeyAutomaton(size_t totalKeyLength) : rootNext_(0x10000, kNone) {
    nodes_.reserve(totalKeyLength + 1);
    next_.reserve(totalKeyLength);
    nodes_.emplace_back();
  }

  void add(std::u16string_view key) {
    uint32_t node = kRoot;
    for (char16_t c : key) {
      uint32_t next = edge(node, c);
      if (next == kNone) {
        next = static_cast<uint32_t>(nodes_.size());
        Node child;
        child.depth = nodes_[node].depth + 1;
        child.unit = c;
        // The new child goes to the front of its parent's sibling list, which build() walks
        // because the edge map cannot list a node's children.
        child.nextSibling = nodes_[node].firstChild;
        nodes_.push_back(child);
        nodes_[node].firstChild = next;
        if (node == kRoot) {
          rootNext_[c] = next;
        } else {
          next_.emplace(edgeKey(node, c), next);
        }
      }
      node = next;
    }
    // Keys must not be empty, or the root would become terminal and the scan would report empty
    // matches. addKeys gives no key shorter than three units.
    nodes_[node].terminal = true;
  }

  // Failure and output links, breadth first.
  void build() {
    std::vector<uint32_t> queue;
    queue.reserve(nodes_.size());
    // The root's children keep their default failure link to the root. Computing it like the
    // others would find the child itself and make it its own failure.
    for (uint32_t child = nodes_[kRoot].firstChild; child != kNone; child = nodes_[child].nextSibling) {
      queue.push_back(child);
    }
    for (size_t head = 0; head < queue.size(); ++head) {
      const uint32_t node = queue[head];
      const uint32_t fail = nodes_[node].fail;
      // Failure links lead to shallower nodes, which breadth-first order has already finished.
      // With the keys "De Rossi" and "Rossi", the end of the first links to the end of the second,
      // so both are reported at the same position.
      nodes_[node].output = nodes_[fail].terminal ? fail : nodes_[fail].output;
      for (uint32_t child = nodes_[node].firstChild; child != kNone; child = nodes_[child].nextSibling) {
        const char16_t c = nodes_[child].unit;
        uint32_t f = fail;
        while (f != kRoot && edge(f, c) == kNone) f = nodes_[f].fail;
        const uint32_t target = edge(f, c);
        nodes_[child].fail = target != kNone ? target : kRoot;
        queue.push_back(child);
      }
    }
  }

  // Calls found(start, end, node) for every key occurrence in text.
  template <class Found>
  void scan(std::u16string_view text, Found found) const {
    uint32_t state = kRoot;
    for (size_t q = 0; q < text.size(); ++q) {
      const char16_t c = text[q];
      while (state != kRoot && edge(state, c) == kNone) state = nodes_[state].fail;
      const uint32_t next = edge(state, c);
      state = next == kNone ? kRoot : next;
      // Follows the output links from the longest key ending here to the shortest. The depth of a
      // node is its key's length, so "Rossi" ending at q = 9 gives [5, 10).
      for (uint32_t k = nodes_[state].terminal ? state : nodes_[state].output; k != kNone; k = nodes_[k].output) {
        found(q + 1 - nodes_[k].depth, q + 1, k);
      }
    }
  }

  size_t nodeCount() const { return nodes_.size(); }

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  static constexpr uint32_t kRoot = 0;
  struct Node {
    uint32_t fail = 0;
    uint32_t output = kNone;  // the nearest proper suffix that ends a key
    uint32_t depth = 0;
    uint32_t firstChild = kNone;
    uint32_t nextSibling = kNone;
    char16_t unit = 0;
    bool terminal = false;
  };
  // The unit fills the low 16 bits and the node the bits above, so distinct pairs never share a
  // key.
  static uint64_t edgeKey(uint32_t node, char16_t c) { return (static_cast<uint64_t>(node) << 16) | c; }
  uint32_t edge(uint32_t node, char16_t c) const {
    if (node == kRoot) return rootNext_[c];
    auto it = next_.find(edgeKey(node, c));
    return it == next_.end() ? kNone : it->second;
  }

  std::vector<Node> nodes_;
  std::vector<uint32_t> rootNext_;
  std::unordered_map<uint64_t, uint32_t> next_;
};

// Keys longer than this are not looked for (no surname is that long, and it
// keeps the automaton small however long a word the text holds).
constexpr size_t kMaxKeyLength = 256;

// The keys of one name (see the header comment).
void addKeys(std::u16string_view value, BaselineWords& words, std::unordered_set<std::u16string>& keys) {
  const std::vector<std::u16string_view> all = whitespaceWords(value);
  std::vector<std::u16string_view> collected;
  for (std::u16string_view w : all) {
    // Leading given names are skipped, and one after the surname ends it: "Mario Rossi" and "Rossi
    // Mario" both give "Rossi". A given name directly after a particle is kept as part of the
    // surname.
    if (words.givenName(w) && !words.inCapitals(w)) {
      if (collected.empty()) continue;
      if (!words.particle(collected.back())) break;
    }
    collected.push_back(w);
  }
  // When every word counts as a given name, the last one stands in for the surname; a lone given
  // name yields no key.
  if (collected.empty() && all.size() >= 2) collected.push_back(all.back());
  std::u16string joined;
  for (std::u16string_view w : collected) {
    if (!joined.empty()) joined += u' ';
    joined += w;
  }
  if (joined.size() >= 3 && joined.size() <= kMaxKeyLength && !words.ordinaryText(joined)) keys.insert(joined);
  // A compound surname also gives its last word: "Rossi Bianchi" adds "Bianchi". After a particle
  // it does not, so "De Luca" is sought only whole.
  if (collected.size() >= 2 && !words.particle(collected[collected.size() - 2]) && collected.back().size() >= 4 &&
      collected.back().size() <= kMaxKeyLength && !words.ordinary(collected.back())) {
    keys.emplace(collected.back());
  }
}

}  // namespace

SpanList baselinePersonCoherence(std::u16string_view text, const SpanList& spans, BaselineWords& words) {
  std::unordered_set<std::u16string> keys;
  for (const Span& s : spans) {
    if (s.type == "PERSONA" && s.end <= text.size()) addKeys(text.substr(s.start, s.end - s.start), words, keys);
  }
  SpanList found;
  if (keys.empty()) return found;
  // A set, because casings often coincide: "Rossi" already has its first character kept, so it
  // yields two writings instead of three.
  std::unordered_set<std::u16string> writings;
  for (const std::u16string& key : keys) {
    writings.insert(key);
    writings.insert(unicode::toUpper(key));
    writings.insert(firstCharactersKept(key));
  }
  size_t totalLength = 0;
  for (const std::u16string& w : writings) totalLength += w.size();
  KeyAutomaton automaton(totalLength);
  for (const std::u16string& w : writings) automaton.add(w);
  automaton.build();
  // Each writing is matched on its own, left to right without overlaps.
  std::vector<size_t> lastEnd(automaton.nodeCount(), 0);
  automaton.scan(text, [&](size_t start, size_t end, uint32_t node) {
    // Letters on either side reject the match, so "Rossi" is not found inside "Rossini", but
    // digits and punctuation do not. lastEnd moves only on an accepted match, so a rejected one
    // cannot hide a later overlapping occurrence.
    if (start < lastEnd[node] || letterEndsAt(text, start) || letterStartsAt(text, end)) return;
    lastEnd[node] = end;
    found.push_back(makeSpan("PERSONA", text, start, end, kSourceCoherence));
  });
  return found;
}

}  // namespace tarvela::detect
