#include "detect/contacts/phone_rules.h"

#include <string>

#include "core/regex.h"
#include "detect/label_tests.h"
#include "detect/text_chars.h"

namespace tarvela::detect {

bool hasItalianNumberShape(std::u16string_view digits) {
  static const Regex re("^(?:0\\d{7,10}|3\\d{9}|80[03]\\d{6})$");
  return re.matchAt(digits, 0).has_value();
}

bool isValidPhone(std::u16string_view text) {
  std::u16string digits;
  for (char16_t c : text) {
    char16_t d = ocrDigit(c);
    if (isAsciiDigit(d)) digits += d;
  }
  if (digits.size() < 8 || digits.size() > 15) return false;
  static const Regex italianPrefix("^\\(?(?:\\+|00)39\\)?");
  if (italianPrefix.matchAt(text, 0)) {
    std::u16string_view national = digits;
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
  size_t end = lastCountingLabelEnd(window, label);
  if (end == std::u16string_view::npos) return false;
  return between.matchAt(window.substr(end), 0).has_value();
}

bool phoneKeywordBefore(std::u16string_view text, size_t position) {
  static const Regex keyword(
      "(tel|cell|telefon\\w*|fax|mobile|cellulare|recapito|chiama\\w*|numero|n\\.\\s*tel|whatsapp|sms)\\W{0,15}(al\\s+)?$",
      Regex::kIgnoreCase);
  size_t from = position > 30 ? position - 30 : 0;
  return keyword.test(text.substr(from, position - from));
}

}  // namespace tarvela::detect
