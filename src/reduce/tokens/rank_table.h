// RankTable: the o200k_base byte-pair ranks, from byte sequence to rank.
//
// The table (199,998 byte sequences with ranks 0 to 199,997, single bytes
// included, longest sequence 128 bytes) is compiled into the program as a
// prebuilt hash table and read in place: nothing is parsed or copied, only
// small direct tables for one- and two-byte sequences are filled. It is
// checked once, on first use: the ranks 0..199,997 must be present in order,
// once each, and a sample of them found again from their bytes. A table that fails the check is a broken
// build: instance() then throws Failure (ComponentMissing) every time.
//
// Thread-safety: instance() may be called from any thread; the table is
// read-only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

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

  // Calls visit(rank, bytes, length) for every token, in rank order. The
  // bytes stay valid for the life of the process.
  void forEachToken(const std::function<void(uint32_t rank, const uint8_t* bytes, size_t length)>& visit) const;

 private:
  RankTable() = default;
  bool load(const uint8_t* data, size_t size);
  uint32_t hashedRank(const uint8_t* bytes, size_t length) const noexcept;
  static uint64_t hash(const uint8_t* bytes, size_t length, uint64_t& first) noexcept;

  uint32_t count_ = 0;
  uint32_t slotMask_ = 0;
  const uint32_t* slots_ = nullptr;
  const uint8_t* entries_ = nullptr;
  std::vector<uint32_t> oneByte_;  // rank by byte
  std::vector<uint32_t> twoBytes_;  // rank by (first << 8 | second)
  // One bit per hash value (other bits of the hash than the slot index): a
  // sequence whose bit is clear is not a token. Small enough to stay in the
  // processor's cache, it spares most failed lookups a trip to memory.
  std::vector<uint64_t> filter_;
};

}  // namespace tarvela::tokens
