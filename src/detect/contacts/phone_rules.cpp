/*
 * Judges whether a text holds the digits of a phone number and whether the words before a position
 * announce one. The shape check works on national digits, after isValidPhone has removed an
 * Italian prefix. The two label tests cut a window of 80 or 30 characters that ends at the
 * position and require the label to reach that end through a limited filler.
 */
#include "detect/contacts/phone_rules.h"

#include <string>

#include "core/regex.h"
#include "detect/label_tests.h"
#include "detect/text_chars.h"

namespace tarvela::detect {

bool hasItalianNumberShape(std::u16string_view digits) {
  for (char16_t c : digits) {
    if (!isAsciiDigit(c)) return false;
  }
  const size_t n = digits.size();
  if (n == 0) return false;
  if (digits[0] == '0') return n >= 8 && n <= 11;
  if (digits[0] == '3') return n == 10;
  // The length test comes first and keeps digits[1] and digits[2] in range.
  return n == 9 && digits[0] == '8' && digits[1] == '0' && (digits[2] == '0' || digits[2] == '3');
}

size_t italianPrefixLength(std::u16string_view text) {
  size_t i = 0;
  if (i < text.size() && text[i] == '(') ++i;
  if (i < text.size() && text[i] == '+') {
    ++i;
  } else if (text.substr(i, 2) == u"00") {
    i += 2;
  } else {
    return 0;
  }
  if (text.substr(i, 2) != u"39") return 0;
  i += 2;
  if (i < text.size() && text[i] == ')') ++i;
  return i;
}

bool isValidPhone(std::u16string_view text) {
  std::u16string digits;
  for (char16_t c : text) {
    char16_t d = ocrDigit(c);
    if (isAsciiDigit(d)) digits += d;
  }
  if (digits.size() < 8 || digits.size() > 15) return false;
  // The prefix is sought in the raw text, so look-alike letters count as digits of the number but
  // not as part of "0039".
  if (italianPrefixLength(text) > 0) {
    std::u16string_view national = digits;
    // "+39 06 1234567" gives the digits 39061234567; the first two go and the shape test sees
    // 061234567.
    if (national.substr(0, 4) == u"0039") {
      national.remove_prefix(4);
    } else if (national.substr(0, 2) == u"39") {
      national.remove_prefix(2);
    }
    return hasItalianNumberShape(national);
  }
  if (!text.empty() && (text[0] == '+' || text.substr(0, 2) == u"00")) return true;
  return hasItalianNumberShape(digits);
}

bool phoneLabelTest(std::u16string_view text, size_t position) {
  static const Regex label(
      "\\b(?:tel\\.?|telefono|telefonico|cell\\.?|cellulare|fax|mobile|recapito|numero[ \\t]+verde|whatsapp|sms)\\b",
      Regex::kIgnoreCase);
  static const Regex between(
      "^[ \\t.:]*(?:(?:ufficio|amministrazione|segreteria|acquisti|studio|personale|diretto|lavoro)[ \\t.:]*){0,3}"
      "(?:\\r?\\n[ \\t]*)?$",
      Regex::kIgnoreCase);
  size_t from = position > 80 ? position - 80 : 0;
  std::u16string_view window = text.substr(from, position - from);
  // For "tel. 06" the label ends before the dot, since \b does not hold between "." and a blank;
  // `between` then consumes the dot.
  size_t end = lastCountingLabelEnd(window, label);
  if (end == std::u16string_view::npos) return false;
  return between.matchAt(window.substr(end), 0).has_value();
}

bool phoneKeywordBefore(std::u16string_view text, size_t position) {
  // The optional "al" admits phrases such as "chiamare al 333".
  static const Regex keyword(
      "(tel|cell|telefon\\w*|fax|mobile|cellulare|recapito|chiama\\w*|numero|n\\.\\s*tel|whatsapp|sms)\\W{0,15}(al\\s+)?$",
      Regex::kIgnoreCase);
  size_t from = position > 30 ? position - 30 : 0;
  std::u16string_view window = text.substr(from, position - from);
  return keyword.test(window);
}

}  // namespace tarvela::detect
