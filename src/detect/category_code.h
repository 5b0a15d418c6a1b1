// CategoryCode: a span's category code ("CF", "PERSONA", …) as a handle.
//
// Detection makes tens of thousands of spans per megabyte and moves them
// through several merges; a code held as a string would be copied with every
// move. A CategoryCode instead points at the one stored copy of its text:
// the fifteen known codes live in a static table, any other code (a user's
// dictionary category) is stored once on first use and kept for the life of
// the program. Copying is a pointer copy; comparing two codes compares pointers.
//
// Thread-safety: construction is safe from several threads at once; a code is
// an immutable value.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace tarvela::detect {

class CategoryCode {
 public:
  CategoryCode() noexcept : text_(&kEmpty) {}
  CategoryCode(std::string_view code);  // NOLINT: codes are written as string literals everywhere
  CategoryCode(const char* code) : CategoryCode(std::string_view(code)) {}
  CategoryCode(const std::string& code) : CategoryCode(std::string_view(code)) {}

  std::string_view view() const noexcept { return *text_; }
  operator std::string_view() const noexcept { return *text_; }
  std::string str() const { return std::string(*text_); }
  bool empty() const noexcept { return text_->empty(); }

  friend bool operator==(CategoryCode a, CategoryCode b) noexcept { return a.text_ == b.text_; }
  friend bool operator==(CategoryCode a, std::string_view b) noexcept { return a.view() == b; }
  friend bool operator==(CategoryCode a, const char* b) noexcept { return a.view() == b; }
  friend std::ostream& operator<<(std::ostream& out, CategoryCode c) { return out << c.view(); }

 private:
  static const std::string_view kEmpty;
  const std::string_view* text_;  // one stored copy per distinct code
};

}  // namespace tarvela::detect
