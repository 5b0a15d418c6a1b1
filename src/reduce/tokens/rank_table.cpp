#include "reduce/tokens/rank_table.h"

#include <bit>
#include <cstring>

#include "core/failure.h"

// The bytes of src/reduce/data/o200k_base.ranks (rank_table_data.S).
extern "C" const uint8_t tarvela_o200k_ranks[];
extern "C" const uint8_t tarvela_o200k_ranks_end[];

namespace tarvela::tokens {

static_assert(std::endian::native == std::endian::little, "the rank table is stored little-endian");

namespace {

constexpr char kMagic[8] = {'T', 'V', 'R', 'A', 'N', 'K', 'S', '2'};
constexpr size_t kHeaderSize = 32;
constexpr size_t kPadding = 16;
constexpr uint32_t kHashVersion = 1;
constexpr uint32_t kOffsetBits = 22;
constexpr uint32_t kOffsetMask = (1u << kOffsetBits) - 1;
constexpr uint32_t kSampleEvery = 61;
constexpr uint32_t kFilterBits = 21;

size_t filterBit(uint64_t hash) noexcept { return (hash >> 24) & ((size_t{1} << kFilterBits) - 1); }

uint32_t readU32(const uint8_t* p) noexcept {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

uint64_t readU64(const uint8_t* p) noexcept {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// The bytes p[i, n) (fewer than 8) as a zero-padded little-endian word.
uint64_t readTail(const uint8_t* p, size_t i, size_t n) noexcept {
  uint64_t w = 0;
  std::memcpy(&w, p + i, n - i);
  return w;
}

uint64_t mix(uint64_t h, uint64_t w) noexcept {
  h = (h ^ w) * 0x9FB21C651E98DF25ull;
  return h ^ (h >> 32);
}

// The hash the converter (src/reduce/data/convert_ranks.py) built the slots
// with; both must stay identical.
uint64_t finish(uint64_t h) noexcept {
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  return h ^ (h >> 32);
}

}  // namespace

uint32_t RankTable::rank(const uint8_t* bytes, size_t length) const noexcept {
  if (length == 1) return oneByte_[bytes[0]];
  if (length == 2) return twoBytes_[static_cast<size_t>(bytes[0]) << 8 | bytes[1]];
  return hashedRank(bytes, length);
}

// The hash of a sequence of 1 to kMaxLength bytes; `first` receives its
// first 8 bytes, zero-padded.
uint64_t RankTable::hash(const uint8_t* bytes, size_t length, uint64_t& first) noexcept {
  uint64_t h = 0x9E3779B97F4A7C15ull ^ (length * 0xFF51AFD7ED558CCDull);
  first = length >= 8 ? readU64(bytes) : readTail(bytes, 0, length);
  h = mix(h, first);
  size_t i = 8;
  for (; i + 8 <= length; i += 8) h = mix(h, readU64(bytes + i));
  if (i < length) h = mix(h, readTail(bytes, i, length));
  return finish(h);
}

uint32_t RankTable::hashedRank(const uint8_t* bytes, size_t length) const noexcept {
  if (length == 0 || length > kMaxLength) return kNoRank;
  uint64_t first;
  const uint64_t h = hash(bytes, length, first);
  const size_t bit = filterBit(h);
  if (!(filter_[bit >> 6] >> (bit & 63) & 1)) return kNoRank;

  const uint32_t tag = static_cast<uint32_t>(h >> 54);
  const uint64_t firstMask = length >= 8 ? ~0ull : (1ull << (8 * length)) - 1;
  for (uint32_t s = static_cast<uint32_t>(h) & slotMask_;; s = (s + 1) & slotMask_) {
    const uint32_t slot = slots_[s];
    if (slot == 0) return kNoRank;
    if ((slot >> kOffsetBits) != tag) continue;
    const uint8_t* entry = entries_ + (slot & kOffsetMask);
    const uint32_t header = readU32(entry);
    if ((header & 0xFF) != length || (readU64(entry + 4) & firstMask) != first) continue;
    if (length <= 8 || std::memcmp(entry + 12, bytes + 8, length - 8) == 0) return header >> 8;
  }
}

// Walks the entries in rank order (each must carry its own rank and a length
// of 1 to 128 bytes), fills the direct tables, and looks a sample of the
// longer sequences up through the slots (which catches a hash differing from
// the converter's). Looking every entry up, or reading every slot, would cost
// milliseconds at each start of the program; the converter wrote the slots
// from the same entries.
bool RankTable::load(const uint8_t* data, size_t size) {
  if (size < kHeaderSize || std::memcmp(data, kMagic, 8) != 0) return false;
  const uint32_t count = readU32(data + 8);
  const uint32_t slotCount = readU32(data + 12);
  const uint32_t entriesSize = readU32(data + 16);
  const uint32_t maxLength = readU32(data + 20);
  const uint32_t hashVersion = readU32(data + 24);
  if (count != kExpectedSize || maxLength != kMaxLength || hashVersion != kHashVersion) return false;
  if (!std::has_single_bit(slotCount) || slotCount <= count || entriesSize > kOffsetMask) return false;
  const size_t entriesStart = kHeaderSize + static_cast<size_t>(slotCount) * 4;
  if (size != entriesStart + entriesSize + kPadding) return false;

  count_ = count;
  slotMask_ = slotCount - 1;
  slots_ = reinterpret_cast<const uint32_t*>(data + kHeaderSize);
  entries_ = data + entriesStart;
  oneByte_.assign(256, kNoRank);
  twoBytes_.assign(65536, kNoRank);
  filter_.assign((size_t{1} << kFilterBits) / 64, 0);

  size_t offset = 1;
  for (uint32_t r = 0; r < count; ++r) {
    if (offset + 4 > entriesSize) return false;
    const uint32_t header = readU32(entries_ + offset);
    const uint32_t length = header & 0xFF;
    const uint8_t* bytes = entries_ + offset + 4;
    if ((header >> 8) != r || length == 0 || length > kMaxLength || offset + 4 + length > entriesSize) return false;
    if (length == 1) oneByte_[bytes[0]] = r;
    if (length == 2) twoBytes_[static_cast<size_t>(bytes[0]) << 8 | bytes[1]] = r;
    uint64_t first;
    const size_t bit = filterBit(hash(bytes, length, first));
    filter_[bit >> 6] |= uint64_t{1} << (bit & 63);
    if (length > 2 && r % kSampleEvery == 0 && hashedRank(bytes, length) != r) return false;
    offset += 4 + length;
  }
  if (offset != entriesSize) return false;
  for (uint32_t r : oneByte_) {
    if (r == kNoRank) return false;  // merging starts from single bytes
  }
  return true;
}

void RankTable::forEachToken(
    const std::function<void(uint32_t rank, const uint8_t* bytes, size_t length)>& visit) const {
  size_t offset = 1;  // as load() checked it
  for (uint32_t r = 0; r < count_; ++r) {
    const uint32_t length = readU32(entries_ + offset) & 0xFF;
    visit(r, entries_ + offset + 4, length);
    offset += 4 + length;
  }
}

const RankTable& RankTable::instance() {
  static RankTable table;
  static const bool valid =
      table.load(tarvela_o200k_ranks, static_cast<size_t>(tarvela_o200k_ranks_end - tarvela_o200k_ranks));
  if (!valid) throw Failure::componentMissing("o200k_base");
  return table;
}

}  // namespace tarvela::tokens
