/*
 * Cuts a sentence-opening first word off person spans from the rule and coherence sources.
 * trimBaselinePersons sends the whole list through one functor, so the tokenised context, built on
 * first need, is shared by the spans of that text. Shape tests and word lists decide first; the
 * text is tokenised only when an ordinary word stands before what looks like a full name. A cut
 * moves the start alone, the end stays.
 */
#include "detect/persons/baseline_person_trim.h"

#include <vector>

#include "core/unicode.h"
#include "core/utf.h"
#include "detect/engines/scratch_context.h"
#include "detect/persons/name_context.h"
#include "detect/persons/words_of_text.h"
#include "detect/text_chars.h"
#include "detect/words/name_words.h"

namespace tarvela::detect {
namespace {

bool isLetterOrMark(char32_t cp) {
  if (cp < 0x80) return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
  return unicode::isLetter(cp) || unicode::isMark(cp);
}

bool isUpperCodePoint(char32_t cp) { return cp < 0x80 ? cp >= 'A' && cp <= 'Z' : unicode::isUpper(cp); }

}  // namespace

BaselinePersonTrim::BaselinePersonTrim(std::u16string_view text) : text_(text) {}
BaselinePersonTrim::~BaselinePersonTrim() = default;

Span BaselinePersonTrim::operator()(Span span) {
  if (span.type != "PERSONA" || (span.source != kSourceRule && span.source != kSourceCoherence)) return span;
  if (span.end > text_.size() || span.start >= span.end) return span;
  const std::u16string_view value = text_.substr(span.start, span.end - span.start);
  // A first word of letters and marks, spaces or tabs, an upper-case letter.
  size_t wordEnd = 0;
  while (wordEnd < value.size()) {
    const CodePoint cp = codePointAt(value, wordEnd);
    // An apostrophe or hyphen ends the word too, so in "D'Amico Rossi" no blank follows "D" and
    // the span is returned as it came.
    if (!isLetterOrMark(cp.value)) break;
    wordEnd += static_cast<size_t>(cp.units);
  }
  size_t rest = wordEnd;
  while (rest < value.size() && (value[rest] == u' ' || value[rest] == u'\t')) ++rest;
  if (wordEnd == 0 || rest == wordEnd || rest >= value.size() || !isUpperCodePoint(codePointAt(value, rest).value)) {
    return span;
  }
  const std::u16string_view first = value.substr(0, wordEnd);
  if (isGivenName(first)) return span;
  bool cut = isConnectiveWord(first);
  if (!cut) {
    const std::vector<std::u16string_view> restWords = whitespaceWords(value.substr(rest));
    bool laterPlainWord = false;
    // Starts at 1 because restWords[0] must itself be the given name; the plain word has to come
    // after it.
    for (size_t k = 1; k < restWords.size() && !laterPlainWord; ++k) {
      laterPlainWord = !isGivenName(restWords[k]) && !isParticle(restWords[k]);
    }
    cut = restWords.size() >= 2 && isGivenName(restWords[0]) && !isAllCapsWord(restWords[0]) && laterPlainWord &&
          commonWordOpensSentence(span.start, span.start + rest, span.end);
  }
  if (!cut) return span;
  span.start += rest;
  // The value is read again from the text to match the new start: "Oggi Mario Rossi" at 0 has rest
  // 5 and becomes "Mario Rossi" at 5.
  span.value = std::u16string(text_.substr(span.start, span.end - span.start));
  return span;
}

bool BaselinePersonTrim::commonWordOpensSentence(size_t wordStart, size_t restStart, size_t restEnd) {
  if (!context_) context_ = std::make_unique<ScratchContext>(text_);
  const size_t w = context_->tokenStartingAt(wordStart);
  const size_t restFirst = context_->tokenStartingAt(restStart);
  const size_t restLast = context_->tokenEndingAt(restEnd);
  // The rest must be whole words of the text to be looked for elsewhere.
  if (w == ScratchContext::npos || restFirst == ScratchContext::npos || restLast == ScratchContext::npos ||
      restLast < restFirst || w + 1 != restFirst) {
    // Without exact token borders, or when the word and the rest are not adjacent tokens, the
    // answer is no and the span stays whole.
    return false;
  }
  return sentenceStartCommonWord(*context_, w, restFirst, restLast);
}

SpanList trimBaselinePersons(std::u16string_view text, SpanList spans) {
  BaselinePersonTrim trim(text);
  for (Span& s : spans) s = trim(std::move(s));
  return spans;
}

}  // namespace tarvela::detect
