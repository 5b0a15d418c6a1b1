/*
 * Finds places of birth by three routes: after a "born in" phrase, around a birthplace label, and
 * after a date. The label search first tries a major city directly behind the label, then collects
 * place candidates from the surrounding sentence and keeps the nearest one whose connecting words
 * fit. detectBirthPlaces reads the PERSONA and DATA spans already in its list, so those must be
 * there before it runs. Its last step lengthens every LUOGO span in the list, including those
 * added earlier by others.
 */
#include "detect/addresses/birth_place.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/regex.h"
#include "detect/engines/scratch_context.h"
#include "detect/overlap_tester.h"
#include "detect/persons/institution_zones.h"
#include "detect/persons/name_context.h"
#include "detect/persons/words_of_text.h"
#include "detect/text_chars.h"
#include "detect/words/name_words.h"

namespace tarvela::detect {
namespace {

// UTF-16 units searched on each side of a label when no sentence mark comes sooner.
constexpr size_t kLabelReach = 220;
constexpr size_t kRememberedWindows = 256;

// A place of birth candidate inside a label's sentence window (window offsets).
struct Candidate {
  size_t start = 0;
  size_t end = 0;
};

bool isSentenceMark(char16_t c) {
  return c == u'.' || c == u';' || c == u'!' || c == u'?' || c == u'\r' || c == u'\n';
}

bool isLinkingWord(std::u16string_view lower) {
  return lower == u"di" || lower == u"del" || lower == u"della" || lower == u"sul" || lower == u"in" || lower == u"al";
}

bool isExcludedPlaceWord(std::u16string_view lower) {
  static constexpr std::u16string_view kWords[] = {u"quanto", u"come", u"her",   u"his",   u"il",        u"lo",
                                                   u"la",     u"the",  u"place", u"birth", u"birthplace"};
  return std::find(std::begin(kWords), std::end(kWords), lower) != std::end(kWords);
}

bool onlySpacesOrTabs(std::u16string_view s) {
  // An empty gap fails too, so two tokens that touch do not count as separate words of one place.
  return !s.empty() && s.size() <= 8 && std::all_of(s.begin(), s.end(), [](char16_t c) { return c == ' ' || c == '\t'; });
}

// The place candidates of one sentence window: runs of up to five tokens that
// begin with a place word, outside institution zones.
std::vector<Candidate> windowCandidates(std::u16string_view window, const ScratchContext& run) {
  // The window gets a context of its own, so token and zone offsets are relative to the window.
  // `run` is the caller's context and supplies only the quoted words.
  ScratchContext context(window);
  const auto zones = institutionZones(context, false);
  const auto& tokens = context.tokens();
  WordTable& words = context.words();
  auto placeWord = [&](size_t i) {
    const uint32_t w = tokens[i].word;
    if (!words.upperStart(w) || isExcludedPlaceWord(words.lower(w))) return false;
    const bool nonName = words.institution(w) || run.isQuotedWord(words.lower(w));
    // An institution word or a quoted word is refused as a place unless it is also a major city.
    return !nonName || words.majorCity(w);
  };
  auto separated = [&](size_t a, size_t b) {
    return onlySpacesOrTabs(window.substr(tokens[a].end, tokens[b].start - tokens[a].end));
  };
  std::vector<Candidate> out;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (!placeWord(i)) continue;
    size_t last = i, count = 1;
    while (count < 5 && last + 1 < tokens.size() && separated(last, last + 1)) {
      if (placeWord(last + 1)) {
        // The run grows by one place word, or by a linking word together with the place word after
        // it. Both count towards the limit of five, so "San Giovanni in Persiceto" uses four and a
        // run never ends on "in".
        ++last;
        ++count;
      } else if (count + 2 <= 5 && last + 2 < tokens.size() && isLinkingWord(words.lower(tokens[last + 1].word)) &&
                 separated(last + 1, last + 2) && placeWord(last + 2)) {
        last += 2;
        count += 2;
      } else {
        break;
      }
    }
    const size_t start = tokens[i].start, end = tokens[last].end;
    const bool inZone = std::any_of(zones.begin(), zones.end(),
                                    [&](const InstitutionZone& z) { return z.start < end && start < z.end; });
    if (!inZone) out.push_back({start, end});
    // Resumes after the run even when a zone ruled it out, so candidates never overlap and no
    // shorter tail of a rejected run is tried.
    i = last;
  }
  return out;
}

class BirthPlaceLabels {
 public:
  BirthPlaceLabels(ScratchContext& context, const OverlapTester& persons) : context_(context), persons_(persons) {}

