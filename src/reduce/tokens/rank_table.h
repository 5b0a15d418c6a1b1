// RankTable: the o200k_base byte-pair ranks, from byte sequence to rank.
//
// The table (199,998 byte sequences with ranks 0 to 199,997, single bytes
// included, longest sequence 128 bytes) is compiled into the program as a
// prebuilt hash table and read in place: nothing is parsed or copied. It is
// checked once, on first use; a table that fails the check is a broken build
// and instance() throws Failure (ComponentMissing) every time it is asked.
//
// Thread-safety: instance() may be called from any thread; the table is
// read-only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarvela::tokens {

class RankTable {
 public:
  static constexpr uint32_t kNoRank = UINT32_MAX;
  static constexpr size_t kExpectedSize = 199998;
  static constexpr size_t kMaxLength = 128;

  // The process's table, checked on first use. May throw Failure.
  static const RankTable& instance();

  // The rank of a byte sequence, or kNoRank when it is not a token.
  uint32_t rank(const uint8_t* bytes, size_t length) const noexcept;

  size_t size() const noexcept { return count_; }
  // The byte sequence of a rank. REQUIRES: rank < size().
  std::string_view bytesOf(uint32_t rank) const noexcept;

 private:
  RankTable() = default;
  bool load(const uint8_t* data, size_t size) noexcept;

  uint32_t count_ = 0;
  uint32_t slotMask_ = 0;
  const uint32_t* offsets_ = nullptr;
  const uint32_t* slots_ = nullptr;
  const uint8_t* blob_ = nullptr;
};

}  // namespace tarvela::tokens
