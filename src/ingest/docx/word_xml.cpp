/*
 * Parses XML parts and tells Word's elements apart by namespace rather than by prefix.
 * `parseXmlPart` turns the bytes of a part into a document, or throws. `NamespaceScope` then
 * follows the reader through the tree as a stack: `enter` adds an element's declarations, `leave`
 * drops them, and the lookups in between ask `resolve` what a prefix means at that point. Calls to
 * `enter` and `leave` must pair up, and an element must be entered before questions about it are
 * asked, since it may declare its own prefix.
 */
#include "ingest/docx/word_xml.h"

#include "core/failure.h"
#include "core/utf.h"

namespace tarvela::docx {
namespace {

constexpr std::string_view kWordTransitional = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr std::string_view kWordStrict = "http://purl.oclc.org/ooxml/wordprocessingml/main";
constexpr std::string_view kMarkupCompatibility = "http://schemas.openxmlformats.org/markup-compatibility/2006";

// The transitional and the strict form of the format use different URIs; mapping both to one value
// lets the other code treat them alike.
XmlNamespace namespaceOfUri(std::string_view uri) {
  if (uri == kWordTransitional || uri == kWordStrict) return XmlNamespace::Word;
  if (uri == kMarkupCompatibility) return XmlNamespace::MarkupCompatibility;
  return XmlNamespace::Other;
}

// "w:p" gives "w". A name without a colon gives the empty prefix, under which
// `NamespaceScope::enter` files a default `xmlns`.
std::string_view prefixOf(std::string_view qualified) {
  const std::size_t colon = qualified.find(':');
  return colon == std::string_view::npos ? std::string_view() : qualified.substr(0, colon);
}

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// True when the prolog (before the root element) holds a document type
// declaration or any other markup declaration.
bool hasMarkupDeclaration(std::string_view text) {
  std::size_t pos = 0;
  while (true) {
    while (pos < text.size() && isXmlSpace(text[pos])) ++pos;
    if (text.substr(pos, 2) == "<?") {
      // Searching from behind the opening characters keeps "<?>" from counting as closed by its
      // own question mark; the comment branch does the same for "<!-->".
      const std::size_t end = text.find("?>", pos + 2);
      if (end == std::string_view::npos) return false;  // malformed: the parser reports it
      pos = end + 2;
    } else if (text.substr(pos, 4) == "<!--") {
      const std::size_t end = text.find("-->", pos + 4);
      if (end == std::string_view::npos) return false;
      pos = end + 3;
    } else {
      // The first thing that is neither space, instruction nor comment decides: "<!DOCTYPE" gives
      // true, a root element false. Comments must be tested earlier because they also start with
      // "<!".
      return text.substr(pos, 2) == "<!";
    }
  }
}

}  // namespace

std::unique_ptr<XmlPart> parseXmlPart(std::string text) {
  auto part = std::make_unique<XmlPart>();
  // Parts are normalised to UTF-8 without a byte-order mark before parsing.
  const auto byteAt = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // The bytes are compared as unsigned, since 0xFF in a signed char is negative and would never
  // match. FF FE means little-endian, FE FF big-endian.
  const bool utf16Bom = text.size() >= 2 && ((byteAt(0) == 0xFF && byteAt(1) == 0xFE) || (byteAt(0) == 0xFE && byteAt(1) == 0xFF));
  if (utf16Bom) {
    const bool bigEndian = byteAt(0) == 0xFE;
    const auto decoded = decodeUtf16Strict(std::string_view(text).substr(2), bigEndian);
    if (!decoded) throw Failure::docxCorrupt();
    part->buffer = toUtf8(*decoded);
  } else if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    // The mark has to go before the prolog check, which would otherwise stop at its first byte and
    // report no declaration.
    part->buffer = text.substr(3);
  } else {
    part->buffer = std::move(text);
  }
  if (hasMarkupDeclaration(part->buffer)) throw Failure::docxCorrupt();

  // By default pugixml drops text made only of white space; `parse_ws_pcdata_single` keeps it when
  // it is the sole content of an element, as in a run text holding one space.
  constexpr unsigned kFlags = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;
  // Parsing in place makes the nodes point into `buffer`, so the buffer must stay unchanged and
  // live as long as the document. Both sit in one heap object, so returning the pointer moves
  // neither. The encoding is given explicitly because a converted part may still declare UTF-16.
  const pugi::xml_parse_result result =
      part->document.load_buffer_inplace(part->buffer.data(), part->buffer.size(), kFlags, pugi::encoding_utf8);
  if (!result || !part->document.document_element()) throw Failure::docxCorrupt();
  return part;
}

