// Builds small PDF files in memory for the tests of the PDF reader and OCR.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace tarvela::testing {

// A page: its content stream, size and rotation, and optionally one grey
// image (8 bits per pixel, rows top first) available to the content as /Im1.
struct TestPage {
  std::string content;
  double width = 595;
  double height = 842;
  int rotate = 0;
  int imageWidth = 0;
  int imageHeight = 0;
  std::string imageGrey;
};

// Content that shows `text` (WinAnsi bytes) with Helvetica at (x, y).
inline std::string textAt(double x, double y, const std::string& text, double size = 12) {
  std::string escaped;
  for (char c : text) {
    if (c == '(' || c == ')' || c == '\\') escaped += '\\';
    escaped += c;
  }
  char head[128];
  std::snprintf(head, sizeof head, "BT /F1 %g Tf 1 0 0 1 %g %g Tm (", size, x, y);
  return head + escaped + ") Tj ET\n";
}

// Content that draws /Im1 over the whole page.
inline std::string imageCovering(double width, double height) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "q %g 0 0 %g 0 0 cm /Im1 Do Q\n", width, height);
  return buffer;
}

// A PDF of the pages with a correct cross-reference table and trailer.
inline std::string buildPdf(const std::vector<TestPage>& pages) {
  std::vector<std::string> objects;
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  std::string kids;
  int next = 4;
  for (const TestPage& page : pages) {
    kids += std::to_string(next) + " 0 R ";
    next += page.imageGrey.empty() ? 2 : 3;
  }
  objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
  objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  for (const TestPage& page : pages) {
    int self = static_cast<int>(objects.size()) + 1;
    char box[96];
    std::snprintf(box, sizeof box, "[0 0 %g %g]", page.width, page.height);
    std::string resources = "/Font << /F1 3 0 R >>";
    if (!page.imageGrey.empty()) resources += " /XObject << /Im1 " + std::to_string(self + 2) + " 0 R >>";
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox " + std::string(box) + " /Rotate " +
                      std::to_string(page.rotate) + " /Resources << " + resources + " >> /Contents " +
                      std::to_string(self + 1) + " 0 R >>");
    objects.push_back("<< /Length " + std::to_string(page.content.size()) + " >>\nstream\n" + page.content +
                      "\nendstream");
    if (!page.imageGrey.empty()) {
      objects.push_back("<< /Type /XObject /Subtype /Image /Width " + std::to_string(page.imageWidth) +
                        " /Height " + std::to_string(page.imageHeight) +
                        " /ColorSpace /DeviceGray /BitsPerComponent 8 /Length " +
                        std::to_string(page.imageGrey.size()) + " >>\nstream\n" + page.imageGrey + "\nendstream");
    }
  }
  std::string out = "%PDF-1.7\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(out.size());
    out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  size_t xref = out.size();
  out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char entry[32];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    out += entry;
  }
  out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return out;
}

}  // namespace tarvela::testing
