// Placeholder numbering for one masking: which numbers of each category are
// in use, the running counter of each category, and the allocation of the
// next free Placeholder.
//
// A number is in use when its Placeholder is taken (it stands in the text
// being masked, or was given out already) or is a key of the map being
// built. Allocation starts after the category's counter, wraps from
// 1,000,000 to 1, and takes the first number not in use.
//
// Errors: allocate() throws Failure "Spazio dei segnaposto esaurito." when
// every number of the category is in use.
//
// Thread-safety: a plain value, confined to one masking.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <unordered_set>

namespace tarvela::mask {

inline constexpr int kMaxPlaceholderNumber = 1'000'000;

class PlaceholderAllocator {
 public:
  // Number `number` of `code` may not be given to a new value.
  void markUsed(std::string_view code, int number);
  bool isUsed(std::string_view code, int number) const;
  // The counter of `code` becomes at least `number`.
  void raise(std::string_view code, int number);
  int counter(std::string_view code) const;

  // The next free number of `code` after its counter; it becomes used and
  // the counter. The caller creates the map entry.
  int allocate(std::string_view code);

 private:
  struct Category {
    int counter = 0;
    std::unordered_set<int> used;
  };
  Category& category(std::string_view code);

  std::map<std::string, Category, std::less<>> categories_;
};

}  // namespace tarvela::mask
