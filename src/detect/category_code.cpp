#include "detect/category_code.h"

#include <mutex>
#include <set>

#include "detect/categories.h"

namespace tarvela::detect {

const std::string_view CategoryCode::kEmpty;

CategoryCode::CategoryCode(std::string_view code) {
  for (const std::string_view& known : kCategories) {
    if (known == code) {
      text_ = &known;
      return;
    }
  }
  if (code.empty()) {
    text_ = &kEmpty;
    return;
  }
  // Other codes come from users' dictionaries: stored once, never released.
  static std::mutex mutex;
  static std::set<std::string, std::less<>> texts;
  static std::set<std::string_view> views;  // views into `texts`, whose nodes never move
  std::lock_guard<std::mutex> lock(mutex);
  auto text = texts.find(code);
  if (text == texts.end()) text = texts.emplace(code).first;
  text_ = &*views.emplace(*text).first;
}

}  // namespace tarvela::detect
