#include "detect/identifiers/tolerant_identifiers.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/regex.h"
#include "detect/candidate_search.h"
#include "core/unicode.h"
#include "detect/contacts/phone_rules.h"
#include "detect/header_test.h"
#include "detect/identifiers/labels.h"
#include "detect/label_tests.h"
#include "detect/text_chars.h"
#include "detect/tolerant_reader.h"
#include "detect/validators/iban_check.h"
#include "detect/validators/tax_code_check.h"
#include "detect/validators/vat_check.h"

namespace tarvela::detect {
namespace {

using ByStart = std::unordered_multimap<size_t, const Span*>;

bool firstPassHas(const ByStart& byStart, size_t start, std::string_view type, const auto& accept) {
  auto [b, e] = byStart.equal_range(start);
  for (auto it = b; it != e; ++it) {
    if (it->second->type == type && accept(*it->second)) return true;
  }
  return false;
}

bool hasLower(std::u16string_view s) {
  for (char16_t c : s) {
    if (isAsciiLower(c)) return true;
  }
  return false;
}

bool hasWhiteSpace(std::u16string_view s) {
  for (char16_t c : s) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') return true;
  }
  return false;
}

bool isSkeletonDigit(char16_t c) {
  char16_t x = c | 0x20;
  return isAsciiDigit(c) || x == 'i' || x == 'o' || (isAsciiLetter(c) && x >= 'l' && x <= 'v');
}

// Every position where the skeleton reads: a letter not preceded by a letter
// or digit, then sixteen letters and digit-like characters of the right
// classes in all, each run of separators between them at most eight long,
// the last not followed by a letter or digit. Separators and letters or
// digits never overlap, so a reading has one way only; all readings are found
// in one pass by following, for every position of the skeleton, whether a
// reading has come that far (one bit each).
std::vector<size_t> skeletonStarts(std::u16string_view text) {
  constexpr uint32_t kLetterSlots = 0b1000100100111111;  // positions 0-5, 8, 11 and 15
  constexpr uint32_t kDigitSlots = 0b0111011011000000;   // positions 6, 7, 9, 10, 12, 13 and 14
  std::vector<size_t> starts;
  size_t recent[16];    // positions of the last sixteen letters and digits
  size_t count = 0;     // letters and digits seen so far
  uint32_t reading = 0;  // bit k: a reading has its position k at the last letter or digit
  size_t run = 0;       // separators since the last letter or digit
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (!isAsciiAlnum(c)) {
      if (reading & (1u << 15)) starts.push_back(recent[(count - 16) % 16]);
      reading = isReadingSeparator(c) && ++run <= 8 ? reading & ~(1u << 15) : 0;
      if (reading == 0) run = 0;
      continue;
    }
    uint32_t slots = (isAsciiLetter(c) ? kLetterSlots : 0) | (isSkeletonDigit(c) ? kDigitSlots : 0);
    bool wordStart = i == 0 || !isAsciiAlnum(text[i - 1]);
    reading = ((reading << 1) | (wordStart ? 1u : 0u)) & slots & 0xFFFF;
    recent[count++ % 16] = i;
    run = 0;
  }
  if (reading & (1u << 15)) starts.push_back(recent[(count - 16) % 16]);
  return starts;
}

// True when two digit-like characters follow `i`, each after at most eight separators.
bool twoDigitLikeFrom(std::u16string_view text, size_t i) {
  for (int k = 0; k < 2; ++k) {
    size_t run = 0;
    while (i < text.size() && isReadingSeparator(text[i]) && run <= 8) ++i, ++run;
    if (run > 8 || i >= text.size() || !isDigitLike(text[i])) return false;
    ++i;
  }
  return true;
}

// Where a tolerant IBAN can begin: two letters not preceded by a letter or
// digit, then two digit-like characters, each after at most eight separators.
size_t nextCountryStart(std::u16string_view text, size_t pos) {
  for (size_t c = pos; c + 2 < text.size(); ++c) {
    char16_t after = text[c + 2];
    if ((isReadingSeparator(after) || isDigitLike(after)) && isAsciiLetter(text[c + 1]) && isAsciiLetter(text[c]) &&
        (c == 0 || !isAsciiAlnum(text[c - 1])) && twoDigitLikeFrom(text, c + 2)) {
      return c;
    }
  }
  return kNoCandidate;
}

