/*
 * Puts real values back in place of placeholders, either by replaying recorded positions or by
 * substituting matches of the tolerant pattern. restore looks for records with the text's length
 * and digest: one distinct match is replayed by restoreExactly, and with no match restoreWithMap
 * may run on the entries that the candidate documents share. Doubtful cases come back with nothing
 * replaced and uncertainVersion set. restoreReply first reduces the map to values that occurrences
 * recorded, then calls restore. With an empty map, restoreWithMap serves as a scanner that lists
 * placeholder-like texts and changes none.
 */
#include "mask/restore.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "core/failure.h"
#include "core/regex.h"
#include "core/sha256.h"
#include "mask/documents.h"
#include "mask/placeholder.h"

namespace tarvela::mask {
namespace {

Failure tooLong() { return Failure::restoredTextTooLong(); }

void checkLength(int64_t length) {
  if (length > static_cast<int64_t>(kMaxRestoredLength)) throw tooLong();
}

// Distinct texts in order of first appearance.
class OrderedSet {
 public:
  // Keeps a reference to the caller's vector, which must outlive this object. Texts already in
  // that vector are not known as seen.
  explicit OrderedSet(std::vector<std::u16string>& out) : out_(out) {}
  void add(std::u16string_view text) {
    if (seen_.emplace(text).second) out_.emplace_back(text);
  }

