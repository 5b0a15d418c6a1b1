// WordprocessingML parts as XML trees, read by namespace rather than prefix.
//
// A DOCX part names its elements with prefixes bound by xmlns declarations;
// Word writes "w:", other producers may choose any prefix or a default
// namespace. pugixml keeps the names as written, so NamespaceScope tracks the
// declarations in force while a tree is walked and resolves each element to
// the namespace it really belongs to. Both the transitional and the strict
// WordprocessingML namespaces count as Word's.
//
// `parseXmlPart` refuses document type declarations (packages must not carry
// them; they are the vehicle of entity-expansion attacks) and never expands
// entities: only the five predefined ones and character references are
// decoded.
//
// `walkElements` visits a tree in document order without recursion, so a
// hostile nesting depth costs heap memory in proportion to the part's size
// and never overflows the stack.
//
// Thread-safety: plain values; use one per thread.
#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvela::docx {

enum class XmlNamespace { Other, Word, MarkupCompatibility };

// A parsed part: the tree and the buffer its strings live in.
struct XmlPart {
  std::string buffer;
  pugi::xml_document document;
};

// Parses a part (UTF-8, or UTF-16 with a byte-order mark). Throws
// Failure::docxCorrupt() on malformed XML, a document type declaration or an
// undecodable encoding.
std::unique_ptr<XmlPart> parseXmlPart(std::string text);

class NamespaceScope {
 public:
  // Adds the declarations made on `element`; call before resolving its name
  // or attributes, and pair with leave().
  void enter(pugi::xml_node element);
  void leave();

  // The namespace of an element's name (the element must have been entered).
  XmlNamespace namespaceOf(pugi::xml_node element) const;
  // True when `element` is Word's element `local`.
  bool isWord(pugi::xml_node element, std::string_view local) const;
  // The value of Word's attribute `local` on an entered element; "" when absent.
  std::string_view wordAttribute(pugi::xml_node element, std::string_view local) const;

  // The first child element of an entered `parent` that is Word's `local`;
  // an empty node when there is none.
  pugi::xml_node wordChild(pugi::xml_node parent, std::string_view local);
  // The value (w:val) of that child; "" when the child or its value is absent.
  std::string_view wordChildValue(pugi::xml_node parent, std::string_view local);

 private:
  struct Binding {
    std::string_view prefix;
    XmlNamespace ns;
  };
  XmlNamespace resolve(std::string_view prefix) const;

  std::vector<Binding> bindings_;
  std::vector<std::size_t> marks_;
  // One-entry cache of the last lookup, valid while the bindings are unchanged.
  mutable std::string_view cachedPrefix_;
  mutable XmlNamespace cachedNs_ = XmlNamespace::Other;
  mutable std::size_t cachedGeneration_ = static_cast<std::size_t>(-1);
  std::size_t generation_ = 0;
};

// The part of a qualified name after its prefix.
std::string_view localName(pugi::xml_node element);

// Keeps `element`'s declarations in scope for the lifetime of the guard.
class ScopedElement {
 public:
  ScopedElement(NamespaceScope& scope, pugi::xml_node element) : scope_(scope) { scope_.enter(element); }
  ~ScopedElement() { scope_.leave(); }
  ScopedElement(const ScopedElement&) = delete;
  ScopedElement& operator=(const ScopedElement&) = delete;

 private:
  NamespaceScope& scope_;
};

// True when `element` is an mc:Choice or mc:Fallback branch that readers skip:
// of the alternatives of an mc:AlternateContent only the first Choice is read
// (or the Fallback when there is no Choice), so content that a producer wrote
// twice (text boxes) is read once.
bool isSkippedAlternative(NamespaceScope& scope, pugi::xml_node element);

// Visits every element below `root` in document order. `visitor.enter(node,
// scope)` returns whether to visit the node's children; `visitor.leave(node,
// scope)` follows once they are done. The scope includes each node's own
// declarations during both calls. The visitor may insert children into the
// node it is entering.
template <class Visitor>
void walkElements(pugi::xml_node root, NamespaceScope& scope, Visitor& visitor) {
  pugi::xml_node node = root.first_child();
  while (node) {
    if (node.type() == pugi::node_element) {
      scope.enter(node);
      if (visitor.enter(node, scope) && node.first_child()) {
        node = node.first_child();
        continue;
      }
      visitor.leave(node, scope);
      scope.leave();
    }
    while (!node.next_sibling()) {
      node = node.parent();
      if (node == root || !node) return;
      visitor.leave(node, scope);
      scope.leave();
    }
    node = node.next_sibling();
  }
}

}  // namespace tarvela::docx