  void find(SpanList& out) {
    static const Regex label("\\b(?:luogo di nascita|birthplace|place of birth)\\b", Regex::kIgnoreCase);
    static const Regex cityAfter(
        "^[ \\t]{0,8}:[ \\t]{0,8}(\\p{Lu}[\\p{L}'’]*)([ \\t]{0,8}\\([A-Z]{2}\\))?(?=[.;!?\\r\\n]|$)");
    const std::u16string_view text = context_.text();
    label.forEach(text, [&](const Regex::Match& m) {
      std::u16string_view next = after(text, m.end, 160);
      if (auto c = cityAfter.matchAt(next, 0)) {
        const size_t start = m.end + c->groupStart(1);
        // Match offsets are relative to `next`, which begins at m.end. The end takes in the
        // province when group 2 matched, as in "Pavia (PV)".
        const size_t end = m.end + (c->matched(2) ? c->groupEnd(2) : c->groupEnd(1));
        if (isMajorCity(c->group(next, 1)) && !persons_.overlaps(start, end)) {
          out.push_back(makeSpan("LUOGO", text, start, end));
          return true;
        }
      }
      // Reached when no city follows directly, or when the word found is not a major city or
      // overlaps a person.
      inSentence(m.start, m.end, out);
      return true;
    });
  }

 private:
  void inSentence(size_t labelStart, size_t labelEnd, SpanList& out) {
    static const Regex leadIn(
        "^[^\\p{Lu}:|]{0,160}(?:[:|]|è|\\b(?:is|as|indica|riportato|dichiarato))[ \\t]{0,8}$");
    static const Regex leadOut("^[ \\t]{1,8}(?:come|è[ \\t]{1,8}il|is[ \\t]{1,8}(?:the[ \\t]{1,8})?)[ \\t]{0,8}$",
                               Regex::kIgnoreCase);
    static const Regex province("^[ \\t]{0,8}\\([A-Z]{2}\\)");
    const std::u16string_view text = context_.text();
    // With the label at 300 the search goes back to 80 at most, and it stops just after the
    // nearest sentence mark. The loop further down does the same forwards.
    size_t from = labelStart > kLabelReach ? labelStart - kLabelReach : 0;
    for (size_t i = labelStart; i > from; --i) {
      if (isSentenceMark(text[i - 1])) {
        from = i;
        break;
      }
    }
    size_t to = std::min(text.size(), labelEnd + kLabelReach);
    for (size_t i = labelEnd; i < to; ++i) {
      if (isSentenceMark(text[i])) {
        to = i;
        break;
      }
    }
    const std::u16string_view window = text.substr(from, to - from);
    // The reference points into the cache, which a later candidatesOf call may clear, so it must
    // not be kept beyond this loop.
    const std::vector<Candidate>& candidates = candidatesOf(window);
    const size_t ls = labelStart - from, le = labelEnd - from;
    size_t best = 0, bestDistance = SIZE_MAX;
    bool found = false;
    for (const Candidate& c : candidates) {
      // Skips a candidate that overlaps the label itself, whose own words may be capitalised.
      if (c.start < le && ls < c.end) continue;
      size_t distance;
      if (c.start >= le) {
        if (!leadIn.test(window.substr(le, c.start - le))) continue;
        distance = c.start - le;
      } else {
        if (!leadOut.test(window.substr(c.end, ls - c.end))) continue;
        // The 1000 ranks every place before the label behind any place after it: the window
        // reaches only 220 units past the label, so a place 200 after scores 200 and beats one 5
        // before, which scores 1005.
        distance = 1000 + (ls - c.end);
      }
      size_t end = c.end;
      // The province is added before the person test, so that the test covers the whole span to be
      // reported.
      if (auto p = province.matchAt(after(window, c.end, 20), 0)) end += p->end;
      if (persons_.overlaps(from + c.start, from + end)) continue;
      if (distance < bestDistance) {
        bestDistance = distance;
        best = c.start;
        bestEnd_ = end;
        found = true;
      }
    }
    if (found) out.push_back(makeSpan("LUOGO", text, from + best, from + bestEnd_));
  }

  // The result depends on the window text and on the quoted words of context_, so the cache holds
  // only for this object's context. It is emptied completely once it has 256 entries.
  const std::vector<Candidate>& candidatesOf(std::u16string_view window) {
    std::u16string key(window);
    auto it = remembered_.find(key);
    if (it != remembered_.end()) return it->second;
    if (remembered_.size() >= kRememberedWindows) remembered_.clear();
    return remembered_.emplace(std::move(key), windowCandidates(window, context_)).first->second;
  }