 private:
  std::vector<std::u16string>& out_;
  std::unordered_set<std::u16string> seen_;
};

RestoreResult uncertainResult(std::u16string_view text) {
  // The empty map leaves the text unchanged and lists each placeholder-like text as unknown.
  RestoreResult r = restoreWithMap(text, MapEntries{});
  r.uncertainVersion = true;
  return r;
}

// Exact restoration from one record; nullopt when the record does not fit
// the text or the map (then the version counts as uncertain).
std::optional<RestoreResult> restoreExactly(std::u16string_view text, const VersionRecord& record,
                                            const MapEntries& entries) {
  // Signed, because a value shorter than its placeholder lowers the total.
  int64_t projected = static_cast<int64_t>(text.size());
  for (const Occurrence& o : record.occurrences) {
    projected += static_cast<int64_t>(o.value.size()) - static_cast<int64_t>(o.placeholder.size());
    checkLength(projected);
  }
  // The whole record is checked before any output is built. Starting at 0 rejects negative
  // positions, and moving previousEnd forward rejects occurrences that overlap or are out of
  // order; the replay below relies on both.
  int64_t previousEnd = 0;
  for (const Occurrence& o : record.occurrences) {
    // Must come before the substr below, which throws when the start lies beyond the end of the
    // text.
    if (o.start < previousEnd || o.start > static_cast<int64_t>(text.size())) return std::nullopt;
    const auto start = static_cast<size_t>(o.start);
    // substr shortens at the end of the text, so a placeholder that is cut off there compares as
    // different.
    if (text.substr(start, o.placeholder.size()) != o.placeholder) return std::nullopt;
    const MapEntry* entry = entries.find(o.placeholder);
    if (!entry || !entry->hasForm(o.value)) return std::nullopt;
    previousEnd = o.start + static_cast<int64_t>(o.placeholder.size());
  }

  std::u16string out;
  out.reserve(static_cast<size_t>(std::max<int64_t>(projected, 0)));
  std::vector<TextRange> originals;
  std::unordered_set<size_t> literalStarts;
  static const std::vector<Literal> kNoLiterals;
  const std::vector<Literal>& literals = record.literals ? *record.literals : kNoLiterals;
  size_t nextLiteral = 0;
  // Copies text[from, to) and notes the literals lying wholly inside it that
  // still read as recorded.
  auto copyStretch = [&](size_t from, size_t to) {
    // Literals are expected in ascending order of start: nextLiteral moves only forward and is
    // shared by all the stretches. A literal that starts before `from` lies in a replaced
    // placeholder and is passed over.
    while (nextLiteral < literals.size() && literals[nextLiteral].start < static_cast<int64_t>(to)) {
      const Literal& l = literals[nextLiteral++];
      if (l.start < static_cast<int64_t>(from)) continue;
      const auto start = static_cast<size_t>(l.start);
      if (start + l.value.size() <= to && text.substr(start, l.value.size()) == l.value) {
        // Translates the position from the input to the output, so it must be computed before the
        // stretch is appended. In "[CF_1] e [X_2]" with a value of 16 units for the first, the
        // stretch starts at 6 and the literal at 9, so it lands at 16 + 3 = 19.
        const size_t at = out.size() + (start - from);
        originals.push_back({at, at + l.value.size()});
        literalStarts.insert(at);
      }
    }
    out.append(text.substr(from, to - from));
  };
  size_t pos = 0;
  for (const Occurrence& o : record.occurrences) {
    const auto start = static_cast<size_t>(o.start);
    copyStretch(pos, start);
    out += o.value;
    pos = start + o.placeholder.size();
  }
  // The text after the last occurrence, or the whole text when the record has none.
  copyStretch(pos, text.size());

  // Scans the finished text without replacing anything, so a restored value that itself looks like
  // a placeholder is not substituted again. Since the scan changes nothing, its spans are
  // positions in `out` and can be compared with literalStarts.
  RestoreResult scan = restoreWithMap(out, MapEntries{});
  RestoreResult result;
  result.restored = record.occurrences.size();
  result.unknown = std::move(scan.unknown);
  result.altered = std::move(scan.altered);
  // A placeholder-like text that starts where no recorded literal was copied is unexplained by the
  // record.
  result.incompleteMetadata =
      std::any_of(scan.unknownSpans.begin(), scan.unknownSpans.end(),
                  [&](const TextRange& r) { return !literalStarts.contains(r.start); });
  result.unknownSpans = std::move(scan.unknownSpans);
  result.originalPlaceholders = std::move(originals);
  result.text = std::move(out);
  return result;
}

// True when some unknown text stands for a Placeholder of `placeholders`.
bool unknownNames(const RestoreResult& r, const std::function<bool(const std::u16string&)>& isKnown) {
  // Unknown texts are compared in canonical form, so "{Persona-2}" counts as "[PERSONA_2]". A text
  // whose name is not an alias, such as "[Nota 3]", never counts.
  return std::any_of(r.unknown.begin(), r.unknown.end(), [&](const std::u16string& u) {
    const auto canonical = canonicalPlaceholder(u);
    return canonical && isKnown(*canonical);
  });
}

}  // namespace

RestoreResult restoreWithMap(std::u16string_view text, const MapEntries& entries) {
  checkLength(static_cast<int64_t>(text.size()));
  int64_t projected = static_cast<int64_t>(text.size());
  // With no entries nothing is replaced and the length stays as it is, so the extra scan is
  // skipped.
  if (!entries.empty()) {
    // The result's length is known before anything is built, so an
    // oversized result is refused without being made.
    forEachPlaceholderLike(text, [&](const PlaceholderLike& like) {
      if (const MapEntry* e = like.known() ? entries.find(like.canonical) : nullptr) {
        projected += static_cast<int64_t>(e->value.size()) - static_cast<int64_t>(like.end - like.start);
        checkLength(projected);
      }
      return true;
    });
  }
  RestoreResult result;
  result.text.reserve(static_cast<size_t>(projected));
  OrderedSet unknown(result.unknown);
  OrderedSet altered(result.altered);
  size_t pos = 0;
  forEachPlaceholderLike(text, [&](const PlaceholderLike& like) {
    result.text.append(text.substr(pos, like.start - pos));
    pos = like.end;
    const std::u16string_view matched = text.substr(like.start, like.end - like.start);
    const MapEntry* entry = nullptr;
    if (like.known()) {
      // Records any spelling that differs from the canonical one, whether or not the map has an
      // entry; the same text can therefore appear in both altered and unknown.
      if (matched != like.canonical) altered.add(matched);
      entry = entries.find(like.canonical);
    }
    if (entry) {
      result.text += entry->value;
      ++result.restored;
    } else {
      unknown.add(matched);
      // Must run before the matched text is appended, because the current size of the result is
      // where the span starts. Spans refer to the result, not to the input.
      result.unknownSpans.push_back({result.text.size(), result.text.size() + matched.size()});
      result.text += matched;
    }
    return true;
  });
  result.text.append(text.substr(pos));
  return result;
}

RestoreResult restore(std::u16string_view text, const SessionMap& map, const std::optional<std::string>& scope) {
  checkLength(static_cast<int64_t>(text.size()));
  std::vector<const VersionRecord*> candidates = allRecords(map);
  if (scope) {
    // With a scope, records of other documents take no part in any later step.
    std::erase_if(candidates, [&](const VersionRecord* r) { return sourceOrDigest(*r) != *scope; });
  }
  if (!candidates.empty()) {
    const std::string digest = sha256Hex(text);
    std::vector<const VersionRecord*> selected;
    for (const VersionRecord* r : candidates) {
      // The length is compared first because it is cheaper than the digest comparison.
      if (r->length != static_cast<int64_t>(text.size()) || r->digest != digest) continue;
      // Records with the same content count once; otherwise a version recorded twice would look
      // like two competing versions.
      const bool counted = std::any_of(selected.begin(), selected.end(),
                                       [&](const VersionRecord* s) { return sameContent(*s, *r); });
      if (!counted) selected.push_back(r);
    }
    if (selected.size() == 1) {
      // If the one matching record does not fit, the result is uncertain; pattern restoration is
      // not tried in its place.
      auto exact = restoreExactly(text, *selected.front(), map.entries);
      return exact ? std::move(*exact) : uncertainResult(text);
    }
    if (selected.size() > 1) return uncertainResult(text);
  }
  // A text that is not recorded exactly is restored by pattern only when no
  // candidate's source held placeholder-like text of its own and every
  // candidate recorded its literals.
  const bool literalsUnsafe = std::any_of(candidates.begin(), candidates.end(), [](const VersionRecord* r) {
    return !r->literals || !r->literals->empty();
  });
  if (candidates.empty() || literalsUnsafe) return uncertainResult(text);

  // Only the Placeholders that every candidate document uses.
  std::unordered_map<std::string, std::unordered_set<std::u16string>> used;
  std::unordered_set<std::u16string> anyUsed;
  for (const VersionRecord* r : candidates) {
    // Versions of one document pool their placeholders, and the intersection is taken between
    // documents. If two versions of A use [CF_1] and [CF_2] and document B uses [CF_1], only
    // [CF_1] is shared.
    auto& set = used[sourceOrDigest(*r)];
    for (const Occurrence& o : r->occurrences) {
      set.insert(o.placeholder);
      anyUsed.insert(o.placeholder);
    }
  }
  MapEntries shared;
  for (const auto& item : map.entries) {
    const std::u16string& key = item.first;
    // There is at least one candidate here, so `used` has a group and all_of cannot be true for
    // want of anything to test.
    const bool everywhere =
        std::all_of(used.begin(), used.end(), [&](const auto& group) { return group.second.contains(key); });
    if (everywhere) shared.set(key, item.second);
  }
  RestoreResult result = restoreWithMap(text, shared);
  // A text left in place that names an entry of the full map, or a placeholder used by some
  // candidate, could have had a value that was withheld from `shared`. That makes the version
  // uncertain.
  result.uncertainVersion = unknownNames(
      result, [&](const std::u16string& p) { return map.entries.contains(p) || anyUsed.contains(p); });
  return result;
}

RestoreResult restoreReply(std::u16string_view text, const SessionMap& map) {
  const std::vector<MapDocument> documents = documentsOf(map);
  // A reply is restored only when the map holds exactly one document and it is not marked legacy.
  // Otherwise an empty map is used and nothing is replaced.
  if (documents.size() != 1 || documents.front().legacy) {
    RestoreResult r = restore(text, SessionMap{});
    r.uncertainVersion = true;
    return r;
  }
  // Entries rebuilt from what was released: only values that some recorded
  // occurrence actually replaced.
  SessionMap released;
  // restore takes its records from the map it is given, so the reduced map carries the originals
  // along with the rebuilt entries.
  released.originals = map.originals;
  released.currentOriginal = map.currentOriginal;
  std::vector<std::u16string> order;
  std::unordered_map<std::u16string, MapEntry> rebuilt;
  for (const VersionRecord* r : allRecords(map)) {
    for (const Occurrence& o : r->occurrences) {
      const MapEntry* entry = map.entries.find(o.placeholder);
      // An occurrence that the full map does not confirm, by placeholder and by value, contributes
      // nothing.
      if (!entry || !entry->hasForm(o.value)) continue;
      auto [it, added] = rebuilt.try_emplace(o.placeholder);
      // The first recorded value becomes the one that pattern restoration writes; later different
      // ones are added as variants. "Mario Rossi" followed by "ROSSI" for one placeholder gives
      // the value "Mario Rossi" and both as variants.
      if (added) {
        it->second.type = entry->type;
        it->second.value = o.value;
        order.push_back(o.placeholder);
      }
      auto& variants = it->second.variants;
      if (std::find(variants.begin(), variants.end(), o.value) == variants.end()) variants.push_back(o.value);
    }
  }
  // `rebuilt` has no fixed order, so `order` supplies the order of first appearance. It holds each
  // key once, which allows the entry to be moved out.
  for (const auto& key : order) released.entries.set(key, std::move(rebuilt[key]));

  RestoreResult result = restore(text, released, documents.front().source);
  // restore saw just the reduced map, so names that only the full map knows are checked here. Such
  // a name left in the text makes the result uncertain.
  if (!result.exact() && !result.uncertainVersion &&
      unknownNames(result, [&](const std::u16string& p) { return map.entries.contains(p); })) {
    result.uncertainVersion = true;
  }
  return result;
}

bool samePlaceholders(std::u16string_view a, std::u16string_view b) {
  // Wider than the tolerant pattern: any name of letters is accepted, including accented ones, and
  // the closing bracket may be missing, so a damaged placeholder is still noticed.
  static const Regex loose(
      u"\\\\?[\\[{]\\s*[A-Za-z\\u00C0-\\u00FF][A-Za-z\\u00C0-\\u00FF _-]{0,32}\\d+\\s*\\\\?[\\]}]?"
      u"|\\b[A-Za-z\\u00C0-\\u00FF]{1,32}\\\\?[_-]\\d+\\b\\]?");
  auto list = [](std::u16string_view text) {
    std::vector<std::u16string_view> out;
    loose.forEach(text, [&](const Regex::Match& m) {
      out.push_back(text.substr(m.start, m.end - m.start));
      return true;
    });
    return out;
  };
  // Compares the matches as written, in order and in number. Swapping "[CF_1]" and "[CF_2]", or
  // changing "[CF_1]" to "[cf_1]", gives false. The lists hold views into the arguments and are
  // gone before they could dangle.
  return list(a) == list(b);
}

}  // namespace tarvela::mask
