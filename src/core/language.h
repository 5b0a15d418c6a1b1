// The two interface languages. Engine messages are Italian; everything the
// user reads is shown in the interface language.
#pragma once

#include <string>

namespace tarvela {

enum class Language { en, it };

// Parses "en" / "it"; anything else gives `fallback`.
inline Language parseLanguage(const std::string& code, Language fallback = Language::en) {
  if (code == "en") return Language::en;
  if (code == "it") return Language::it;
  return fallback;
}

}  // namespace tarvela
