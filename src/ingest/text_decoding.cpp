#include "ingest/text_decoding.h"

#include <algorithm>

#include "core/failure.h"
#include "core/utf.h"

namespace tarvela {

std::u16string decodeText(std::string_view bytes) {
  auto startsWith = [&](unsigned char a, unsigned char b) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == a &&
           static_cast<unsigned char>(bytes[1]) == b;
  };
  std::u16string text;
  if (startsWith(0xFF, 0xFE) || startsWith(0xFE, 0xFF)) {
    bool bigEndian = startsWith(0xFE, 0xFF);
    auto decoded = decodeUtf16Strict(bytes.substr(2), bigEndian);
    if (!decoded) throw Failure::invalidUtf16();
    text = std::move(*decoded);
  } else {
    std::string_view body = bytes;
    if (body.size() >= 3 && body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
    auto decoded = decodeUtf8Strict(body);
    text = decoded ? std::move(*decoded) : decodeWindows1252(bytes);
  }
  if (!text.empty() && text[0] == u'\uFEFF') text.erase(0, 1);
  return text;
}

std::vector<std::u16string> splitFormFeedPages(std::u16string_view text) {
  // Sized once: a file of form feeds alone has as many pages as bytes, and a
  // vector growing by doubling would hold up to half as much again.
  std::vector<std::u16string> pages;
  pages.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), u'\f')) + 1);
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\f') {
      pages.emplace_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  pages.emplace_back(text.substr(start));
  return pages;
}

}  // namespace tarvela
