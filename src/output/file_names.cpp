/*
 * Joins a base, fixed marks, a word in the interface language and an extension into a file name.
 * The base is used as given, so an extension still on it stays in the result; only
 * restoredFileName strips it, through baseName.
 */
#include "output/file_names.h"

#include "core/utf.h"

namespace tarvela {
namespace {

std::u16string word(Language language, std::u16string_view en, std::u16string_view it) {
  return std::u16string(language == Language::en ? en : it);
}

}  // namespace

std::u16string baseName(std::u16string_view name) {
  size_t dot = name.rfind(u'.');
  // Only the last extension goes: "report.v2.docx" gives "report.v2".
  return std::u16string(dot == std::u16string_view::npos ? name : name.substr(0, dot));
}

std::u16string preparedFileName(std::u16string_view base, const std::string& extension, int part, int partCount,
                                Language language) {
  std::u16string name(base);
  name += u".tarvela.";
  // Part 2 of 3 of "contract" as md gives "contract.tarvela.part-2.md" in English and
  // "contract.tarvela.parte-2.md" in Italian.
  if (partCount > 1) {
    name += word(language, u"part", u"parte") + u"-" + fromUtf8(std::to_string(part)) + u".";
  }
  return name + fromUtf8(extension);
}

std::u16string receiptFileName(std::u16string_view base, const std::string& extension, Language language) {
  // The dot is added here, so the extension must come without one.
  return std::u16string(base) + u"." + word(language, u"receipt", u"ricevuta") + u"." + fromUtf8(extension);
}

std::u16string mapFileName(std::u16string_view base, Language language) {
  std::u16string b = base.empty() ? u"Tarvela" : std::u16string(base);
  return b + u"." + word(language, u"tarvela-map", u"tarvela-mappa") + u".json";
}

std::u16string restoredFileName(std::u16string_view replyName, const std::string& extension, Language language) {
  std::u16string b = replyName.empty() ? word(language, u"reply", u"risposta") : baseName(replyName);
  return b + u"-" + word(language, u"restored", u"ripristinato") + u"." + fromUtf8(extension);
}

}  // namespace tarvela
