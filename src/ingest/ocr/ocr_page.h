// OcrPage: a page that OCR can draw and read, whatever document it comes from.
//
// The OCR session asks a page for its size and for an RGB image of it at a
// chosen scale; the PDF reader implements this for its pages. Keeping the
// interface here lets OCR work without knowing the PDF library.
//
// Thread-safety: an implementation must allow render() from any thread (the
// PDF reader serialises access to its library).
#pragma once

#include <cstddef>
#include <vector>

namespace tarvela {

// An RGB image, 3 bytes per pixel, rows of `stride` bytes, top row first.
struct RgbImage {
  int width = 0;
  int height = 0;
  size_t stride = 0;
  std::vector<unsigned char> pixels;
};

// A page's size in points (1/72 inch) as it is displayed (rotation applied).
struct PageSize {
  double width = 0;
  double height = 0;
};

class OcrPage {
 public:
  virtual ~OcrPage() = default;
  virtual PageSize size() const = 0;
  // Draws the page for printing, enlarged `scale` times, on a white image of
  // exactly width x height pixels. May throw Failure.
  virtual RgbImage render(double scale, int width, int height) const = 0;
};

}  // namespace tarvela
