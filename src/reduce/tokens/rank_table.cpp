#include "reduce/tokens/rank_table.h"

#include <bit>
#include <cstring>
#include <vector>

#include "core/failure.h"

// The bytes of src/reduce/data/o200k_base.ranks (rank_table_data.S).
extern "C" const uint8_t tarvela_o200k_ranks[];
extern "C" const uint8_t tarvela_o200k_ranks_end[];

namespace tarvela::tokens {

static_assert(std::endian::native == std::endian::little, "the rank table is stored little-endian");

namespace {

constexpr char kMagic[8] = {'T', 'V', 'R', 'A', 'N', 'K', 'S', '1'};
constexpr size_t kHeaderSize = 32;
constexpr uint32_t kHashVersion = 1;
constexpr uint32_t kRankBits = 18;
constexpr uint32_t kRankMask = (1u << kRankBits) - 1;

uint32_t readU32(const uint8_t* p) noexcept {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// The hash the converter (src/reduce/data/convert_ranks.py) built the slots
// with; both must stay identical.
inline uint64_t rankHash(const uint8_t* p, size_t n) noexcept {
  uint64_t h = 0x9E3779B97F4A7C15ull ^ (n * 0xFF51AFD7ED558CCDull);
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = (h ^ w) * 0x9FB21C651E98DF25ull;
    h ^= h >> 32;
  }
  if (i < n) {
    uint64_t w = 0;
    std::memcpy(&w, p + i, n - i);
    h = (h ^ w) * 0x9FB21C651E98DF25ull;
    h ^= h >> 32;
  }
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 32;
  return h;
}

}  // namespace

uint32_t RankTable::rank(const uint8_t* bytes, size_t length) const noexcept {
  if (length == 0 || length > kMaxLength) return kNoRank;
  const uint64_t h = rankHash(bytes, length);
  const uint32_t tag = static_cast<uint32_t>(h >> 50) & 0x3FFF;
  for (uint32_t i = static_cast<uint32_t>(h) & slotMask_;; i = (i + 1) & slotMask_) {
    const uint32_t slot = slots_[i];
    if (slot == 0) return kNoRank;
    if ((slot >> kRankBits) != tag) continue;
    const uint32_t r = (slot & kRankMask) - 1;
    const uint32_t begin = offsets_[r];
    if (offsets_[r + 1] - begin == length && std::memcmp(blob_ + begin, bytes, length) == 0) return r;
  }
}

std::string_view RankTable::bytesOf(uint32_t rank) const noexcept {
  return {reinterpret_cast<const char*>(blob_ + offsets_[rank]), offsets_[rank + 1] - offsets_[rank]};
}

// Checks the layout, then that every rank is found again from its own bytes
// (which proves the ranks 0..count-1 are each present once and reachable) and
// that every single byte is a token (merging starts from single bytes).
bool RankTable::load(const uint8_t* data, size_t size) noexcept {
  if (size < kHeaderSize || std::memcmp(data, kMagic, 8) != 0) return false;
  const uint32_t count = readU32(data + 8);
  const uint32_t slotCount = readU32(data + 12);
  const uint32_t blobSize = readU32(data + 16);
  const uint32_t maxLength = readU32(data + 20);
  const uint32_t hashVersion = readU32(data + 24);
  if (count != kExpectedSize || maxLength != kMaxLength || hashVersion != kHashVersion) return false;
  if (!std::has_single_bit(slotCount) || slotCount <= count || count >= kRankMask) return false;
  const size_t offsetsSize = (static_cast<size_t>(count) + 1) * 4;
  const size_t slotsStart = kHeaderSize + (offsetsSize + 7) / 8 * 8;
  const size_t blobStart = slotsStart + static_cast<size_t>(slotCount) * 4;
  if (size != blobStart + blobSize) return false;

  count_ = count;
  slotMask_ = slotCount - 1;
  offsets_ = reinterpret_cast<const uint32_t*>(data + kHeaderSize);
  slots_ = reinterpret_cast<const uint32_t*>(data + slotsStart);
  blob_ = data + blobStart;

  if (offsets_[0] != 0 || offsets_[count] != blobSize) return false;
  for (uint32_t r = 0; r < count; ++r) {
    const uint32_t length = offsets_[r + 1] - offsets_[r];
    if (offsets_[r + 1] <= offsets_[r] || length > kMaxLength) return false;
  }
  uint32_t used = 0;
  for (uint32_t i = 0; i < slotCount; ++i) {
    if (slots_[i] == 0) continue;
    if ((slots_[i] & kRankMask) == 0 || (slots_[i] & kRankMask) > count) return false;
    ++used;
  }
  if (used != count) return false;
  for (uint32_t r = 0; r < count; ++r) {
    if (rank(blob_ + offsets_[r], offsets_[r + 1] - offsets_[r]) != r) return false;
  }
  for (unsigned b = 0; b < 256; ++b) {
    const uint8_t byte = static_cast<uint8_t>(b);
    if (rank(&byte, 1) == kNoRank) return false;
  }
  return true;
}

const RankTable& RankTable::instance() {
  static RankTable table;
  static const bool valid =
      table.load(tarvela_o200k_ranks, static_cast<size_t>(tarvela_o200k_ranks_end - tarvela_o200k_ranks));
  if (!valid) throw Failure::componentMissing("o200k_base");
  return table;
}

}  // namespace tarvela::tokens
