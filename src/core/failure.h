// Failure: the one error type of the engine.
//
// Every operation that can fail throws a Failure. A Failure has a kind (which
// of the few named failures it is) and an engine message, written in Italian as
// the engine's messages always are. `InputTooLarge` also carries `what`, the
// limit that was passed ("bytes", "pages", "zip", "text"). The pipeline's edge
// turns a Failure into the user's language (see app/error_message.h).
//
// Detection and validators never throw: a candidate that cannot be read is
// simply not reported.
//
// Thread-safety: a Failure is an immutable value.
#pragma once

#include <exception>
#include <string>

namespace tarvela {

enum class FailureKind {
  InputTooLarge,         // an input limit was passed; what() names it
  DocxCorrupt,           // a DOCX that cannot be read
  PdfPasswordProtected,  // a PDF with a user password
  PdfDamaged,            // a PDF the reader cannot parse (the "InvalidPDFException" row)
  PdfUnsupportedText,    // PDF output would change characters
  UnsupportedFormat,     // no format rule matched
  ComponentMissing,      // a component loaded on demand (PDF reader, OCR engine, …) is unavailable
  PatternUnsupported,    // a text pattern of the program cannot be compiled here
  OcrCancelled,          // the user cancelled OCR
  Message,               // any other failure: the message says it all (codes such as "TOKEN_SPLIT_LIMIT" included)
};

class Failure : public std::exception {
 public:
  Failure(FailureKind kind, std::string message, std::string what = {})
      : kind_(kind), message_(std::move(message)), what_(std::move(what)) {}

  // Named constructors for the failures with fixed messages.
  static Failure inputTooLarge(const std::string& what);
  static Failure docxCorrupt();
  static Failure pdfPasswordProtected();
  static Failure pdfDamaged(const std::string& detail = {});
  static Failure pdfUnsupportedText();
  static Failure unsupportedFormat(const std::string& fileNameUtf8);
  static Failure componentMissing(const std::string& component);
  static Failure patternUnsupported(const std::string& detail);
  static Failure ocrCancelled();
  // A failure identified by its message alone (an engine message or a short code).
  static Failure message(std::string text) { return Failure(FailureKind::Message, std::move(text)); }

  FailureKind kind() const noexcept { return kind_; }
  // The engine message (Italian, UTF-8), or the short code.
  const std::string& message() const noexcept { return message_; }
  // For InputTooLarge: which limit ("bytes", "pages", "zip", "text"); empty otherwise.
  const std::string& limit() const noexcept { return what_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  FailureKind kind_;
  std::string message_;
  std::string what_;
};

}  // namespace tarvela
