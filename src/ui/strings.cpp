/*
 * Both tables are built on the first call, whichever language it asks for, and returned by
 * reference.
 */
#include "ui/strings.h"

#include "ui/strings_tables.h"

namespace tarvela::ui {

const Strings& strings(Language language) {
  static const Strings english = englishStrings();
  static const Strings italian = italianStrings();
  return language == Language::it ? italian : english;
}

}  // namespace tarvela::ui
