// Reference zones: document references that look like personal data but are
// not — a year/number reference such as "2021/345" (which a date rule could
// take) and a Legal Entity Identifier (ISO 17442) such as
// "815600ABCDEFGHIJ1234" (which identifier rules could take).
//
// Thread-safety: pure function; never throws.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace tarvela::detect {

struct ReferenceZone {
  size_t start, end;
  bool lei;  // a Legal Entity Identifier; otherwise a year/number reference
};

std::vector<ReferenceZone> referenceZones(std::u16string_view text);

}  // namespace tarvela::detect
