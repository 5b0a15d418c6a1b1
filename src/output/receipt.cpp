/*
 * Builds receipts as values and renders them as Markdown or JSON. makeReceipt normalizes the input
 * and fingerprints the output text; addReceiptArtifacts later works on a copy, replacing that
 * fingerprint with one taken from the produced files. Both renderers only read the finished
 * receipt, so the totals and the notice are settled before they run. artifactsJson serves the
 * manifest and the JSON receipt alike, which keeps the hashed list and the saved list in the same
 * form.
 */
#include "output/receipt.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "core/failure.h"
#include "core/sha256.h"
#include "core/utf.h"

namespace tarvela {
namespace {

using Json = nlohmann::ordered_json;

// Codes and operations come from the caller as UTF-8; a stray invalid byte must
// not turn writing a receipt into a failure, so the writer replaces it.
std::string dumpJson(const Json& json, int indent) {
  return json.dump(indent, ' ', false, Json::error_handler_t::replace);
}

// Splits the time into a calendar day and the time within it. Both steps round down rather than
// toward zero, so the remainder is never negative: one millisecond before the epoch gives
// 1969-12-31T23:59:59.999Z.
std::string isoUtcMillis(std::chrono::system_clock::time_point now) {
  using namespace std::chrono;
  const auto millis = floor<milliseconds>(now);
  const auto day = floor<days>(millis);
  const year_month_day date{day};
  const hh_mm_ss<milliseconds> time{millis - day};
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()), static_cast<int>(time.subseconds().count()));
  return text;
}

// Any language other than Italian gets the English notice.
std::u16string notice(Language language) {
  if (language == Language::it) {
    return u"Questa ricevuta elenca che cosa è stato sostituito sul tuo dispositivo e quando, e indica se hai "
           u"confermato la revisione. Non è una certificazione e non attesta l\u2019anonimato del testo.";
  }
  return u"This receipt lists what was replaced on your device and when, and records whether you confirmed the "
         u"review. It is not a certification and does not attest to the anonymity of the text.";
}

Json artifactsJson(const std::vector<ReceiptArtifact>& artifacts) {
  // Started explicitly as an array so that an empty list is written as [] and not null.
  Json list = Json::array();
  for (const ReceiptArtifact& a : artifacts) {
    // ordered_json keeps keys in insertion order. The manifest's fingerprint is taken over this
    // text, so reordering or renaming a key changes the fingerprint of every receipt with several
    // parts.
    list.push_back(Json{{"part", a.part}, {"format", a.format}, {"sha256", a.sha256}, {"bytes", a.bytes}});
  }
  return list;
}

std::u16string number(int64_t value) { return fromUtf8(std::to_string(value)); }

std::u16string code(std::string_view text) { return u"`" + fromUtf8(text) + u"`"; }

}  // namespace

// The notice is fixed here in input.language and stored as text; the renderers print it as it
// stands.
Receipt makeReceipt(const ReceiptInput& input) {
  Receipt receipt;
  receipt.createdAt = isoUtcMillis(input.now.value_or(std::chrono::system_clock::now()));
  receipt.file.name = input.fileName;
  receipt.file.sha256Original = input.sha256Original;
  // The explicit view selects the overload for UTF-16 text. addReceiptArtifacts passes a byte view
  // instead, because files are hashed as they are.
  receipt.file.sha256Output = sha256Hex(std::u16string_view(input.output));
  receipt.operations = input.operations;
  // A code listed twice is counted once, at its first position, so the JSON
  // object (which cannot repeat a key) and the Markdown table agree.
  for (const auto& item : input.replaced) {
    const std::string& category = item.first;
    const int64_t count = item.second;
    // Dropped before the lookup, so a negative count cannot lower a total already gathered, and a
    // category with nothing replaced gets no row.
    if (count <= 0) continue;
    auto same = std::find_if(receipt.replaced.begin(), receipt.replaced.end(),
                             [&](const auto& entry) { return entry.first == category; });
    if (same == receipt.replaced.end()) {
      receipt.replaced.emplace_back(category, count);
    } else {
      // For example PERSONA 2, CF 1, PERSONA 3 becomes PERSONA 5, CF 1.
      same->second += count;
    }
  }
  receipt.reviewedByUser = input.reviewedByUser;
  receipt.tokens = input.tokens;
  receipt.notice = notice(input.language);
  return receipt;
}

Receipt addReceiptArtifacts(const Receipt& receipt, const std::vector<std::string>& files, const std::string& format) {
  // Checked before any hashing, and also when the file list is empty.
  if (format != "md" && format != "txt" && format != "pdf") {
    throw Failure::unknownOutputFormat(format);
  }
  std::vector<ReceiptArtifact> artifacts;
  artifacts.reserve(files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    artifacts.push_back(ReceiptArtifact{static_cast<int>(i + 1), format, sha256Hex(std::string_view(files[i])),
                                        static_cast<int64_t>(files[i].size())});
  }
  Receipt result = receipt;
  // Must come before the move below, which empties the local list. One file is identified by its
  // own fingerprint, so hashing that file is enough to check it; otherwise the manifest text is
  // hashed, which covers each part's number, format, size and fingerprint.
  result.file.sha256Output =
      artifacts.size() == 1 ? artifacts.front().sha256 : sha256Hex(std::string_view(receiptManifestJson(artifacts)));
  result.artifacts = std::move(artifacts);
  return result;
}

