#include "ingest/docx/html_entities.h"

#include <array>
#include <utility>

namespace tarvela {

std::u16string decodeEntities(std::u16string_view text) {
  // Each entity starts with its only "&" and none is a prefix of another, so
  // one left-to-right pass gives the same result as replacing them one after
  // the other with "&amp;" last: no replacement can form a new entity.
  static constexpr std::array<std::pair<std::u16string_view, char16_t>, 6> kEntities = {{
      {u"&lt;", u'<'}, {u"&gt;", u'>'}, {u"&quot;", u'"'}, {u"&#39;", u'\''}, {u"&nbsp;", u' '}, {u"&amp;", u'&'},
  }};
  std::u16string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t amp = text.find(u'&', pos);
    if (amp == std::u16string_view::npos) break;
    out.append(text.substr(pos, amp - pos));
    pos = amp + 1;
    char16_t decoded = u'&';
    for (const auto& [entity, character] : kEntities) {
      if (text.substr(amp, entity.size()) == entity) {
        decoded = character;
        pos = amp + entity.size();
        break;
      }
    }
    out += decoded;
  }
  out.append(text.substr(pos));
  return out;
}

}  // namespace tarvela
