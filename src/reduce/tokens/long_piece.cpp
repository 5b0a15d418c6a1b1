#include "reduce/tokens/long_piece.h"

#include <algorithm>
#include <cstring>

#include "core/job_stop.h"
#include "reduce/tokens/rank_table.h"

namespace tarvela::tokens {
namespace {

constexpr uint32_t kNone = RankTable::kNoRank;
constexpr size_t kMaxLength = RankTable::kMaxLength;

// One join of a token's own merging: its rank, and whether it joins the
// first part of the token or the last (or both, when only two are left).
struct Join {
  static constexpr uint32_t kFirst = 1;
  static constexpr uint32_t kLast = 2;
  static uint32_t make(uint32_t rank, uint32_t edges) { return rank << 2 | edges; }
  static uint32_t rank(uint32_t join) { return join >> 2; }
};

// Merges the bytes of one token alone, as byte_pair.cpp does (lowest rank,
// leftmost on ties), appending its joins in order to `joins`; false when
// they do not merge into one token. REQUIRES: 2 <= length <= kMaxLength.
bool mergeAlone(const RankTable& table, const uint8_t* bytes, size_t length, std::vector<uint32_t>& joins) {
  uint32_t start[kMaxLength + 1];
  uint32_t pair[kMaxLength];  // rank of parts k and k+1 joined
  auto pairRank = [&](uint32_t from, uint32_t to) { return table.rank(bytes + from, to - from); };
  auto n = static_cast<uint32_t>(length);
  for (uint32_t k = 0; k <= n; ++k) start[k] = k;
  for (uint32_t k = 0; k + 1 < n; ++k) pair[k] = pairRank(k, k + 2);
  while (n > 1) {
    uint32_t at = 0;
    for (uint32_t k = 1; k + 1 < n; ++k) {
      if (pair[k] < pair[at]) at = k;
    }
    if (pair[at] == kNone) return false;
    joins.push_back(Join::make(pair[at], (at == 0 ? Join::kFirst : 0) | (at + 2 == n ? Join::kLast : 0)));
    std::copy(start + at + 2, start + n + 1, start + at + 1);
    if (at + 2 < n - 1) std::copy(pair + at + 2, pair + n - 1, pair + at + 1);
    --n;
    if (at + 1 < n) pair[at] = pairRank(start[at], start[at + 2]);
    if (at > 0) pair[at - 1] = pairRank(start[at - 1], start[at + 1]);
  }
  return true;
}

// The tokens of the rank table as merging builds them: for each token the
// joins of its own merging, a trie of the tokens that merging can produce,
// and the compatibility of two tokens.
class TokenMerges {
 public:
  static const TokenMerges& instance() {
    static const TokenMerges merges(RankTable::instance());
    return merges;
  }

  // Calls visit(rank, length) for each token that merging can produce and
  // that the first `limit` bytes at `bytes` start with, shortest first.
  template <class Visit>
  void forEachTokenStarting(const uint8_t* bytes, size_t limit, Visit&& visit) const {
    uint32_t node = kRoot;
    for (uint32_t d = 0; d < limit; ++d) {
      node = d == 0 ? rootChildren_[bytes[0]] : d == 1 ? rootGrandchildren_[bytes[0] << 8 | bytes[1]]
                                                       : child(node, bytes[d]);
      if (node == kNone) return;
      if (tokenAt_[node] != kNone) visit(tokenAt_[node], d + 1);
    }
  }

  bool compatible(uint32_t a, uint32_t b) const noexcept;

 private:
  explicit TokenMerges(const RankTable& table);
  static constexpr uint32_t kRoot = 0;
  // The trie node one byte below `node`, or kNone.
  uint32_t child(uint32_t node, uint8_t byte) const noexcept {
    if (node == kRoot) return rootChildren_[byte];
    const uint32_t key = (node << 8 | byte) + 1;
    for (size_t i = slotOf(key);; i = (i + 1) & edgeMask_) {
      const uint64_t e = edges_[i];
      if (e == 0) return kNone;
      if (static_cast<uint32_t>(e >> 32) == key) return static_cast<uint32_t>(e);
    }
  }
  size_t slotOf(uint32_t key) const noexcept {
    return static_cast<size_t>((static_cast<uint64_t>(key) * 0x9E3779B97F4A7C15ull) >> 32) & edgeMask_;
  }
  void addEdge(uint32_t node, uint8_t byte, uint32_t target);
  void placeEdge(uint64_t edge);
  const uint8_t* bytesOf(uint32_t rank) const noexcept { return base_ + offset_[rank]; }