std::string receiptManifestJson(const std::vector<ReceiptArtifact>& artifacts) {
  return dumpJson(artifactsJson(artifacts), -1);
}

// Codes are compared exactly, case included, by scanning the table. A code that isn't listed is
// shown as it is, so a new category still appears in the receipt before it has a label.
std::u16string receiptCategoryLabel(std::string_view code) {
  static constexpr std::array<std::pair<std::string_view, std::u16string_view>, 15> kLabels{{
      {"PERSONA", u"Nomi di persona"},
      {"CF", u"Codici fiscali"},
      {"PIVA", u"Partite IVA"},
      {"IBAN", u"IBAN"},
      {"EMAIL", u"E-mail"},
      {"PEC", u"PEC"},
      {"TELEFONO", u"Telefoni"},
      {"TARGA", u"Targhe"},
      {"RG", u"Numeri di R.G."},
      {"RGNR", u"Numeri di R.G.N.R."},
      {"DATA", u"Date di nascita"},
      {"INDIRIZZO", u"Indirizzi"},
      {"SOCIETA", u"Società"},
      {"LUOGO", u"Luoghi di nascita"},
      {"RISERVATO", u"Voci del dizionario personale"},
  }};
  for (const auto& [key, label] : kLabels) {
    if (key == code) return std::u16string(label);
  }
  return fromUtf8(code);
}

std::u16string receiptToMarkdown(const Receipt& receipt, Language language) {
  // Affects the artifact lines and the label of the manifest fingerprint only.
  const bool en = language == Language::en;
  std::vector<std::u16string> lines;
  lines.push_back(u"# Ricevuta Tarvela");
  lines.push_back(u"- Data e ora: " + fromUtf8(receipt.createdAt));
  lines.push_back(u"- File: " + receipt.file.name);
  std::u16string operations;
  for (const std::string& op : receipt.operations) {
    if (!operations.empty()) operations += u", ";
    operations += fromUtf8(op);
  }
  lines.push_back(u"- Operazioni: " + operations);
  lines.push_back(u"- Revisione dell'utente prima dell'esportazione: " +
                  std::u16string(receipt.reviewedByUser ? u"sì" : u"no"));
  // Token counts are optional; the line is left out rather than shown with zeros.
  if (receipt.tokens) {
    lines.push_back(u"- Token: " + number(receipt.tokens->before) + u" \u2192 " + number(receipt.tokens->after));
  }
  lines.push_back(u"- Impronta SHA-256 dell'originale: " + code(receipt.file.sha256Original));
  const size_t artifactCount = receipt.artifacts ? receipt.artifacts->size() : 0;
  if (receipt.artifacts) {
    for (const ReceiptArtifact& a : *receipt.artifacts) {
      lines.push_back(std::u16string(en ? u"- Part " : u"- Parte ") + number(a.part) + u" (" + fromUtf8(a.format) +
                      u", " + number(a.bytes) + (en ? u" bytes): SHA-256 " : u" byte): SHA-256 ") + code(a.sha256));
    }
  }
  // Mirrors the choice in addReceiptArtifacts: with more than one artifact sha256Output belongs to
  // the manifest, so the label has to say so. A change to one needs the same change in the other.
  // A receipt without artifacts counts as zero and takes the single-file label.
  const std::u16string outputLabel = artifactCount > 1
                                         ? (en ? u"- SHA-256 of the parts manifest (JSON): "
                                               : u"- Impronta SHA-256 dell'elenco delle parti (JSON): ")
                                         : u"- Impronta SHA-256 del file prodotto: ";
  lines.push_back(outputLabel + code(receipt.file.sha256Output));
  lines.push_back(u"");
  lines.push_back(u"| Dati sostituiti | Quantità |");
  lines.push_back(u"|---|---|");
  for (const auto& [category, count] : receipt.replaced) {
    lines.push_back(u"| " + receiptCategoryLabel(category) + u" | " + number(count) + u" |");
  }
  // A placeholder row keeps the table from having a header and no body.
  if (receipt.replaced.empty()) lines.push_back(u"| \u2014 | 0 |");
  lines.push_back(u"_" + receipt.notice + u"_");

  std::u16string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    // The break goes before each line but the first, which leaves no newline at the end.
    if (i > 0) text += u'\n';
    text += lines[i];
  }
  return text;
}

std::string receiptToJson(const Receipt& receipt) {
  // The order of the assignments below is the order of the keys in the file.
  Json json;
  json["kind"] = receipt.kind;
  json["engine"] = receipt.engine;
  json["createdAt"] = receipt.createdAt;
  json["file"] = Json{{"name", toUtf8(receipt.file.name)},
                      {"sha256Original", receipt.file.sha256Original},
                      {"sha256Output", receipt.file.sha256Output}};
  json["operations"] = receipt.operations;
  // Starts as an object so that a receipt with no replacements gives {} and not null. Assigning by
  // key would overwrite a repeated category; makeReceipt has already merged those, so no count is
  // lost.
  Json replaced = Json::object();
  for (const auto& [category, count] : receipt.replaced) replaced[category] = count;
  json["replaced"] = std::move(replaced);
  json["reviewedByUser"] = receipt.reviewedByUser;
  if (receipt.tokens) json["tokens"] = Json{{"before", receipt.tokens->before}, {"after", receipt.tokens->after}};
  json["notice"] = toUtf8(receipt.notice);
  if (receipt.artifacts) json["artifacts"] = artifactsJson(*receipt.artifacts);
  return dumpJson(json, 2);
}

}  // namespace tarvela
