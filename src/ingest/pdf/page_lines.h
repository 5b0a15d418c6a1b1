// Rebuilding the lines of a page from positioned text fragments.
//
// The PDF reader yields a page's text as fragments: runs of text, each with
// the origin of its first glyph on the baseline, in the PDF's page space (y
// grows upwards). A fragment joins the first line already opened whose y lies
// less than 2.5 units from its own; otherwise it opens a new line at its y (a
// line keeps the y of the fragment that opened it). Lines are then ordered
// top to bottom, the fragments of a line left to right, joined with one
// space, and every run of white space is reduced to one space.
//
// Thread-safety: pure function.
#pragma once

#include <string>
#include <vector>

namespace tarvela {

struct TextFragment {
  double x = 0;
  double y = 0;
  std::u16string str;
};

// The page text: its lines joined with "\n" ("" without fragments). Empty
// fragments are ignored; a line holding only white space stays as an empty
// line.
std::u16string pageTextFromFragments(const std::vector<TextFragment>& fragments);

}  // namespace tarvela
