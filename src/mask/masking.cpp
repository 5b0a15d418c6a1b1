/*
 * Replaces each non-blank span of a text by a placeholder and builds the map that links
 * placeholders to values. One object does the work in a fixed series of steps over shared state:
 * items_ holds the spans, entries_ the map being built, and the two are tied by index. Entries of
 * the previous map and tokens already in the text claim their numbers first, then the baseline
 * rule numbers the spans it shares, and the rest are matched through key tables. The last step
 * writes the text, the offsets of its placeholders and the finished map together.
 */
#include "mask/masking.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "core/failure.h"
#include "core/job_stop.h"
#include "core/regex.h"
#include "core/sha256.h"
#include "core/unicode.h"
#include "core/utf.h"
#include "detect/categories.h"
#include "detect/pipeline/combined_detection.h"
#include "detect/words/name_words.h"
#include "mask/baseline_numbering.h"
#include "mask/emphasis_markers.h"
#include "mask/person_keys.h"
#include "mask/placeholder.h"
#include "mask/placeholder_allocator.h"
#include "mask/restore.h"

namespace tarvela::mask {
namespace {

using detect::PersonKey;
using detect::Span;
using detect::SpanList;

// Counted in UTF-16 units; a longer placeholder-like text of the document is left out of the
// record's literals.
constexpr size_t kMaxLiteralLength = 128;
// Entries are referred to by index and not by pointer, because entries_ grows while spans are
// being assigned and may move its elements.
constexpr size_t kNoEntry = static_cast<size_t>(-1);
// Spans of this many words or more are never names the baseline engine finds.
constexpr size_t kBaselineNameWordLimit = 9;

// An entry of the map being built.
struct WorkEntry {
  std::u16string placeholder;
  std::string type;
  std::u16string value;
  std::vector<std::u16string> variants;
  std::unordered_set<std::u16string> forms;  // value and variants
  bool fromPrevious = false;  // copied from the previous map
  bool adopted = false;       // numbered by the baseline rule
  // A merged entry is flagged and stays in place, since erasing it would shift the indexes held by
  // items and tables; output() leaves it out.
  bool removed = false;

