// pdf_extract: extracts the page texts of a PDF, for timing and memory
// measurements of the PDF reader against other tools.
//
//   pdf_extract [--ocr] FILE > pages.txt
//
// Writes the pages in UTF-8, each followed by a form feed; with --ocr the
// thin pages are recognised. Exit status 1 with the failure's message on
// stderr when the file cannot be read.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stop_token>
#include <string>

#include "core/failure.h"
#include "core/utf.h"
#include "ingest/pdf/pdf_pages.h"

int main(int argc, char** argv) {
  bool ocr = false;
  std::string path;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--ocr") {
      ocr = true;
    } else {
      path = arg;
    }
  }
  if (path.empty()) {
    std::cerr << "usage: pdf_extract [--ocr] FILE\n";
    return 2;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "cannot open " << path << "\n";
    return 1;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  const std::string bytes = buffer.str();

  try {
    tarvela::PdfReader reader;
    std::stop_source stop;
    tarvela::OcrSession session(
        stop.get_token(), [](int pages, int total) { std::cerr << "OCR: " << pages << " of " << total << " pages\n"; },
        [](int done, int pages) { std::cerr << "OCR: " << done << "/" << pages << "\n"; });
    std::vector<std::u16string> pages = tarvela::extractPdfPages(bytes, reader, ocr ? &session : nullptr, nullptr);
    std::string out;
    for (const std::u16string& page : pages) {
      out += tarvela::toUtf8(page);
      out += '\f';
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
  } catch (const tarvela::Failure& failure) {
    std::cerr << failure.message() << "\n";
    return 1;
  }
  return 0;
}
