#include "reduce/split_by_tokens.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "core/failure.h"
#include "core/utf.h"
#include "reduce/token_index.h"

namespace tarvela {
namespace {

using reduce::TokenIndex;

constexpr size_t kMemoEntries = 16'384;
constexpr size_t kMemoSliceLength = 256;
constexpr size_t kMaxChunk = 256;
constexpr size_t kProgressEverySegments = 2'000;
constexpr int kMaxBuilds = 20;

// Thrown inside a split when its stop token is requested.
struct Stopped {};

[[noreturn]] void tooLarge() { throw Failure::tokenSplitLimit(); }

struct SliceHash {
  using is_transparent = void;
  size_t operator()(std::u16string_view s) const noexcept { return std::hash<std::u16string_view>{}(s); }
};
struct SliceEqual {
  using is_transparent = void;
  bool operator()(std::u16string_view a, std::u16string_view b) const noexcept { return a == b; }
};

// Token counts of slices ("openai" family), memoised for short slices, on
// top of the counter of the whole split.
class SliceCounter {
 public:
  explicit SliceCounter(TokenCounter& counter) : counter_(counter) {}
  int64_t operator()(std::u16string_view slice) {
    if (slice.empty()) return 0;
    if (slice.size() > kMemoSliceLength) return counter_(slice);
    auto it = memo_.find(slice);
    if (it != memo_.end()) return it->second;
    int64_t n = counter_(slice);
    if (memo_.size() < kMemoEntries) memo_.emplace(std::u16string(slice), n);
    return n;
  }

 private:
  TokenCounter& counter_;
  std::unordered_map<std::u16string, int64_t, SliceHash, SliceEqual> memo_;
};

// Progress that only grows, reported when its whole percentage changes.
class Progress {
 public:
  Progress(const SplitProgress& sink, const std::stop_token& stop) : sink_(sink), stop_(stop) {}
  void checkStop() const {
    if (stop_.stop_requested()) throw Stopped{};
  }
  void report(double fraction) {
    checkStop();
    fraction = std::clamp(fraction, 0.0, 1.0);
    int percent = static_cast<int>(std::floor(fraction * 100));
    if (percent <= percent_) return;
    percent_ = percent;
    if (sink_) sink_(fraction);
  }

 private:
  const SplitProgress& sink_;
  const std::stop_token& stop_;
  int percent_ = -1;
};

bool isCapital(char16_t c) { return c >= 'A' && c <= 'Z'; }
bool isDigit(char16_t c) { return c >= '0' && c <= '9'; }

// Length of the atom starting at `pos`: a whole placeholder "[CODE_12]", or
// one code point (a lone surrogate is one unit).
size_t atomAt(std::u16string_view text, size_t pos) {
  if (text[pos] == '[') {
    size_t j = pos + 1;
    while (j < text.size() && isCapital(text[j])) ++j;
    if (j > pos + 1 && j < text.size() && text[j] == '_') {
      size_t d = ++j;
      while (j < text.size() && isDigit(text[j])) ++j;
      if (j > d && j < text.size() && text[j] == ']') return j + 1 - pos;
    }
  }
  return static_cast<size_t>(codePointAt(text, pos).units);
}

// Start of the atom that ends at `end` (end > 0).
size_t atomBefore(std::u16string_view text, size_t end) {
  if (text[end - 1] == ']') {
    size_t j = end - 1;
    size_t digitsEnd = j;
    while (j > 0 && isDigit(text[j - 1])) --j;
    if (j < digitsEnd && j > 0 && text[j - 1] == '_') {
      size_t capitalsEnd = --j;
      while (j > 0 && isCapital(text[j - 1])) --j;
      if (j < capitalsEnd && j > 0 && text[j - 1] == '[') return j - 1;
    }
  }
  if (end >= 2 && isLowSurrogate(text[end - 1]) && isHighSurrogate(text[end - 2])) return end - 2;
  return end - 1;
}

// The segments of a text, read one after the other from a segment start:
// a space after the segment's start opens the next one, a line feed ends
// one, and so does reaching `chunk` units (after the atom that reached it).
class SegmentScanner {
 public:
  SegmentScanner(std::u16string_view text, size_t chunk, size_t from) : text_(text), chunk_(chunk), pos_(from), start_(from) {}

