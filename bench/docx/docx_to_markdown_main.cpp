// Converts one DOCX file to Markdown (stdout); the benchmark's whole process.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "core/failure.h"
#include "core/utf.h"
#include "ingest/docx/docx_to_markdown.h"

// Holds the whole input in memory, converts it and writes UTF-8; exits with 2 on a wrong argument
// count, 1 when opening or conversion fails.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: docx_to_markdown FILE.docx\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "cannot open " << argv[1] << "\n";
    return 1;
  }
  // The parentheses around the first iterator stop this parsing as a function declaration.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    // Conversion finishes before any output, so a Failure leaves stdout empty.
    const std::string markdown = tarvela::toUtf8(tarvela::docxToMarkdown(bytes));
    std::fwrite(markdown.data(), 1, markdown.size(), stdout);
    std::fputc('\n', stdout);
  } catch (const tarvela::Failure& failure) {
    std::cerr << failure.message() << "\n";
    return 1;
  }
  return 0;
}
