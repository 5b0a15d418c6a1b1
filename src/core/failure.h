// Failure: the one error type of the program.
//
// Every operation that can fail throws a Failure. A Failure has a kind, one
// for each distinct failure, with its parameter where it has one (the limit
// that was passed, a file name, a path, a token, a format), and an engine
// message written in Italian as the engine's messages always are (what()).
// Code decides by kind, never by the message. The text the user reads, in
// the interface language, comes from one table (app/error_message.h).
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
  // Reading a document
  InputTooLarge,         // an input limit was passed; detail(): "bytes", "pages", "zip" or "text"
  DocxCorrupt,           // a DOCX that cannot be read
  PdfPasswordProtected,  // a PDF with a user password
  PdfDamaged,            // a PDF the reader cannot parse
  PdfOutOfMemory,        // the PDF reader ran out of memory
  UnsupportedFormat,     // no format rule matched; detail(): the file name
  InvalidUtf16,          // a text with a UTF-16 byte-order mark that is not UTF-16
  ComponentMissing,      // a component loaded on demand is unavailable; detail(): which
  PatternUnsupported,    // a text pattern of the program cannot be compiled here
  OcrCancelled,          // the user cancelled OCR
  OcrFailed,             // recognition started but could not finish
  NoText,                // the input holds no readable text
  NoTextAfterOcr,        // a PDF with no readable word even after OCR
  TooManyPages,          // a document over the pages the desktop prepares; detail(): its page count
  AlreadyMasked,         // a file of a batch that already holds placeholder-like text
  // Tokens and parts
  SpecialToken,          // a special token in a text; detail(): the token
  TokenLimitTooLow,      // a split limit below the smallest allowed
  TokenSplitLimit,       // a Placeholder does not fit in one part
  // Placeholders, maps and restoration
  PlaceholderIndexInvalid,    // a previous-map key that is not a valid Placeholder
  PlaceholderSpaceExhausted,  // no free Placeholder number left in a category
  RestoredTextTooLong,        // a text or restored text over the length limit
  PlaceholdersChanged,        // an edit changed the Placeholders
  OriginalMetadataMissing,    // the version record a text needs is absent or does not fit
  OriginalHistoryFull,        // the history of released versions is full
  PassphraseTooShort,         // a passphrase under 8 characters
  PassphraseBlank,            // a passphrase of white space only
  MapNotRecognised,           // not a Map file, or a map that may not be written
  MapWrongPassphrase,         // a Map file that does not decrypt to a valid map
  // Writing outputs
  PdfUnsupportedText,    // PDF output would change characters
  PdfWriteFailed,        // the PDF library could not write the document
  FontDamaged,           // the carried font cannot be read; detail() (and the message): what is wrong
  UnknownOutputFormat,   // a format the program does not write; detail(): the format
  ZipLimit,              // an archive over 65,535 entries or 4 GiB
  // Files of the command line
  FileNotFound,          // detail(): the path
  NotAFile,              // detail(): the path
  CannotWrite,           // detail(): the path
  // The system
  CryptoFailure,         // the cryptography library failed
  Localized,             // a message already in the interface language (the programs' own notices)
};

class Failure : public std::exception {
 public:
  Failure(FailureKind kind, std::string message, std::string detail = {})
      : kind_(kind), message_(std::move(message)), detail_(std::move(detail)) {}

  // Named constructors, one for each kind.
  static Failure inputTooLarge(const std::string& limit);
  static Failure docxCorrupt();
  static Failure pdfPasswordProtected();
  static Failure pdfDamaged();
  static Failure pdfOutOfMemory();
  static Failure unsupportedFormat(const std::string& fileNameUtf8);
  static Failure invalidUtf16();
  static Failure componentMissing(const std::string& component);
  static Failure patternUnsupported(const std::string& detail);
  static Failure ocrCancelled();
  static Failure ocrFailed();
  static Failure noText();
  static Failure noTextAfterOcr();
  static Failure tooManyPages(int pages);
  static Failure alreadyMasked();
  static Failure specialToken(const std::string& tokenUtf8);
  static Failure tokenLimitTooLow();
  static Failure tokenSplitLimit();
  static Failure placeholderIndexInvalid();
  static Failure placeholderSpaceExhausted();
  static Failure restoredTextTooLong();
  static Failure placeholdersChanged();
  static Failure originalMetadataMissing();
  static Failure originalHistoryFull();
  static Failure passphraseTooShort();
  static Failure passphraseBlank();
  static Failure mapNotRecognised();
  static Failure mapWrongPassphrase();
  static Failure pdfUnsupportedText();
  static Failure pdfWriteFailed();
  static Failure fontDamaged(const std::string& what);
  static Failure unknownOutputFormat(const std::string& format);
  static Failure zipLimit();
  static Failure fileNotFound(const std::string& path);
  static Failure notAFile(const std::string& path);
  static Failure cannotWrite(const std::string& path);
  static Failure cryptoFailure();
  // A message the program already wrote in the interface language.
  static Failure localized(std::string text) { return Failure(FailureKind::Localized, std::move(text)); }

  FailureKind kind() const noexcept { return kind_; }
  // The engine message (Italian, UTF-8), or the short code of the kinds that
  // have one ("TOKEN_SPLIT_LIMIT", "PLACEHOLDERS_CHANGED", …).
  const std::string& message() const noexcept { return message_; }
  // The failure's parameter (see FailureKind); empty when it has none.
  const std::string& detail() const noexcept { return detail_; }
  // For InputTooLarge: which limit ("bytes", "pages", "zip", "text").
  const std::string& limit() const noexcept { return detail_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  FailureKind kind_;
  std::string message_;
  std::string detail_;
};

}  // namespace tarvela
