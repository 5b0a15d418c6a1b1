/*
 * Turns the bytes of a DOCX package into Markdown by way of an HTML string. The package parts are
 * unpacked and parsed, number markers are put into the document tree before it becomes HTML, and
 * the markers in that HTML are then swapped for label holders that the Markdown step reads. Nested
 * scopes and moves let go of large intermediate forms before later ones are built.
 */
#include "ingest/docx/docx_to_markdown.h"

#include <memory>
#include <optional>

#include "core/crypto.h"
#include "core/failure.h"
#include "core/regex.h"
#include "core/utf.h"
#include "ingest/docx/docx_package.h"
#include "ingest/docx/docx_to_html.h"
#include "ingest/docx/html_to_markdown.h"
#include "ingest/docx/numbering.h"
#include "ingest/docx/styles.h"
#include "ingest/docx/word_xml.h"

namespace tarvela {
namespace {

// A quote inside the label is escaped because the Markdown step reads the label up to the first
// raw quote. The escapes stay in place until the final entity decoding.
std::u16string labelHolder(std::u16string_view label) {
  std::u16string holder = u"<span data-tarvela-number=\"";
  for (const char16_t c : label) {
    switch (c) {
      case u'&': holder += u"&amp;"; break;
      case u'<': holder += u"&lt;"; break;
      case u'"': holder += u"&quot;"; break;
      default: holder += c;
    }
  }
  holder += u"\"></span>";
  return holder;
}

}  // namespace

std::u16string replaceNumberMarkers(std::u16string_view html, const docx::MarkerTable& table) {
  if (table.empty()) return std::u16string(html);
  static const Regex kMarker("tarvela-number-[0-9a-f-]{36}-\\d+END");
  return kMarker.replaceAll(html, [&](const Regex::Match& match) {
    const std::u16string_view marker = html.substr(match.start, match.end - match.start);
    const auto label = table.find(std::u16string(marker));
    return label == table.end() ? std::u16string(marker) : labelHolder(label->second);
  });
}

std::u16string docxToMarkdown(std::string_view bytes) {
  using namespace docx;
  std::string html;
  MarkerTable markers;
  {
    std::optional<std::string> documentXml;
    std::optional<std::string> numberingXml;
    std::optional<std::string> stylesXml;
    {
      const DocxPackage package(bytes);
      documentXml = package.read("word/document.xml");
      if (!documentXml) throw Failure::docxCorrupt();
      numberingXml = package.read("word/numbering.xml");
      stylesXml = package.read("word/styles.xml");
    }
    const Numbering numbering = numberingXml ? Numbering::read(parseXmlPart(std::move(*numberingXml))->document) : Numbering();
    const Styles styles = stylesXml ? Styles::read(parseXmlPart(std::move(*stylesXml))->document) : Styles();
    const auto document = parseXmlPart(std::move(*documentXml));
    // A fresh UUID for each call keeps the markers distinct from marker-like text already in the
    // document.
    markers = injectNumberMarkers(document->document, numbering, tarvela::randomUuid());
    html = documentToHtml(document->document, styles, numbering);
  }  // the parsed parts are released before the text is rewritten
  std::u16string text = fromUtf8(html);
  // Swapping with an empty string gives up the buffer, which clear() would not promise.
  std::string().swap(html);
  if (!markers.empty()) text = replaceNumberMarkers(text, markers);
  return htmlToMarkdownOwned(std::move(text));
}

}  // namespace tarvela
