// Masking of an output file name: "Mario_Rossi_contratto.pdf" must not carry
// the name it protects into the produced file's name.
//
// Every form of every map entry is replaced, case-insensitively and with any
// run of spaces, dots, underscores or hyphens between its words, by its
// Placeholder without brackets ("PERSONA_1_contratto.pdf"), longer forms
// first. Whatever detection still finds in the name, as written and with
// dots, underscores and hyphens read as spaces, is replaced by its category
// code. The extension is kept.
//
// Thread-safety: pure function (given a pure `detect`).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "detect/span.h"
#include "mask/session_map.h"

namespace tarvela::mask {

using DetectText = std::function<detect::SpanList(std::u16string_view text)>;

std::u16string maskFileName(std::u16string_view name, const SessionMap& map, const DetectText& detect);

}  // namespace tarvela::mask