void NamespaceScope::enter(pugi::xml_node element) {
  // A mark is pushed even for an element without declarations, so that `leave` can pop exactly one
  // per element.
  marks_.push_back(bindings_.size());
  for (pugi::xml_attribute attribute = element.first_attribute(); attribute; attribute = attribute.next_attribute()) {
    const std::string_view name = attribute.name();
    if (name == "xmlns") {
      bindings_.push_back({std::string_view(), namespaceOfUri(attribute.value())});
    } else if (name.size() > 6 && name.substr(0, 6) == "xmlns:") {
      bindings_.push_back({name.substr(6), namespaceOfUri(attribute.value())});
    } else {
      continue;
    }
    ++generation_;
  }
}

void NamespaceScope::leave() {
  if (marks_.empty()) return;
  // With two bindings before an element that declares one, the mark is 2 and the list shrinks from
  // 3 to 2. The generation changes only if bindings went away, so the cached answer survives plain
  // elements.
  if (bindings_.size() != marks_.back()) {
    bindings_.resize(marks_.back());
    ++generation_;
  }
  marks_.pop_back();
}

// Remembers the last answer, which holds while prefix and generation are unchanged. The cache is
// written although the method is const, so two threads must not share one scope.
XmlNamespace NamespaceScope::resolve(std::string_view prefix) const {
  if (cachedGeneration_ == generation_ && cachedPrefix_ == prefix) return cachedNs_;
  XmlNamespace ns = XmlNamespace::Other;
  // Searching from the back lets the innermost declaration win; a prefix without a declaration
  // stays `Other`.
  for (auto it = bindings_.rbegin(); it != bindings_.rend(); ++it) {
    if (it->prefix == prefix) {
      ns = it->ns;
      break;
    }
  }
  cachedPrefix_ = prefix;
  cachedNs_ = ns;
  cachedGeneration_ = generation_;
  return ns;
}

XmlNamespace NamespaceScope::namespaceOf(pugi::xml_node element) const {
  return resolve(prefixOf(element.name()));
}

bool NamespaceScope::isWord(pugi::xml_node element, std::string_view local) const {
  return localName(element) == local && namespaceOf(element) == XmlNamespace::Word;
}

// An absent attribute and an empty one both give an empty view. The view points into the document
// and is valid only as long as that is.
std::string_view NamespaceScope::wordAttribute(pugi::xml_node element, std::string_view local) const {
  for (pugi::xml_attribute attribute = element.first_attribute(); attribute; attribute = attribute.next_attribute()) {
    const std::string_view name = attribute.name();
    const std::string_view prefix = prefixOf(name);
    // Unprefixed attributes belong to no namespace.
    if (prefix.empty() || name.substr(prefix.size() + 1) != local) continue;
    if (resolve(prefix) == XmlNamespace::Word) return attribute.value();
  }
  return {};
}

// The parent must already be entered. Each child is entered just for the test and left on return,
// so the caller has to enter the result before reading from it.
pugi::xml_node NamespaceScope::wordChild(pugi::xml_node parent, std::string_view local) {
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    ScopedElement entered(*this, child);
    if (isWord(child, local)) return child;
  }
  return {};
}

std::string_view NamespaceScope::wordChildValue(pugi::xml_node parent, std::string_view local) {
  const pugi::xml_node child = wordChild(parent, local);
  if (!child) return {};
  // The prefix of `val` may be declared on the child itself, so the child is entered again for the
  // attribute.
  ScopedElement entered(*this, child);
  return wordAttribute(child, "val");
}

std::string_view localName(pugi::xml_node element) {
  const std::string_view name = element.name();
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool isSkippedAlternative(NamespaceScope& scope, pugi::xml_node element) {
  if (scope.namespaceOf(element) != XmlNamespace::MarkupCompatibility) return false;
  const std::string_view local = localName(element);
  if (local != "Choice" && local != "Fallback") return false;
  // The mc:Choice elements among the siblings, in order.
  const pugi::xml_node parent = element.parent();
  // The search starts at the first sibling whichever branch is asked about, so the answers agree:
  // for Choice, Choice, Fallback, the first gives false and the other two true.
  for (pugi::xml_node sibling = parent.first_child(); sibling; sibling = sibling.next_sibling()) {
    if (sibling.type() != pugi::node_element) continue;
    ScopedElement entered(scope, sibling);
    if (scope.namespaceOf(sibling) == XmlNamespace::MarkupCompatibility && localName(sibling) == "Choice") {
      // The first Choice is read; every other branch is skipped.
      return sibling != element;
    }
  }
  return false;  // a Fallback without any Choice is read
}

}  // namespace tarvela::docx