  ScratchContext& context_;
  const OverlapTester& persons_;
  // Set together with `found` in inSentence and read only when a candidate was found there; it
  // carries nothing between labels.
  size_t bestEnd_ = 0;
  std::unordered_map<std::u16string, std::vector<Candidate>> remembered_;
};

void bornIn(std::u16string_view text, SpanList& out, bool baseline) {
  static const Regex main(
      "\\b(?:[Nn][Aa][Tt][OoAaIiEe]\\s+[Aa]|[Bb]orn\\s+in)\\s+([\\p{Lu}][\\p{L}'’]*(?:[ \\t]{1,8}"
      "(?:d[ie]|del|della|sul|in|al)?[ \\t]{0,8}[\\p{Lu}][\\p{L}'’]*){0,3}(?:[ \\t]{0,8}\\([A-Z]{2}\\))?)");
  static const Regex older(
      "\\b(?:[Nn][Aa][Tt][OoAaIiEe]\\s+[Aa]|[Bb]orn\\s+in)\\s+([\\p{Lu}][\\p{L}'’]*(?:[ \\t]+"
      "(?:d[ie]|del|della|sul|in|al)?[ \\t]*[\\p{Lu}][\\p{L}'’]*){0,3}(?:[ \\t]*\\([A-Z]{2}\\))?)");
  // In capitals the main pattern also takes the date word as a place word: "NATO A ROMA IL 1°
  // MARZO" captures "ROMA IL", and the cut at " IL" leaves "ROMA". The lookahead keeps a longer
  // word such as "ILARIA" whole.
  static const Regex dateWord("\\s+(?:IL|ON)(?![\\p{L}'’])");
  (baseline ? older : main).forEach(text, [&](const Regex::Match& m) {
    size_t start = m.groupStart(1), end = m.groupEnd(1);
    if (!baseline) {
      if (auto cut = dateWord.search(text.substr(start, end - start))) end = start + cut->start;
      while (end > start && isSpaceChar(text[end - 1])) --end;
    } else {
      while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t')) --end;
    }
    if (end > start) out.push_back(makeSpan("LUOGO", text, start, end));
    return true;
  });
}

}  // namespace

void detectBornInPlaces(std::u16string_view text, SpanList& out) { bornIn(text, out, false); }

void detectBaselineBornInPlaces(std::u16string_view text, SpanList& out) { bornIn(text, out, true); }

void detectBirthPlaces(ScratchContext& context, SpanList& spans) {
  static const Regex placeAfterDate(
      "^[ \\t]{1,8}(?:a|in)[ \\t]{1,8}(\\p{Lu}[\\p{L}'’]*(?:[ \\t]{1,8}(?:(?:di|del|della|sul|in|al)[ \\t]{1,8})?"
      "\\p{Lu}[\\p{L}'’]*){0,3}(?:[ \\t]{0,8}\\([A-Z]{2}\\))?)");
  static const Regex elidedTail(
      "^[ \\t]{1,8}(?:nell['’]|dell['’]|all['’]|d['’])\\p{Lu}[\\p{L}\\p{M}'’-]*(?:[ \\t]{1,8}\\p{Lu}[\\p{L}\\p{M}'’-]*){0,2}");
  const std::u16string_view text = context.text();
  SpanList persons;
  for (const Span& s : spans) {
    if (s.type == "PERSONA") persons.push_back(s);
  }
  const OverlapTester personTester(persons);
  // New places are gathered apart because the loop below is still reading `spans`, and appending
  // to it there would invalidate the iteration.
  SpanList found;
  BirthPlaceLabels(context, personTester).find(found);
  for (const Span& s : spans) {
    if (s.type != "DATA") continue;
    std::u16string_view next = after(text, s.end, 140);
    if (auto m = placeAfterDate.matchAt(next, 0)) {
      found.push_back(makeSpan("LUOGO", text, s.end + m->groupStart(1), s.end + m->groupEnd(1)));
    }
  }
  spans.insert(spans.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
  for (Span& s : spans) {
    if (s.type != "LUOGO") continue;
    if (auto m = elidedTail.matchAt(after(text, s.end, 200), 0)) {
      s.end += m->end;
      // The value must be rebuilt whenever the end moves, or it would no longer match the offsets.
      // "Reggio" followed by " nell'Emilia" becomes one place.
      s.value = std::u16string(text.substr(s.start, s.end - s.start));
    }
  }
}

}  // namespace tarvela::detect