  bool done() const { return start_ >= text_.size(); }
  // The end of the segment that starts where the last one ended. REQUIRES: !done().
  size_t next() {
    size_t end = text_.size();
    while (pos_ < text_.size()) {
      const char16_t c = text_[pos_];
      if (c == ' ' && pos_ > start_) {
        end = pos_;
        break;
      }
      // Most atoms are one code unit; only "[" may open a placeholder and
      // only a high surrogate a pair.
      pos_ += c == '[' || isHighSurrogate(c) ? atomAt(text_, pos_) : 1;
      if (c == '\n' || pos_ - start_ >= chunk_) {
        end = pos_;
        break;
      }
    }
    start_ = end;
    return end;
  }

 private:
  std::u16string_view text_;
  size_t chunk_;
  size_t pos_;
  size_t start_;
};

// Every segment's count is its count alone ("openai" family); the sum is the
// estimate. Only every kBlockSegments-th segment is remembered, with its
// start and the estimate before it; the segments of a block are found again,
// and counted through the memo, when a part needs them.
constexpr size_t kBlockSegments = 64;

struct SegmentPlan {
  struct Block {
    size_t start;
    int64_t before;  // estimate before the block's first segment
  };
  std::vector<Block> blocks;
  size_t count = 0;
  int64_t estimate = 0;
};

// Follows the counting pass of the index piece by piece and closes the
// segments on the way. A segment between two independent cuts of the text,
// the common case (a word with the space before it), counts the difference
// of the counts through its two ends; any other is counted alone.
class SegmentPass {
 public:
  SegmentPass(std::u16string_view text, size_t chunk, SliceCounter& count, Progress& progress)
      : text_(text), scanner_(text, chunk, 0), count_(count), progress_(progress) {
    plan_.blocks.reserve(text.size() / (kBlockSegments * 4) + 1);
    boundary_ = scanner_.done() ? kNone : scanner_.next();
  }

  // The piece ending at `end`; the text up to there counts `countThrough`.
  void piece(size_t end, int64_t countThrough) {
    for (; boundary_ <= end; boundary_ = scanner_.done() ? kNone : scanner_.next()) {
      // Every boundary up to the previous piece's end was closed then: this
      // one falls inside the piece or at its end.
      const bool atCut = boundary_ == end && isIndependentCut(text_, end);
      close(boundary_, atCut, countThrough);
    }
  }

  SegmentPlan finish() { return std::move(plan_); }

 private:
  static constexpr size_t kNone = static_cast<size_t>(-1);

  void close(size_t end, bool atCut, int64_t countThrough) {
    const int64_t n = startAtCut_ && atCut ? countThrough - countAtStart_ : count_(text_.substr(start_, end - start_));
    if (plan_.count % kBlockSegments == 0) plan_.blocks.push_back({start_, plan_.estimate});
    plan_.estimate += n;
    if (plan_.count++ % kProgressEverySegments == 0) {
      progress_.report(0.5 * static_cast<double>(end) / static_cast<double>(text_.size()));
    }
    progress_.checkStop();
    start_ = end;
    startAtCut_ = atCut;
    countAtStart_ = countThrough;
  }

  std::u16string_view text_;
  SegmentScanner scanner_;
  SliceCounter& count_;
  Progress& progress_;
  SegmentPlan plan_;
  size_t boundary_;  // end of the segment being read
  size_t start_ = 0;
  bool startAtCut_ = true;  // the text's start is a cut, counting 0
  int64_t countAtStart_ = 0;
};

// Random access to the segments of a plan: segment k spans
// [startOf(k), endOf(k)) and the estimate before it is before(k). Reading
// inside a block finds and counts that block's segments again.
class Segments {
 public:
  Segments(std::u16string_view text, size_t chunk, const SegmentPlan& plan, SliceCounter& count)
      : text_(text), chunk_(chunk), plan_(plan), count_(count) {}

  size_t size() const { return plan_.count; }
  int64_t estimate() const { return plan_.estimate; }
  size_t blockCount() const { return plan_.blocks.size(); }

