// decodeEntities: the HTML entities the converter and the label holders write.
//
// Replaces "&lt;", "&gt;", "&quot;", "&#39;", "&nbsp;" (by a plain space) and
// "&amp;", with "&amp;" decoded last so that an escaped entity such as
// "&amp;lt;" yields "&lt;" and not "<". Nothing else is decoded.
//
// Thread-safety: a pure function; never throws.
#pragma once

#include <string>
#include <string_view>

namespace tarvela {

std::u16string decodeEntities(std::u16string_view text);

}  // namespace tarvela
