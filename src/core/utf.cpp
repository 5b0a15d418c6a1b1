/*
 * Moves text between encodings one code point at a time. Both UTF-8 readers share one sequence
 * decoder that reports a bad sequence and leaves the response to its caller: the lenient reader
 * writes U+FFFD and goes on, the strict one gives up. UTF-16 bytes are first assembled into units
 * and then checked for pairing, while windows-1252 needs one table lookup per byte.
 */
#include "core/utf.h"

namespace tarvela {

// `pos` must lie inside the text, since it is not checked. For D83D DE00 the sum is 0x10000 +
// (0x3D << 10) + 0x200 = 0x1F600, with units 2.
CodePoint codePointAt(std::u16string_view text, size_t pos) noexcept {
  char16_t c = text[pos];
  if (isHighSurrogate(c) && pos + 1 < text.size() && isLowSurrogate(text[pos + 1])) {
    return {static_cast<char32_t>(0x10000 + ((c - 0xD800) << 10) + (text[pos + 1] - 0xDC00)), 2};
  }
  return {c, 1};
}

void appendCodePoint(std::u16string& out, char32_t cp) {
  if (cp >= 0x10000) {
    // The subtraction leaves 20 bits for the two halves: 0x1F600 becomes 0xF600, whose top ten
    // bits give D83D and low ten give DE00.
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(cp));
  }
}

static void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string toUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  for (size_t i = 0; i < text.size();) {
    CodePoint cp = codePointAt(text, i);
    i += cp.units;
    // `i` has already moved on, so the unit just read is at i - 1. Surrogates that formed a pair
    // have units 2 and are not lone.
    bool lone = cp.units == 1 && (isHighSurrogate(text[i - 1]) || isLowSurrogate(text[i - 1]));
    appendUtf8(out, lone ? 0xFFFD : cp.value);
  }
  return out;
}

// Decodes one UTF-8 sequence at `i`; returns the code point and advances `i`,
// or returns nullopt (and advances past the maximal invalid prefix, at least one byte).
static std::optional<char32_t> nextUtf8(std::string_view s, size_t& i) {
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  if (c < 0x80) {
    ++i;
    return c;
  }
  int len;
  char32_t cp;
  // Bounds for the second byte only. The narrower ones reject overlong forms after E0 and F0 and
  // values above U+10FFFF after F4.
  unsigned char lo = 0x80, hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2, cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3, cp = c & 0x0F;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;  // no encoded surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4, cp = c & 0x07;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    ++i;
    return std::nullopt;
  }
  ++i;
  for (int k = 1; k < len; ++k, ++i) {
    if (i >= s.size()) return std::nullopt;
    unsigned char t = b(i);
    // `i` stays on the offending byte, which is then read as the start of the next sequence: E2 82
    // 41 gives one U+FFFD and then "A".
    if (t < lo || t > hi) return std::nullopt;
    lo = 0x80, hi = 0xBF;
    cp = (cp << 6) | (t & 0x3F);
  }
  return cp;
}

std::u16string fromUtf8(std::string_view bytes) {
  std::u16string out;
  // One unit per byte is always enough, because even a four-byte sequence yields only two units.
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    auto cp = nextUtf8(bytes, i);
    appendCodePoint(out, cp ? *cp : 0xFFFD);
  }
  return out;
}

std::optional<std::u16string> decodeUtf8Strict(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    auto cp = nextUtf8(bytes, i);
    if (!cp) return std::nullopt;
    appendCodePoint(out, *cp);
  }
  return out;
}

std::optional<std::u16string> decodeUtf16Strict(std::string_view bytes, bool bigEndian) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  std::u16string out(bytes.size() / 2, u'\0');
  for (size_t k = 0; k < out.size(); ++k) {
    auto b0 = static_cast<unsigned char>(bytes[2 * k]);
    auto b1 = static_cast<unsigned char>(bytes[2 * k + 1]);
    out[k] = static_cast<char16_t>(bigEndian ? (b0 << 8 | b1) : (b1 << 8 | b0));
  }
  for (size_t k = 0; k < out.size(); ++k) {
    if (isHighSurrogate(out[k])) {
      if (k + 1 >= out.size() || !isLowSurrogate(out[k + 1])) return std::nullopt;
      // Steps over the low half of a valid pair; otherwise the next round would reject it as
      // unpaired.
      ++k;
    } else if (isLowSurrogate(out[k])) {
      return std::nullopt;
    }
  }
  return out;
}

std::u16string decodeWindows1252(std::string_view bytes) {
  // 0x80..0x9F; unassigned bytes keep their own value (C1 controls).
  static constexpr char16_t high[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  std::u16string out(bytes.size(), u'\0');
  for (size_t i = 0; i < bytes.size(); ++i) {
    auto c = static_cast<unsigned char>(bytes[i]);
    out[i] = (c >= 0x80 && c <= 0x9F) ? high[c - 0x80] : static_cast<char16_t>(c);
  }
  return out;
}

}  // namespace tarvela