void taxCodes(std::u16string_view text, const ByStart& firstPass, HeaderTest& headers, SpanList& out) {
  // Letter ×6, digit-like ×2, letter, digit-like ×2, letter, digit-like ×3, letter, with up to
  // eight separators between any two; tried at every position as a look-ahead.
  static const Regex skeleton([] {
    const std::string L = "[A-Za-z]", D = "[0-9ILMNOPQRSTUVilmnopqrstuv]", S = "[ \\t\\r\\n.\\-]{0,8}";
    const std::string classes[16] = {L, L, L, L, L, L, D, D, L, D, D, L, D, D, D, L};
    std::string p = "(?<![A-Za-z0-9])(?=(";
    for (int i = 0; i < 16; ++i) p += (i ? S : "") + classes[i];
    return p + ")(?![A-Za-z0-9]))";
  }());
  static const Regex plainShape("^[A-Z]{6}\\d{2}[A-Z]\\d{2}[A-Z]\\d{3}[A-Z]$");
  const std::vector<size_t> starts = skeletonStarts(text);
  auto next = [&](size_t pos) { return nextListed(starts, pos); };
  forEachCandidateMatch(text, skeleton, next, [&](const Regex::Match& m) {
    size_t s = m.groupStart(1), e = m.groupEnd(1);
    std::u16string_view o = text.substr(s, e - s);
    if (o.size() > 128) return true;
    size_t lineFeeds = 0;
    for (char16_t c : o) lineFeeds += c == '\n';
    if (lineFeeds >= 2) return true;
    if (firstPassHas(firstPass, s, "CF", [&](const Span& f) { return f.end == e; })) return true;
    std::u16string compact;
    for (char16_t c : o) {
      if (!isReadingSeparator(c)) compact += c;
    }
    std::u16string upper = asciiUpper(compact);
    if (isValidTaxCode(upper)) {
      out.push_back(makeSpan("CF", text, s, e));
      return true;
    }
    std::u16string mapped = compact;
    for (size_t pos : {6, 7, 9, 10, 12, 13, 14}) mapped[pos] = ocrDigit(mapped[pos]);
    mapped = asciiUpper(mapped);
    bool accepted = false;
    if (o.size() == 16 && plainShape.matchAt(o, 0) && shortLabelTest(text, s, labels::taxCodeShort())) {
      accepted = true;
    } else if (hasTaxCodeStructure(upper) || hasTaxCodeStructure(mapped)) {
      accepted = labelOnLineTest(text, s, labels::taxCodeLine()) ||
                 ((!hasLower(o) || !hasWhiteSpace(o)) && isValidTaxCode(mapped)) ||
                 (!hasWhiteSpace(o) && headers.test(s, labels::taxCodeHeader()));
    }
    if (accepted) out.push_back(makeSpan("CF", text, s, e));
    return true;
  });
}

