// The Receipt: a record of what was done to one document on this device —
// when, to which file, which operations ran, how many values of each category
// were replaced, whether the user confirmed the review, and SHA-256
// fingerprints of the original and of what was produced. It is saved next to
// the prepared document as Markdown (for people) and JSON (for programs).
//
// A Receipt is a plain value. makeReceipt builds it once the output text is
// known; addReceiptArtifacts returns a copy that also lists the produced
// files, once their bytes exist. Fingerprints are 64 lower-case hexadecimal
// digits; texts are fingerprinted over their UTF-8 bytes. The JSON form
// writes the fields in the order they are declared below.
//
// Errors: addReceiptArtifacts throws Failure for a format other than "md",
// "txt" or "pdf" ("Formato non previsto per la ricevuta: …"). Everything else
// cannot fail: lone surrogates in names are written as U+FFFD and invalid
// UTF-8 in caller-supplied codes is replaced, never rejected.
//
// Thread-safety: pure functions.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/language.h"

namespace tarvela {

inline constexpr std::string_view kReceiptKind = "tarvela-ricevuta";
inline constexpr std::string_view kReceiptEngineVersion = "0.1.0";

struct ReceiptFile {
  std::u16string name;         // the output base name
  std::string sha256Original;  // of the original file's bytes
  std::string sha256Output;    // of the output text; of the produced file(s) once artifacts are added
};

struct ReceiptTokens {
  int64_t before = 0;
  int64_t after = 0;
};

// One produced file.
struct ReceiptArtifact {
  int part = 1;        // counts from 1
  std::string format;  // "md", "txt" or "pdf"
  std::string sha256;  // of the file's bytes
  int64_t bytes = 0;   // the file's size
};

struct Receipt {
  std::string kind{kReceiptKind};
  std::string engine{kReceiptEngineVersion};
  std::string createdAt;  // ISO 8601 UTC with milliseconds: "2026-10-18T09:30:00.000Z"
  ReceiptFile file;
  std::vector<std::string> operations;                    // "riduzione", "protezione"
  std::vector<std::pair<std::string, int64_t>> replaced;  // category code → count, in order of first replacement
  bool reviewedByUser = false;
  std::optional<ReceiptTokens> tokens;
  std::u16string notice;                                  // in the interface language
  std::optional<std::vector<ReceiptArtifact>> artifacts;  // set by addReceiptArtifacts
};

struct ReceiptInput {
  std::u16string fileName;  // the output base name
  // SHA-256 of the original file's bytes (the document keeps only this
  // fingerprint, not a copy of the file).
  std::string sha256Original;
  std::u16string output;  // the output text
  std::vector<std::string> operations;
  // Category code → count, in order of first replacement. Entries with a count
  // of 0 or less are dropped; a code listed twice has its counts added.
  std::vector<std::pair<std::string, int64_t>> replaced;
  bool reviewedByUser = false;
  std::optional<ReceiptTokens> tokens;
  std::optional<std::chrono::system_clock::time_point> now;  // default: the current time
  Language language = Language::en;  // of the notice
};

// The receipt of one document, without artifacts.
Receipt makeReceipt(const ReceiptInput& input);

// `receipt` with its artifacts: one per file of `files` (the produced files'
// bytes, in part order), all in `format`. file.sha256Output becomes the
// single artifact's fingerprint, or with several files the fingerprint of the
// parts manifest (see receiptManifestJson). Replaces any earlier artifacts.
Receipt addReceiptArtifacts(const Receipt& receipt, const std::vector<std::string>& files, const std::string& format);

// The parts manifest: the compact JSON text of `artifacts`, keys in the order
// part, format, sha256, bytes, e.g. [{"part":1,"format":"md","sha256":"…","bytes":12}].
std::string receiptManifestJson(const std::vector<ReceiptArtifact>& artifacts);

// The Italian label of a category code ("PERSONA" → "Nomi di persona"); an
// unknown code is its own label.
std::u16string receiptCategoryLabel(std::string_view code);

// The receipt as Markdown, lines joined with "\n" and no final newline. The
// body is Italian; the artifact lines follow `language`.
std::u16string receiptToMarkdown(const Receipt& receipt, Language language);

// The receipt as UTF-8 JSON indented by two spaces, no final newline;
// `tokens` and `artifacts` are left out when absent.
std::string receiptToJson(const Receipt& receipt);

}  // namespace tarvela