  const RankTable& table_;
  const uint8_t* base_ = nullptr;
  std::vector<uint32_t> offset_;  // of each token's bytes from base_, by rank
  std::vector<uint8_t> length_;
  std::vector<uint32_t> firstJoin_;  // by rank, into joins_; the next rank's entry ends the list
  std::vector<uint32_t> joins_;
  // The trie: the root's children (single bytes) and grandchildren are looked
  // up directly, deeper nodes through the edge table.
  uint32_t rootChildren_[256];
  std::vector<uint32_t> rootGrandchildren_;  // by first << 8 | second byte
  std::vector<uint32_t> tokenAt_;  // the produced token each node spells, or kNone
  std::vector<uint64_t> edges_;    // key (node << 8 | byte) + 1 in the high half, node in the low; 0 empty
  size_t edgeMask_ = 0;
};

TokenMerges::TokenMerges(const RankTable& table) : table_(table) {
  const size_t count = table.size();
  offset_.resize(count);
  length_.resize(count);
  firstJoin_.resize(count + 1);
  std::vector<bool> produced(count, false);  // merging its own bytes gives the token
  table.forEachToken([&](uint32_t rank, const uint8_t* bytes, size_t length) {
    if (rank == 0) base_ = bytes;  // the tokens' bytes follow each other in rank order
    offset_[rank] = static_cast<uint32_t>(bytes - base_);
    length_[rank] = static_cast<uint8_t>(length);
    firstJoin_[rank] = static_cast<uint32_t>(joins_.size());
    produced[rank] = length == 1 || mergeAlone(table, bytes, length, joins_);
    if (!produced[rank]) joins_.resize(firstJoin_[rank]);
  });
  firstJoin_[count] = static_cast<uint32_t>(joins_.size());
  joins_.shrink_to_fit();

  // The trie of the produced tokens. Nodes below the root are numbered as
  // they are made; the root's children, the single bytes, are looked up
  // directly, and so are its grandchildren.
  edges_.assign(size_t{1} << 16, 0);
  edgeMask_ = edges_.size() - 1;
  tokenAt_.assign(1, kNone);
  std::fill(std::begin(rootChildren_), std::end(rootChildren_), kNone);
  for (uint32_t rank = 0; rank < count; ++rank) {
    if (!produced[rank]) continue;
    uint32_t node = kRoot;
    for (size_t i = 0; i < length_[rank]; ++i) {
      const uint8_t byte = bytesOf(rank)[i];
      uint32_t next = child(node, byte);
      if (next == kNone) {
        next = static_cast<uint32_t>(tokenAt_.size());
        tokenAt_.push_back(kNone);
        addEdge(node, byte, next);
      }
      node = next;
    }
    tokenAt_[node] = rank;
  }
  tokenAt_.shrink_to_fit();
  rootGrandchildren_.assign(65536, kNone);
  for (size_t first = 0; first < 256; ++first) {
    if (rootChildren_[first] == kNone) continue;
    for (size_t second = 0; second < 256; ++second) {
      rootGrandchildren_[first << 8 | second] = child(rootChildren_[first], static_cast<uint8_t>(second));
    }
  }
}

void TokenMerges::addEdge(uint32_t node, uint8_t byte, uint32_t target) {
  if (node == kRoot) {
    rootChildren_[byte] = target;
    return;
  }
  // At most half full: the table doubles as nodes are added.
  if (target * 2 > edges_.size()) {
    std::vector<uint64_t> old(edges_.size() * 2, 0);
    old.swap(edges_);
    edgeMask_ = edges_.size() - 1;
    for (const uint64_t e : old) {
      if (e != 0) placeEdge(e);
    }
  }
  placeEdge(static_cast<uint64_t>((node << 8 | byte) + 1) << 32 | target);
}

void TokenMerges::placeEdge(uint64_t edge) {
  size_t i = slotOf(static_cast<uint32_t>(edge >> 32));
  while (edges_[i] != 0) i = (i + 1) & edgeMask_;
  edges_[i] = edge;
}

// Merging a followed by b replays, inside each token, the joins of its own
// merging, as long as nothing has been joined across the two: each side's
// next join is its lowest pair, so the two sequences interleave by rank, a's
// first on equal ranks (its pairs stand further left). Only the two parts
// facing each other can be joined across: the last part of a, which grows
// with each join of a that takes it, and the first part of b. Their pair is
// joined, if it is a token, as soon as it ranks before a's next join (which,
// on equal ranks, stands further left and goes first) and no later than b's
// next join. a and b are compatible when that never happens.
bool TokenMerges::compatible(uint32_t a, uint32_t b) const noexcept {
  const uint32_t* joinA = joins_.data() + firstJoin_[a];
  const uint32_t* const endA = joins_.data() + firstJoin_[a + 1];
  const uint32_t* joinB = joins_.data() + firstJoin_[b];
  const uint32_t* const endB = joins_.data() + firstJoin_[b + 1];
  // The facing parts, as spans of the bytes of a and b.
  const uint8_t* x = bytesOf(a) + length_[a] - 1;
  size_t lx = 1;
  const uint8_t* y = bytesOf(b);
  size_t ly = 1;
  uint8_t joined[2 * kMaxLength];
  uint32_t across = kNone;
  bool facingChanged = true;
  for (;;) {
    if (facingChanged) {
      // Facing parts only grow: once too long for a token, they stay so.
      if (lx + ly > kMaxLength) return true;
      std::memcpy(joined, x, lx);
      std::memcpy(joined + lx, y, ly);
      across = table_.rank(joined, lx + ly);
      facingChanged = false;
    }
    const uint32_t nextA = joinA < endA ? Join::rank(*joinA) : kNone;  // kNone ranks after every token
    const uint32_t nextB = joinB < endB ? Join::rank(*joinB) : kNone;
    if (across != kNone && across < nextA && across <= nextB) return false;
    if (nextA == kNone && nextB == kNone) return true;
    if (nextA <= nextB) {
      if (*joinA++ & Join::kLast) {
        lx = length_[nextA];  // the new last part is the joined token
        x = bytesOf(a) + length_[a] - lx;
        facingChanged = true;
      }
    } else {
      if (*joinB++ & Join::kFirst) {
        ly = length_[nextB];
        facingChanged = true;
      }
    }
  }
}

constexpr size_t kVerdictSlots = 4096;

}  // namespace

bool LongPieceCounter::compatible(uint32_t left, uint32_t right) {
  const uint64_t pair = static_cast<uint64_t>(left) << 32 | right;
  Verdict& v = verdicts_[static_cast<size_t>((pair * 0x9E3779B97F4A7C15ull) >> 52) & (kVerdictSlots - 1)];
  if (v.left != left || v.right != right) v = {left, right, TokenMerges::instance().compatible(left, right)};
  return v.compatible;
}

std::optional<size_t> LongPieceCounter::count(const uint8_t* bytes, size_t length) {
  const TokenMerges& merges = TokenMerges::instance();
  if (verdicts_.empty()) verdicts_.resize(kVerdictSlots);
  // Buffers as large as the piece live only as long as its count.
  std::vector<uint64_t> deadEnds(length / 64 + 1, 0);  // one bit per position
  std::vector<uint32_t> tokens;                         // the walk so far: rank << 8 | length
  auto dead = [&](size_t pos) { return (deadEnds[pos >> 6] >> (pos & 63) & 1) != 0; };

  size_t pos = 0;
  size_t longest = kMaxLength;  // the longest token to try at `pos`
  struct Candidate {
    uint32_t rank;
    uint32_t length;
  };
  Candidate candidates[kMaxLength];
  size_t steps = 0;
  while (pos < length) {
    stopPointEvery(++steps);
    size_t found = 0;
    merges.forEachTokenStarting(bytes + pos, std::min(longest, length - pos),
                                [&](uint32_t rank, uint32_t size) { candidates[found++] = {rank, size}; });
    // The longest first.
    bool advanced = false;
    while (found > 0) {
      const Candidate c = candidates[--found];
      if (dead(pos + c.length)) continue;
      if (!tokens.empty() && !compatible(tokens.back() >> 8, c.rank)) continue;
      tokens.push_back(c.rank << 8 | c.length);
      pos += c.length;
      longest = kMaxLength;
      advanced = true;
      break;
    }
    if (advanced) continue;
    // No token fits here after the tokens before: `pos` lies inside a token
    // of the merged piece. Step back and try a shorter last token.
    deadEnds[pos >> 6] |= uint64_t{1} << (pos & 63);
    if (tokens.empty()) return std::nullopt;  // the merged piece's own tokens get through: not reached
    const uint32_t last = tokens.back();
    tokens.pop_back();
    pos -= last & 0xFF;
    longest = (last & 0xFF) - 1;
  }
  return tokens.size();
}

}  // namespace tarvela::tokens