  size_t startOf(size_t k) {
    if (k % kBlockSegments == 0) return k == size() ? text_.size() : plan_.blocks[k / kBlockSegments].start;
    return endOf(k - 1);
  }
  size_t endOf(size_t k) {
    load(k / kBlockSegments);
    return ends_[k % kBlockSegments];
  }
  int64_t before(size_t k) {
    if (k == size()) return plan_.estimate;
    if (k % kBlockSegments == 0) return plan_.blocks[k / kBlockSegments].before;
    load(k / kBlockSegments);
    return before_[k % kBlockSegments];
  }
  // The first segment that ends after `pos`. REQUIRES: pos < text size.
  size_t segmentAfter(size_t pos) {
    const auto& blocks = plan_.blocks;
    const size_t b = static_cast<size_t>(std::upper_bound(blocks.begin(), blocks.end(), pos,
                                                          [](size_t p, const SegmentPlan::Block& block) {
                                                            return p < block.start;
                                                          }) -
                                         blocks.begin()) -
                     1;
    load(b);
    size_t k = 0;
    while (ends_[k] <= pos) ++k;
    return b * kBlockSegments + k;
  }

 private:
  void load(size_t block) {
    if (block == loaded_) return;
    ends_.clear();
    before_.clear();
    const SegmentPlan::Block& b = plan_.blocks[block];
    SegmentScanner scanner(text_, chunk_, b.start);
    int64_t sum = b.before;
    size_t start = b.start;
    for (size_t k = block * kBlockSegments; k < size() && ends_.size() < kBlockSegments; ++k) {
      const size_t end = scanner.next();
      before_.push_back(sum);
      ends_.push_back(end);
      sum += count_(text_.substr(start, end - start));
      start = end;
    }
    loaded_ = block;
  }

