// htmlToMarkdown: the converter's HTML rewritten as compact Markdown.
//
// Eleven rewrites, in order: tables become pipe tables; h1–h6 become "#"
// headings; lists without nested lists become one line per item ("5. …" from
// a label holder, else the item's position in an ol, or "- " in a ul); items
// and list tags that remain become "- " lines and line breaks; bold and
// italic spans become ** and _ (adjacent spans merged first); br becomes a
// line break and </p> a blank line, other tags go; entities are decoded when
// `topLevel`; empty bold spans vanish; three or more line breaks become two
// and the result is trimmed.
//
// An element is the text from an opening tag (with any attributes) to the
// nearest following closing tag of the same name; names are case-sensitive.
// Table cells and list items are rewritten by nested calls with `topLevel`
// false, so entities are decoded once, at the end.
//
// A label holder is `<span data-tarvela-number="LABEL"></span>` with the
// label escaped (&amp; &lt; &quot;): it carries a list item's number.
//
// Runs in time linear in the input (each rewrite is one forward scan).
// Thread-safety: a pure function; never throws.
#pragma once

#include <string>
#include <string_view>

namespace tarvela {

std::u16string htmlToMarkdown(std::u16string_view html, bool topLevel = true);

// The same, rewriting the caller's HTML in place of a copy (for whole documents).
std::u16string htmlToMarkdownOwned(std::u16string html, bool topLevel = true);

}  // namespace tarvela
