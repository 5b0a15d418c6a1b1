/*
 * Keeps a set of used numbers and a counter for each category, and hands out new numbers from
 * them. Numbers already taken must be reported with markUsed, and the starting point with raise,
 * before allocate is called, because allocate consults nothing else.
 */
#include "mask/placeholder_allocator.h"

#include <algorithm>

#include "core/failure.h"

namespace tarvela::mask {

PlaceholderAllocator::Category& PlaceholderAllocator::category(std::string_view code) {
  auto it = categories_.find(code);
  if (it == categories_.end()) it = categories_.emplace(std::string(code), Category{}).first;
  return it->second;
}

void PlaceholderAllocator::markUsed(std::string_view code, int number) { category(code).used.insert(number); }

bool PlaceholderAllocator::isUsed(std::string_view code, int number) const {
  // Uses find instead of category(), so a query creates no entry.
  const auto it = categories_.find(code);
  return it != categories_.end() && it->second.used.contains(number);
}

void PlaceholderAllocator::raise(std::string_view code, int number) {
  Category& c = category(code);
  c.counter = std::max(c.counter, number);
}

int PlaceholderAllocator::counter(std::string_view code) const {
  const auto it = categories_.find(code);
  return it == categories_.end() ? 0 : it->second.counter;
}

int PlaceholderAllocator::allocate(std::string_view code) {
  Category& c = category(code);
  if (c.used.size() < static_cast<size_t>(kMaxPlaceholderNumber)) {
    int number = c.counter;
    // One full circle at most. With the counter at 7 and 8 in use, 8 is refused by the insert and
    // 9 is returned. The insert both tests and claims the number.
    for (int attempt = 0; attempt < kMaxPlaceholderNumber; ++attempt) {
      number = number >= kMaxPlaceholderNumber ? 1 : number + 1;
      if (c.used.insert(number).second) {
        c.counter = number;
        return number;
      }
    }
  }
  throw Failure::placeholderSpaceExhausted();
}

}  // namespace tarvela::mask