  std::u16string_view text_;
  size_t chunk_;
  const SegmentPlan& plan_;
  SliceCounter& count_;
  size_t loaded_ = static_cast<size_t>(-1);
  std::vector<size_t> ends_;
  std::vector<int64_t> before_;
};

// The last segment index m in [j, size] whose estimate before it, less
// `base`, still fits (j itself when none after it does): the segments
// [j, m) are taken whole. The estimates never go down, so whole blocks are
// tried first by binary search, then the segments of one block in turn.
template <class Fits>
size_t lastFitting(Segments& segments, size_t j, int64_t base, const Fits& fits) {
  size_t lo = j;
  size_t qlo = j / kBlockSegments + 1;     // blocks whose start is after j
  size_t qhi = segments.blockCount();      // the answer among them lies in [qlo - 1, qhi - 1]
  while (qlo < qhi) {
    const size_t mid = (qlo + qhi) / 2;
    if (fits(segments.before(mid * kBlockSegments) - base)) {
      qlo = mid + 1;
    } else {
      qhi = mid;
    }
  }
  if (qlo - 1 > j / kBlockSegments) lo = (qlo - 1) * kBlockSegments;
  while (lo < segments.size() && fits(segments.before(lo + 1) - base)) ++lo;
  return lo;
}

// One attempt at cutting the text into parts headed "… di {planned} …";
// returns the slice ends.
std::vector<size_t> buildParts(std::u16string_view text, double limit, TokenFamily family, double factor,
                               size_t planned, Segments& segments, TokenIndex& index, SliceCounter& count,
                               Progress& progress) {
  const double budget = limit / factor;
  auto fits = [&](int64_t tokens) { return static_cast<double>(tokens) <= budget; };
  std::vector<size_t> ends;
  size_t start = 0;
  size_t seg = 0;
  while (start < text.size()) {
    const std::u16string header = partHeader(ends.size() + 1, planned);
    int64_t used = count(header);
    size_t end = start;
    size_t j = seg;
    // The rest of the segment the part starts in, counted alone.
    bool full = false;
    if (j < segments.size() && end > segments.startOf(j)) {
      int64_t n = count(text.substr(end, segments.endOf(j) - end));
      if (fits(used + n)) {
        used += n;
        end = segments.endOf(j++);
      } else {
        full = true;
      }
    }
    // Then as many whole segments as fit: their counts never go below zero,
    // so the running sum passes the budget once.
    if (!full && j < segments.size()) {
      const int64_t base = segments.before(j) - used;
      const size_t lo = lastFitting(segments, j, base, fits);
      if (lo > j) {
        used = segments.before(lo) - base;
        end = segments.endOf(lo - 1);
        j = lo;
      }
    }
    if (j < segments.size()) {
      // The segment that did not fit: take the longest run of its atoms that does.
      std::vector<size_t> bounds;
      const size_t segmentEnd = segments.endOf(j);
      for (size_t p = end; p < segmentEnd; p += atomAt(text, p)) bounds.push_back(p + atomAt(text, p));
      size_t lo = 0;
      size_t hi = bounds.size();  // number of atoms taken: the answer lies in [lo, hi]
      while (lo < hi) {
        size_t mid = (lo + hi + 1) / 2;
        if (fits(used + count(text.substr(end, bounds[mid - 1] - end)))) {
          lo = mid;
        } else {
          hi = mid - 1;
        }
      }
      if (lo > 0) end = bounds[lo - 1];
    }
    // Exact check of the part with its header, shrinking from the end.
    for (;;) {
      if (end <= start) tooLarge();
      progress.checkStop();
      int64_t exact = adjustForFamily(index.countWithPrefix(header, start, end), family);
      if (static_cast<double>(exact) <= limit) break;
      double k = std::ceil((static_cast<double>(exact) - limit) / factor) + 1;
      size_t e = end;
      bool removedAny = false;
      while (k > 0) {
        size_t a = atomBefore(text, e);
        if (a <= start) break;
        k -= static_cast<double>(count(text.substr(a, e - a)));
        e = a;
        removedAny = true;
      }
      end = removedAny ? e : atomBefore(text, end);
    }
    ends.push_back(end);
    start = end;
    if (start < text.size()) seg = segments.segmentAfter(start);
    progress.report(0.5 + 0.5 * static_cast<double>(start) / static_cast<double>(text.size()));
  }
  return ends;
}

std::vector<std::u16string> split(std::u16string_view text, double limit, TokenFamily family, Progress& progress) {
  if (!std::isfinite(limit) || limit < kMinSplitLimit) throw Failure::tokenLimitTooLow();
  const double factor = family == TokenFamily::claude ? 1.15 : 1.0;
  const auto chunk = static_cast<size_t>(std::max(1.0, std::min<double>(kMaxChunk, std::floor(limit / 4))));
  // One counting pass over the whole text serves the segments and the exact
  // checks of every part; one piece memory serves every count of the split.
  TokenCounter counter(TokenCounter::Memory::document);
  SliceCounter count(counter);
  SegmentPass pass(text, chunk, count, progress);
  TokenIndex index(text, counter, [&](size_t end, int64_t countThrough) { pass.piece(end, countThrough); });
  const SegmentPlan plan = pass.finish();
  Segments segments(text, chunk, plan, count);

  const double estimate = static_cast<double>(segments.estimate()) * factor;
  if (estimate <= 2 * limit && static_cast<double>(adjustForFamily(index.total(), family)) <= limit) {
    progress.report(1);
    return {std::u16string(text)};
  }
  auto planned = static_cast<size_t>(std::max(2.0, std::ceil(estimate / limit)));
  for (int build = 0; build < kMaxBuilds; ++build) {
    std::vector<size_t> ends = buildParts(text, limit, family, factor, planned, segments, index, count, progress);
    if (ends.size() != planned) {
      planned = ends.size();
      continue;
    }
    std::vector<std::u16string> parts;
    parts.reserve(ends.size());
    size_t start = 0;
    for (size_t i = 0; i < ends.size(); ++i) {
      std::u16string& part = parts.emplace_back(partHeader(i + 1, planned));
      part.reserve(part.size() + ends[i] - start);
      part.append(text.substr(start, ends[i] - start));
      start = ends[i];
    }
    return parts;
  }
  tooLarge();
}

}  // namespace

std::u16string partHeader(size_t index, size_t count) {
  return u16("<!-- parte " + std::to_string(index) + " di " + std::to_string(count) + " -->\n");
}

std::vector<std::u16string> splitByTokens(std::u16string_view text, double limit, TokenFamily family,
                                          const SplitProgress& onProgress, std::stop_token stop) {
  Progress progress(onProgress, stop);
  try {
    return split(text, limit, family, progress);
  } catch (const Stopped&) {
    return {};
  }
}

}  // namespace tarvela
