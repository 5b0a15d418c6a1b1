// Names of the files the program produces, derived from the input's name.
//
// English and Italian words follow the interface language ("part"/"parte",
// "receipt"/"ricevuta", …). Part numbers count from 1.
//
// Thread-safety: pure functions.
#pragma once

#include <string>
#include <string_view>

#include "core/language.h"

namespace tarvela {

// The name without its last extension (from the last dot to the end); a name
// without a dot is kept whole.
std::u16string baseName(std::u16string_view name);

// A prepared document: base + ".tarvela." + extension for a single part,
// base + ".tarvela.part-N." + extension for part N of several.
std::u16string preparedFileName(std::u16string_view base, const std::string& extension, int part, int partCount,
                                Language language);

// The receipt: base + ".receipt" + extension (".md" or ".json").
std::u16string receiptFileName(std::u16string_view base, const std::string& extension, Language language);

// The encrypted map of one document (base + ".tarvela-map.json"), or of a batch
// (empty base: "Tarvela.tarvela-map.json").
std::u16string mapFileName(std::u16string_view base, Language language);

// A restored reply: the reply's name without extension, or "reply" for a
// pasted one (empty name), + "-restored." + extension.
std::u16string restoredFileName(std::u16string_view replyName, const std::string& extension, Language language);

}  // namespace tarvela
