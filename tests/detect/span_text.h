// Spans written as one line ("CF:RSSMRA80A01H501U | PERSONA:Mario Rossi"),
// so a test can compare what detection found in a single readable string.
#pragma once

#include <string>

#include "core/utf.h"
#include "detect/span.h"

namespace tarvela::detect {

inline std::string show(const SpanList& spans) {
  std::string out;
  for (const Span& s : spans) out += (out.empty() ? "" : " | ") + s.type.str() + ":" + toUtf8(s.value);
  return out;
}

}  // namespace tarvela::detect