void ibans(std::u16string_view text, const ByStart& firstPass, HeaderTest& headers, SpanList& out) {
  static const Regex gate("[A-Za-z]{2}[0-9OIl]{2}");
  if (!labels::iban().test(text) && !gate.test(text)) return;
  static const Regex start("(?<![A-Za-z0-9])[A-Za-z]{2}(?=(?:[ \\t\\r\\n.\\-]{0,8}[0-9OIl]){2})");
  static const Regex plainHead("^[A-Z]{2}\\d{2}");
  static const Regex ocrHead("^[A-Za-z]{2}[0-9OIl]{2}");
  static const Regex mappedShape("^[A-Z]{2}\\d{2}[A-Z0-9]+$");
  auto next = [&](size_t pos) { return nextCountryStart(text, pos); };
  forEachCandidateMatch(text, start, next, [&](const Regex::Match& m) {
    size_t s = m.start;
    std::u16string country = asciiUpper(text.substr(s, 2));
    auto n = ibanLength(country);
    if (!n) return true;
    size_t length = static_cast<size_t>(*n);
    if (firstPassHas(firstPass, s, "IBAN", [&](const Span& f) {
          size_t compact = 0;
          for (char16_t c : f.value) compact += !isSpaceChar(c);
          return f.value.size() == length || compact == length;
        })) {
      return true;
    }
    std::u16string_view head = text.substr(s, 4);
    bool labelled = labelOnLineTest(text, s, labels::iban()) ||
                    (plainHead.matchAt(head, 0) && headers.test(s, labels::ibanHeader()));
    if (!labelled && !ocrHead.matchAt(head, 0)) return true;
    auto read = readTolerant(text, s, length, ReadingKind::Iban);
    if (!read) return true;
    std::u16string upper = asciiUpper(read->value);
    std::u16string mapped = read->value.substr(0, 2);
    for (size_t i = 2; i < read->value.size(); ++i) mapped += ocrDigit(read->value[i]);
    mapped = asciiUpper(mapped);
    if (mappedShape.matchAt(mapped, 0) && (isValidIban(upper) || isValidIban(mapped) || labelled)) {
      out.push_back(makeSpan("IBAN", text, s, read->end));
    }
    return true;
  });
}

void vatNumbers(std::u16string_view text, const ByStart& firstPass, SpanList& out) {
  static const Regex elevenDigits("\\d{11}");
  static const Regex prefixedGate("[Ii][Tt][ \\t\\r\\n.\\-]{0,8}[0-9OIl]");
  if (!labels::vatLine().test(text) && !elevenDigits.test(text) && !prefixedGate.test(text)) return;
  static const Regex candidate(
      "(?<![A-Za-z0-9])(?:[Ii][Tt][ \\t\\r\\n.\\-]{0,8})?[0-9OIl](?:[ \\t\\r\\n.\\-]{0,8}[0-9OIl]){10}(?![A-Za-z0-9])");
  static const Regex plain("^\\d{11}$");
  static const Regex dateOrCode("\\b\\d{1,2}[.\\-]\\d{1,2}[.\\-]\\d{2,4}\\b|\\b\\d{4}-\\d{7}\\b");
  candidate.forEach(text, [&](const Regex::Match& m) {
    size_t s = m.start;
    if (firstPassHas(firstPass, s, "PIVA", [&](const Span& f) { return f.end == m.end; })) return true;
    std::u16string_view match = text.substr(s, m.end - s);
    bool prefixed = match.size() >= 2 && (match[0] == 'I' || match[0] == 'i') && (match[1] == 'T' || match[1] == 't');
    bool labelled = labelOnLineTest(text, s, labels::vatLine());
    if (!prefixed && !labelled && !plain.matchAt(match, 0)) return true;
    if (dateOrCode.test(prefixed ? match.substr(2) : match)) return true;
    auto read = readTolerant(text, s, prefixed ? 13 : 11, ReadingKind::Vat);
    if (!read) return true;
    if (!prefixed && !labelled && ((s > 0 && text[s - 1] == '+') || phoneLabelTest(text, s))) return true;
    std::u16string digits;
    for (size_t i = prefixed ? 2 : 0; i < read->value.size(); ++i) digits += ocrDigit(read->value[i]);
    bool allDigits = digits.size() == 11;
    for (char16_t c : digits) allDigits = allDigits && isAsciiDigit(c);
    if (allDigits && (isValidVatNumber(digits) || labelled)) out.push_back(makeSpan("PIVA", text, s, read->end));
    return true;
  });
}

}  // namespace

void readTolerantIdentifiers(std::u16string_view text, const SpanList& firstPass, SpanList& out) {
  ByStart byStart;
  for (const Span& s : firstPass) {
    if (s.type == "CF" || s.type == "PIVA" || s.type == "IBAN") byStart.emplace(s.start, &s);
  }
  HeaderTest headers(text);
  taxCodes(text, byStart, headers, out);
  ibans(text, byStart, headers, out);
  vatNumbers(text, byStart, out);
}

}  // namespace tarvela::detect