  // The set also holds the value, so neither the value nor a known variant is added twice, while
  // the vector keeps the order in which variants were first seen.
  void addForm(const std::u16string& text) {
    if (forms.insert(text).second) variants.push_back(text);
  }
  // `text` becomes the value; the former value stays as a variant.
  void promote(const std::u16string& text) {
    if (text == value) return;
    forms.insert(text);
    // The new value may have been a variant until now and must not be listed twice. With value
    // "Rossi, Mario" and variant "Mario Rossi", promoting "Mario Rossi" leaves it as the value and
    // "Rossi, Mario" as the only variant.
    std::erase(variants, text);
    if (std::find(variants.begin(), variants.end(), value) == variants.end()) variants.push_back(value);
    value = text;
  }
  std::vector<std::u16string> allForms() const {
    std::vector<std::u16string> out{value};
    out.insert(out.end(), variants.begin(), variants.end());
    return out;
  }
};

// One span being masked.
struct Item {
  Span span;              // on the marker-free text
  // Differs from span.value when emphasis markers were removed inside the span; the record needs
  // this form to give back the input as it was.
  std::u16string written;  // its value as written in the input
  std::string code;
  size_t entry = kNoEntry;
  bool baselineNumbered = false;
  bool subject = false;
  // Empty until buildPersonKeys() has run.
  PersonKey key;  // PERSONA only
};

// Also true for an empty value, where nothing is found either.
bool onlyBlanks(std::u16string_view value) {
  return value.find_first_not_of(u" \t\r\n") == std::u16string_view::npos;
}

// Cuts from the start of the first word to the end of the last, so the spacing between words stays
// as written, unlike in exactForm().
std::u16string trimmed(std::u16string_view text) {
  const auto words = nameWords(text);
  if (words.empty()) return {};
  const size_t first = text.find(words.front());
  const size_t last = text.rfind(words.back()) + words.back().size();
  return std::u16string(text.substr(first, last - first));
}

// "Rossi, Mario" -> "Mario Rossi"; texts without a comma unchanged.
std::u16string givenNameFirst(std::u16string_view text) {
  // The first comma decides: what stands before it is taken as the surname and everything after it
  // as the given name.
  const size_t comma = text.find(u',');
  if (comma == std::u16string_view::npos) return std::u16string(text);
  return trimmed(text.substr(comma + 1)) + u' ' + trimmed(text.substr(0, comma));
}

// The exact-text form: trimmed, white-space runs as one space, "’" as "'".
std::u16string exactForm(std::u16string_view text) {
  std::u16string out;
  for (const auto& word : nameWords(text)) {
    if (!out.empty()) out += u' ';
    out += word;
  }
  std::replace(out.begin(), out.end(), u'\u2019', u'\'');
  return out;
}

// Subject comparison: decomposed, marks removed, lower case, curly apostrophes straight.
std::u16string subjectForm(std::u16string_view text) {
  // The decomposition has to come first: a precomposed "ò" carries no separate mark to remove.
  // "Nicolò" thus compares equal to "nicolo".
  std::u16string out = unicode::toLower(unicode::stripMarks(unicode::nfd(text)));
  for (char16_t& c : out) {
    if (c == u'\u2019' || c == u'\u2018') c = u'\'';
  }
  return out;
}

// Tested on the text that ends where a name starts, hence the closing anchor. The title must
// follow a non-letter or the start, so the tail of a longer word does not count. The pattern is
// compiled once, on first use.
const Regex& titleBeforePattern() {
  static const Regex re(
      u"(?:^|[^\\p{L}])(?:sig\\.(?:ra|na)?|signor(?:a|ina)?|avv\\.(?:to)?|dott\\.(?:ssa)?|dr\\.(?:ssa)?|"
      u"prof\\.(?:ssa)?|ing\\.|arch\\.|geom\\.|rag\\.)[ \\t]{1,8}$",
      Regex::kIgnoreCase);
  return re;
}

// The "P|" prefix keeps person keys apart from the keys built from a category code, as both kinds
// live in keyTable_.
std::u16string personKeyString(const PersonKey& key) { return u"P|" + key.joined(); }

// With the code in front, equal text in two categories gives two keys and so two entries.
std::u16string valueKeyString(std::string_view code, std::u16string_view value) {
  return fromUtf8(code) + u'|' + detect::canonicalValueKey(code, value);
}

// The lists must hold distinct indexes, because callers read a size of one as "exactly one
// candidate".
void addUnique(std::vector<size_t>& list, size_t value) {
  if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

// Good for a single run(), which moves the entries out at its end. The previous map, options and
// subjects are borrowed and must outlive the object.
class Masking {
 public:
  Masking(std::u16string_view text, const SpanList& spans, const SessionMap* previous,
          const detect::RecognitionOptions& options, const std::vector<Subject>& subjects)
      : previous_(previous), options_(options), subjects_(subjects) {
    // From here on offsets refer to the text without these markers, which is why the later steps
    // use text_ and never the constructor's argument.
    MarkerFreeText free = removeEmphasisInsideSpans(text, spans);
    text_ = std::move(free.text);
    inputSpans_ = std::move(free.spans);
    for (size_t i = 0; i < inputSpans_.size(); ++i) {
      stopPointEvery(i);
      // A span of blanks is copied unchanged: there is nothing to protect.
      if (onlyBlanks(inputSpans_[i].value)) continue;
      Item item;
      item.span = inputSpans_[i];
      // free.written runs parallel to the input spans. Blank spans are skipped, so an index into
      // items_ need not equal one into inputSpans_.
      item.written = std::move(free.written[i]);
      item.code = item.span.type.str();
      items_.push_back(std::move(item));
    }
  }

  // Every step is a stop point of a superseded job (core/job_stop.h).
  MaskResult run() {
    // The order matters. Numbers of the previous map and of the text must be taken before any new
    // one is chosen, person keys are needed to build the key table, that table must include the
    // baseline-numbered entries, and joining names needs every span to have its entry.
    copyPreviousEntries();
    stopPoint();
    markPlaceholdersOfText();
    stopPoint();
    numberLikeBaseline();
    stopPoint();
    buildPersonKeys();
    stopPoint();
    buildKeyTable();
    stopPoint();
    assignAll();
    stopPoint();
    joinTitledGivenNames();
    stopPoint();
    return output();
  }

 private:
  // --- entries ---------------------------------------------------------

  size_t newEntry(const std::string& code, int number, const std::u16string& value) {
    WorkEntry e;
    e.placeholder = makePlaceholder(code, number);
    e.type = code;
    e.value = value;
    e.forms.insert(value);
    entries_.push_back(std::move(e));
    byPlaceholder_[entries_.back().placeholder] = entries_.size() - 1;
    return entries_.size() - 1;
  }

  size_t allocate(const std::string& code, const std::u16string& value) {
    return newEntry(code, allocator_.allocate(code), value);
  }

  // A new entry's value: a person written surname-first with a comma is
  // stored given name first.
  static std::u16string firstValue(const Item& item) {
    return item.code == "PERSONA" ? givenNameFirst(item.span.value) : item.span.value;
  }

  // True for invalid tokens too, since markPlaceholdersOfText() records every token it meets.
  bool presentInText(const std::u16string& placeholder) const { return present_.contains(placeholder); }

  // --- steps -----------------------------------------------------------

  void copyPreviousEntries() {
    if (!previous_) return;
    for (const auto& [placeholder, entry] : previous_->entries) {
      const auto number = parsePlaceholder(placeholder, entry.type);
      // A single bad key stops the whole masking. reducedPreviousEntries() relies on this check
      // when it reads the parsed number without testing it.
      if (!number) throw Failure::placeholderIndexInvalid();
      WorkEntry e;
      e.placeholder = placeholder;
      e.type = entry.type;
      e.value = entry.value;
      e.variants = entry.variants;
      e.forms.insert(entry.value);
      // Forms are loaded with the variants, so that addForm() does not repeat a spelling the
      // previous map already had.
      e.forms.insert(entry.variants.begin(), entry.variants.end());
      e.fromPrevious = true;
      allocator_.markUsed(entry.type, *number);
      allocator_.raise(entry.type, *number);
      byPlaceholder_[placeholder] = entries_.size();
      entries_.push_back(std::move(e));
    }
  }

  // Every placeholder token of the text is taken; a valid one of the
  // fifteen categories also raises its category's counter.
  void markPlaceholdersOfText() {
    placeholderPattern().forEach(text_, [&](const Regex::Match& m) {
      const std::u16string token(m.group(text_, 0));
      const std::string code = toUtf8(m.group(text_, 1));
      if (const auto n = parsePlaceholder(token, code)) {
        allocator_.markUsed(code, *n);
        if (isCategoryCode(code)) allocator_.raise(code, *n);
      } else if (isCategoryCode(code)) {
        // Looks like a placeholder of a known category but has no valid number; its range is kept
        // for blankedText().
        invalidTokens_.push_back({m.start, m.end});
      }
      present_.insert(token);
      return true;
    });
  }

  // Spares the baseline detection when it could share no span: without dictionary, NER spans or a
  // context equal to this text, that holds if every item is a person of nine or more words.
  bool needsBaselineSpans() const {
    if (!options_.dictionary.empty() || !options_.nerSpans.empty()) return true;
    const bool hasContext = std::any_of(inputSpans_.begin(), inputSpans_.end(), [&](const Span& s) {
      return s.context && s.context->text == text_;
    });
    if (hasContext) return true;
    return std::any_of(items_.begin(), items_.end(), [](const Item& i) {
      return i.code != "PERSONA" || nameWords(i.span.value).size() < kBaselineNameWordLimit;
    });
  }

  // Spans the baseline engine found too are numbered as it numbered them,
  // so values of documents protected by it keep their Placeholders.
  void numberLikeBaseline() {
    if (items_.empty() || !needsBaselineSpans()) return;
    const SpanList baseline = detect::baselineSpansOfResult(text_, inputSpans_, options_);
    // Spans do not overlap, so a start offset identifies one item.
    std::unordered_map<size_t, size_t> itemAt;  // start -> item
    for (size_t i = 0; i < items_.size(); ++i) itemAt.emplace(items_[i].span.start, i);
    SpanList shared;
    std::vector<size_t> sharedItems;
    size_t done = 0;
    for (const Span& b : baseline) {
      stopPointEvery(++done);
      const auto it = itemAt.find(b.start);
      if (it == itemAt.end()) continue;
      const Item& item = items_[it->second];
      // Only a span with the same start, end and category counts as shared; a partial overlap is
      // left to the ordinary assignment.
      if (item.span.end != b.end || item.span.type != b.type) continue;
      shared.push_back(item.span);
      sharedItems.push_back(it->second);
    }
    if (shared.empty()) return;

    // The results are read by position: numbers[k] belongs to shared[k], and sharedItems[k] leads
    // back to the item.
    const std::vector<BaselineNumber> numbers = baselineNumbers(blankedText(), shared, reducedPreviousEntries(shared));

    // Placeholders the rule chose, grouped in order of their first span.
    std::vector<std::u16string> order;
    std::unordered_map<std::u16string, std::vector<size_t>> spansOf;
    for (size_t k = 0; k < numbers.size(); ++k) {
      stopPointEvery(k);
      auto [it, inserted] = spansOf.try_emplace(numbers[k].placeholder);
      if (inserted) order.push_back(numbers[k].placeholder);
      it->second.push_back(k);
    }
    std::vector<std::u16string> toAllocate;
    for (const auto& placeholder : order) {
      stopPointEvery(++done);
      const auto& ks = spansOf[placeholder];
      const BaselineNumber& n = numbers[ks.front()];
      const Item& first = items_[sharedItems[ks.front()]];
      size_t entry = kNoEntry;
      if (n.fromPrevious) {
        // A previous entry is reused unless its placeholder already stands in the text, where the
        // document's own token and the masked value could not be told apart; the group then gets a
        // fresh number. The lookup succeeds because every previous entry was copied at the start.
        if (!presentInText(placeholder)) entry = byPlaceholder_.at(placeholder);
      } else {
        const auto valid = parsePlaceholder(placeholder, first.code);
        // The number chosen by the rule is taken only if it is valid and still free. If, say, a
        // token in the text already uses it, the whole group moves to toAllocate.
        if (valid && !allocator_.isUsed(first.code, *valid)) {
          allocator_.markUsed(first.code, *valid);
          allocator_.raise(first.code, *valid);
          entry = newEntry(first.code, *valid, firstValue(first));
        }
      }
      if (entry == kNoEntry) {
        toAllocate.push_back(placeholder);
        continue;
      }
      adopt(entry, ks, sharedItems);
    }
    // Replacements are allocated once every adopted number is in use.
    for (const auto& placeholder : toAllocate) {
      stopPointEvery(++done);
      const auto& ks = spansOf[placeholder];
      const Item& first = items_[sharedItems[ks.front()]];
      adopt(allocate(first.code, firstValue(first)), ks, sharedItems);
    }
  }

  // Gives one entry to all spans of a group and collects their spellings. The baselineNumbered
  // flag later keeps assign() from looking for another entry, unless the span belongs to a
  // subject.
  void adopt(size_t entry, const std::vector<size_t>& ks, const std::vector<size_t>& sharedItems) {
    entries_[entry].adopted = true;
    for (size_t k : ks) {
      Item& item = items_[sharedItems[k]];
      item.entry = entry;
      item.baselineNumbered = true;
      entries_[entry].addForm(item.span.value);
    }
  }

  // The text with every invalid placeholder token of the fifteen categories
  // blanked, as the baseline rule expects.
  std::u16string blankedText() const {
    // Filling with spaces keeps the length, so the offsets of the shared spans stay right.
    std::u16string blanked = text_;
    for (const auto& [start, end] : invalidTokens_) std::fill(blanked.begin() + static_cast<std::ptrdiff_t>(start),
                                                              blanked.begin() + static_cast<std::ptrdiff_t>(end), u' ');
    return blanked;
  }

  // The previous entries the baseline rule may see: of the categories among
  // the shared spans, persons and companies, entries holding the key of a
  // shared value, and each category's highest-numbered entry.
  MapEntries reducedPreviousEntries(const SpanList& shared) const {
    MapEntries reduced;
    if (!previous_) return reduced;
    std::unordered_set<std::string> categories;
    std::unordered_set<std::u16string> keys;
    for (const Span& s : shared) {
      categories.insert(s.type.str());
      keys.insert(valueKeyString(s.type, s.value));
    }
    // The highest number per category must be known before the filter below can run, hence two
    // passes. With IBAN entries 1, 2 and 5 and a shared value equal to that of 2, entries 2 and 5
    // are kept and 1 is dropped.
    std::unordered_map<std::string, std::pair<int, std::u16string>> highest;
    for (const auto& [placeholder, entry] : previous_->entries) {
      if (!categories.contains(entry.type)) continue;
      const int n = *parsePlaceholder(placeholder, entry.type);
      auto& h = highest[entry.type];
      if (n > h.first) h = {n, placeholder};
    }
    for (const auto& [placeholder, entry] : previous_->entries) {
      if (!categories.contains(entry.type)) continue;
      bool keep = entry.type == "PERSONA" || entry.type == "SOCIETA" || highest[entry.type].second == placeholder ||
                  keys.contains(valueKeyString(entry.type, entry.value));
      for (size_t v = 0; !keep && v < entry.variants.size(); ++v) {
        keep = keys.contains(valueKeyString(entry.type, entry.variants[v]));
      }
      if (keep) reduced.set(placeholder, entry);
    }
    return reduced;
  }

  void buildPersonKeys() {
    // The keys are derived from all person names of the map and the text together; that work is
    // skipped when the baseline rule has numbered every person.
    const bool needed = std::any_of(items_.begin(), items_.end(),
                                    [](const Item& i) { return i.code == "PERSONA" && !i.baselineNumbered; });
    if (needed) {
      std::vector<std::u16string> mapForms;
      if (previous_) {
        for (const auto& [placeholder, entry] : previous_->entries) {
          if (entry.type != "PERSONA") continue;
          mapForms.push_back(entry.value);
          mapForms.insert(mapForms.end(), entry.variants.begin(), entry.variants.end());
        }
      }
      std::vector<std::u16string> values;
      for (const Item& i : items_) {
        if (i.code == "PERSONA") values.push_back(i.span.value);
      }
      keys_ = PersonKeys(mapForms, values);
    }
    for (Item& i : items_) {
      // Baseline-numbered persons get a key too, because assign() registers their full names for
      // lone surnames to find.
      if (i.code == "PERSONA") i.key = keys_.keyOf(i.span.value);
    }
  }

  // Keys of every entry now in the map, for the spans still to number.
  void buildKeyTable() {
    for (size_t e = 0; e < entries_.size(); ++e) {
      stopPointEvery(e);
      const WorkEntry& entry = entries_[e];
      if (entry.type != "PERSONA") {
        // When two entries share a key, the later one in the map wins.
        for (const auto& form : entry.allForms()) keyTable_[valueKeyString(entry.type, form)] = e;
        continue;
      }
      const auto forms = entry.allForms();
      const bool hasCommaForm =
          std::any_of(forms.begin(), forms.end(), [](const auto& f) { return f.find(u',') != std::u16string::npos; });
      for (const auto& form : forms) {
        // If the entry also has a form with a comma, which shows where the surname ends, a form
        // without one whose reading is ambiguous is not used; it could file the entry under the
        // wrong surname.
        if (hasCommaForm && form.find(u',') == std::u16string::npos && keys_.isAmbiguousDeclaration(form)) continue;
        const PersonKey key = keys_.keyOf(form);
        keyTable_[personKeyString(key)] = e;
        addUnique(knownBySurname_[key.surname], e);
        for (const auto& compound : keys_.compoundSurnamesOf(key)) addUnique(knownBySurname_[compound], e);
      }
      for (const auto& form : forms) {
        // Filled only here, so exact matches can lead to entries that existed before assignment
        // began, not to those created during it.
        if (entry.fromPrevious || entry.adopted) addUnique(exactForms_[exactForm(form)], e);
      }
    }
  }

  // --- assignment --------------------------------------------------------

  void assignAll() {
    markSubjectSpans();
    // Groups run in order: baseline-numbered, full names, lone surnames, other categories. A lone
    // "Rossi" written before "Mario Rossi" is therefore assigned after it and can join its entry.
    // Within a group, text order holds.
    std::vector<size_t> groups[4];
    for (size_t i = 0; i < items_.size(); ++i) {
      stopPointEvery(i);
      const Item& item = items_[i];
      if (item.baselineNumbered) {
        groups[0].push_back(i);
      } else if (item.code == "PERSONA") {
        groups[item.key.given.empty() ? 2 : 1].push_back(i);
      } else {
        groups[3].push_back(i);
      }
    }
    for (const auto& group : groups) {
      for (size_t i : group) assign(items_[i]);
    }
  }

  void markSubjectSpans() {
    if (subjects_.empty()) return;
    // normalised variant + type -> the subjects that confirmed it
    std::unordered_map<std::u16string, std::vector<size_t>> owners;
    for (size_t s = 0; s < subjects_.size(); ++s) {
      for (const auto& v : subjects_[s].variants) {
        // Only the confirmed variants are compared, so the term itself matches only if it is
        // listed among them.
        addUnique(owners[fromUtf8(subjects_[s].type) + u'|' + subjectForm(v)], s);
      }
    }
    size_t done = 0;
    for (Item& item : items_) {
      stopPointEvery(++done);
      const auto it = owners.find(fromUtf8(item.code) + u'|' + subjectForm(item.span.value));
      // A form confirmed by two subjects points to neither, and the span follows the ordinary
      // rules. A variant repeated within one subject still counts once.
      if (it != owners.end() && it->second.size() == 1) {
        item.subject = true;
        // The key is the item's position, which holds because items_ does not change in size after
        // construction.
        subjectOf_[&item - items_.data()] = it->second.front();
      }
    }
  }

  void assign(Item& item) {
    const size_t index = static_cast<size_t>(&item - items_.data());
    // Tested first, so a confirmed subject overrides even a baseline number.
    if (item.subject) {
      item.entry = subjectEntry(subjectOf_.at(index));
    } else if (item.baselineNumbered) {
      if (item.code == "PERSONA" && !item.key.given.empty()) registerFullName(item.key, item.entry);
    } else if (item.code == "PERSONA" && !item.key.given.empty()) {
      item.entry = assignFullName(item);
    } else if (item.code == "PERSONA") {
      item.entry = assignSurnameOnly(item);
    } else {
      const std::u16string key = valueKeyString(item.code, item.span.value);
      const auto it = keyTable_.find(key);
      item.entry = usableOr(it != keyTable_.end() ? std::optional<size_t>(it->second) : std::nullopt, item);
      // Stored even when the entry was found, because usableOr() may have replaced it: if its
      // placeholder stands in the text, the first span gets a new entry and later equal values
      // must follow it there.
      keyTable_[key] = item.entry;
    }
    // Taken only now, since the assignment above may have enlarged entries_.
    WorkEntry& entry = entries_[item.entry];
    entry.addForm(item.span.value);
    if (item.code == "PERSONA" && item.span.value.find(u',') != std::u16string::npos) {
      // Applies to existing entries as well: the name with the given name first becomes the value
      // and the comma form stays as a variant.
      entry.promote(givenNameFirst(item.span.value));
    }
  }

  size_t subjectEntry(size_t subject) {
    // All spans of a subject get the entry settled for the first one.
    if (const auto it = subjectEntries_.find(subject); it != subjectEntries_.end()) return it->second;
    const Subject& s = subjects_[subject];
    size_t found = kNoEntry;
    size_t matches = 0;
    for (size_t e = 0; e < entries_.size(); ++e) {
      stopPointEvery(e);
      const WorkEntry& entry = entries_[e];
      if (entry.removed || presentInText(entry.placeholder) || entry.type != s.type || entry.value != s.term) continue;
      found = e;
      ++matches;
    }
    // An entry is reused only if it is the one usable entry whose value equals the term; with none
    // or several, a new one is made.
    const size_t entry = matches == 1 ? found : allocate(s.type, s.term);
    subjectEntries_[subject] = entry;
    return entry;
  }

  // The entry found for a span, or a new one when none was found or the
  // found Placeholder already stands in the text (it is never given to a value).
  size_t usableOr(std::optional<size_t> entry, const Item& item) {
    if (entry && !presentInText(entries_[*entry].placeholder)) return *entry;
    return allocate(item.code, firstValue(item));
  }

  // The one previous or baseline-numbered person entry holding exactly this text.
  std::optional<size_t> exactMatch(const Item& item) const {
    const auto it = exactForms_.find(exactForm(item.span.value));
    // If two entries hold the same text, it decides nothing and the match by key stands.
    if (it == exactForms_.end() || it->second.size() != 1) return std::nullopt;
    return it->second.front();
  }

  // fullNames_ lists only full names met in this text, while knownBySurname_ also covers the map.
  // Compound surnames are filed too, so that a mention by one of them finds the person.
  void registerFullName(const PersonKey& key, size_t entry) {
    addUnique(fullNames_[key.surname], entry);
    for (const auto& compound : keys_.compoundSurnamesOf(key)) addUnique(fullNames_[compound], entry);
  }

  size_t assignFullName(const Item& item) {
    const std::u16string keyString = personKeyString(item.key);
    std::optional<size_t> entry;
    if (const auto it = keyTable_.find(keyString); it != keyTable_.end()) entry = it->second;
    // An entry holding exactly this text outranks the one found by key.
    if (const auto exact = exactMatch(item)) entry = exact;
    if (!entry) {
      const auto& known = knownBySurname_[item.key.surname];
      // A full name may take over an entry known by surname alone. If the map holds just "Rossi",
      // "Mario Rossi" joins it; if it also holds "Anna Rossi", two entries are known for the
      // surname and "Mario Rossi" gets a new one.
      if (keyTable_.contains(personKeyString({item.key.surname, {}})) && known.size() == 1) entry = known.front();
    }
    const size_t e = usableOr(entry, item);
    registerFullName(item.key, e);
    addUnique(knownBySurname_[item.key.surname], e);
    for (const auto& compound : keys_.compoundSurnamesOf(item.key)) addUnique(knownBySurname_[compound], e);
    keyTable_[keyString] = e;
    return e;
  }

  size_t assignSurnameOnly(const Item& item) {
    const std::u16string& surname = item.key.surname;
    std::optional<size_t> entry;
    bool ambiguous = false;
    const auto full = fullNames_.find(surname);
    const bool hasFullNames = full != fullNames_.end() && !full->second.empty();
    const auto ambiguousEntry = [&]() -> std::optional<size_t> {
      const auto it = ambiguousSurname_.find(surname);
      return it == ambiguousSurname_.end() ? std::nullopt : std::optional<size_t>(it->second);
    };
    // Full names in the text come before anything known from the map. One candidate takes the lone
    // surname; with several it must not be tied to any of them by guess.
    if (hasFullNames) {
      ambiguous = full->second.size() > 1;
      entry = ambiguous ? ambiguousEntry() : std::optional<size_t>(full->second.front());
    } else {
      const auto& known = knownBySurname_[surname];
      if (known.size() == 1) {
        entry = known.front();
      } else if (known.size() > 1) {
        ambiguous = true;
        entry = ambiguousEntry();
      } else if (const auto it = keyTable_.find(personKeyString(item.key)); it != keyTable_.end()) {
        entry = it->second;
      }
    }
    if (const auto exact = exactMatch(item)) entry = exact;
    const size_t e = usableOr(entry, item);
    // Keeps the repeated ambiguous surname on one placeholder: with "Mario Rossi" and "Anna Rossi"
    // in the text, the first lone "Rossi" without an exact match gets its own entry and the next
    // one finds it here.
    if (ambiguous) ambiguousSurname_[surname] = e;
    if (!hasFullNames) keyTable_[personKeyString({surname, {}})] = e;
    addUnique(knownBySurname_[surname], e);
    return e;
  }

  // A given name right after a title ("dott. Marino") is a surname: when it
  // got a Placeholder of its own and exactly one full name ends with it, it
  // joins that name's Placeholder.
  void joinTitledGivenNames() {
    size_t done = 0;
    for (Item& item : items_) {
      stopPointEvery(++done);
      if (item.code != "PERSONA" || item.subject || item.entry == kNoEntry) continue;
      const std::u16string& word = item.span.value;
      // Only a single known given name qualifies, without surrounding blanks and not in capitals.
      if (nameWords(word).size() != 1 || word.size() != trimmed(word).size() || isAllCapitals(word) ||
          !detect::isGivenName(word)) {
        continue;
      }
      // The longest match is 18 characters: one before the title, "signorina" and eight blanks. A
      // window of 24 misses none, and its cut edge cannot pass for the start of the text. Near the
      // start the window begins at 0, as the unsigned subtraction would wrap.
      const size_t from = item.span.start > 24 ? item.span.start - 24 : 0;
      if (!titleBeforePattern().test(std::u16string_view(text_).substr(from, item.span.start - from))) continue;
      WorkEntry& own = entries_[item.entry];
      // An entry of the previous map is never merged away, so its placeholder keeps its meaning.
      if (own.removed || own.fromPrevious || presentInText(own.placeholder)) continue;
      const std::u16string normalized = detect::normalizeWord(word);
      // If the entry also holds another form, it stands for more than this word and must stay.
      if (!std::all_of(own.forms.begin(), own.forms.end(),
                       [&](const std::u16string& f) { return detect::normalizeWord(f) == normalized; })) {
        continue;
      }
      std::vector<size_t> others;
      for (const Item& other : items_) {
        if (other.code != "PERSONA" || other.entry == item.entry || other.entry == kNoEntry) continue;
        const auto words = nameWords(other.span.value);
        if (words.size() > 1 && detect::normalizeWord(words.back()) == normalized) addUnique(others, other.entry);
      }
      // In "dott. Marino" beside one "Luca Marino" the word joins that entry; with a second person
      // ending in "Marino", or none, it keeps its own.
      if (others.size() != 1) continue;
      // Copied first, because the loop below also changes item.entry.
      const size_t from_entry = item.entry;
      for (Item& moved : items_) {
        if (moved.entry != from_entry) continue;
        moved.entry = others.front();
        entries_[others.front()].addForm(moved.span.value);
      }
      entries_[from_entry].removed = true;
    }
  }

  // --- output ------------------------------------------------------------

  MaskResult output() {
    MaskResult result;
    std::u16string& out = result.text;
    out.reserve(text_.size());
    VersionRecord record;
    std::unordered_map<std::string, size_t> countIndex;
    size_t pos = 0;
    size_t done = 0;
    for (Item& item : items_) {
      stopPointEvery(++done);
      WorkEntry& entry = entries_[item.entry];
      // Copies the text between two spans. This needs spans sorted and not overlapping; otherwise
      // the unsigned length would wrap.
      out.append(text_, pos, item.span.start - pos);
      // Must come before the placeholder is appended, while the output's length is still its start
      // offset. After "Ciao " the first occurrence starts at 5.
      record.occurrences.push_back({static_cast<int64_t>(out.size()), entry.placeholder, item.written});
      if (item.written != item.span.value) entry.addForm(item.written);
      out += entry.placeholder;
      pos = item.span.end;
      // Counts are a list in order of first replacement; the index map only finds the position of
      // a category already listed.
      auto [it, inserted] = countIndex.try_emplace(entry.type, result.counts.size());
      if (inserted) result.counts.emplace_back(entry.type, 0);
      ++result.counts[it->second].second;
    }
    out.append(text_, pos, std::u16string::npos);
    stopPoint();

    // The placeholder-like texts the document itself held.
    std::unordered_set<int64_t> occurrenceStarts;
    for (const auto& o : record.occurrences) occurrenceStarts.insert(o.start);
    record.literals.emplace();
    // With an empty map every placeholder-like text comes back as unknown. Those starting where a
    // replacement was recorded are ours; the others stood in the document and are noted so that
    // restoring can tell them apart.
    for (const TextRange& r : restoreWithMap(out, MapEntries{}).unknownSpans) {
      if (occurrenceStarts.contains(static_cast<int64_t>(r.start)) || r.end - r.start > kMaxLiteralLength) continue;
      record.literals->push_back({static_cast<int64_t>(r.start), out.substr(r.start, r.end - r.start)});
    }
    stopPoint();
    // Digest and length describe the finished output, so nothing may change it after this point.
    record.digest = sha256Hex(out);
    record.length = static_cast<int64_t>(out.size());

    for (WorkEntry& e : entries_) {
      stopPointEvery(++done);
      if (e.removed) continue;
      // Moving is possible because the record holds its own copies of the placeholders.
      result.map.entries.set(std::move(e.placeholder), MapEntry{std::move(e.type), std::move(e.value), std::move(e.variants)});
    }
    // Only the history is carried over; currentOriginal is filled with the record of this output.
    if (previous_ && previous_->originals) result.map.originals = previous_->originals;
    result.map.currentOriginal = std::move(record);
    return result;
  }

  // Null when the document has no previous map.
  const SessionMap* previous_;
  const detect::RecognitionOptions& options_;
  const std::vector<Subject>& subjects_;

  std::u16string text_;
  SpanList inputSpans_;
  std::vector<Item> items_;

  std::vector<WorkEntry> entries_;
  std::unordered_map<std::u16string, size_t> byPlaceholder_;
  PlaceholderAllocator allocator_;
  std::unordered_set<std::u16string> present_;
  std::vector<std::pair<size_t, size_t>> invalidTokens_;

  PersonKeys keys_;
  // From person or value key to entry index; the last entry assigned to a key wins.
  std::unordered_map<std::u16string, size_t> keyTable_;
  std::unordered_map<std::u16string, std::vector<size_t>> knownBySurname_;
  std::unordered_map<std::u16string, std::vector<size_t>> fullNames_;
  // The entry shared by lone mentions of a surname that several persons bear.
  std::unordered_map<std::u16string, size_t> ambiguousSurname_;
  std::unordered_map<std::u16string, std::vector<size_t>> exactForms_;
  // Item index to subject index, set for items marked as subject.
  std::unordered_map<size_t, size_t> subjectOf_;
  std::unordered_map<size_t, size_t> subjectEntries_;
};

}  // namespace

MaskResult mask(std::u16string_view text, const SpanList& spans, const SessionMap* previousMap,
                const detect::RecognitionOptions& options, const std::vector<Subject>& subjects) {
  return Masking(text, spans, previousMap, options, subjects).run();
}

}  // namespace tarvela::mask
