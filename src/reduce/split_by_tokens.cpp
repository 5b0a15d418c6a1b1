#include "reduce/split_by_tokens.h"

#include <algorithm>
#include <cmath>
#include <limits>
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

[[noreturn]] void tooLarge() { throw Failure::message("TOKEN_SPLIT_LIMIT"); }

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

// The segments of the text and their counts, each counted alone ("openai"
// family), as prefix sums: segment k spans [startOf(k), ends[k]) and counts
// before[k + 1] - before[k]. `Offset` holds the text's offsets and counts:
// 32 bits for every text the program meets, 64 beyond.
template <class Offset>
struct Segments {
  std::vector<Offset> ends;
  std::vector<Offset> before{0};
  size_t size() const { return ends.size(); }
  size_t startOf(size_t k) const { return k == 0 ? 0 : ends[k - 1]; }
  int64_t estimate() const { return static_cast<int64_t>(before.back()); }
};

// Cuts the text into segments and counts them. A segment between two
// independent cuts of the text, the common case (a word with the space
// before it), counts what the index recorded between them; any other is
// counted alone.
template <class Offset>
Segments<Offset> cutSegments(std::u16string_view text, size_t chunk, TokenIndex& index, Progress& progress) {
  Segments<Offset> s;
  s.ends.reserve(text.size() / 5 + 1);
  s.before.reserve(text.size() / 5 + 2);
  size_t segmentStart = 0;
  size_t cut = 0;  // the index's first cut at or after segmentStart
  auto close = [&](size_t end) {
    const bool startsAtCut = index.cutAt(cut) == segmentStart;
    const size_t startCut = cut;
    while (index.cutAt(cut) < end) ++cut;
    const int64_t n = startsAtCut && index.cutAt(cut) == end
                          ? index.countBeforeCut(cut) - index.countBeforeCut(startCut)
                          : index.count(segmentStart, end);
    s.ends.push_back(static_cast<Offset>(end));
    s.before.push_back(static_cast<Offset>(s.before.back() + n));
    if ((s.ends.size() - 1) % kProgressEverySegments == 0) {
      progress.report(0.5 * static_cast<double>(end) / static_cast<double>(text.size()));
    }
    segmentStart = end;
    progress.checkStop();
  };
  for (size_t pos = 0; pos < text.size();) {
    const char16_t c = text[pos];
    if (c == ' ' && pos > segmentStart) close(pos);
    // Most atoms are one code unit; only "[" may open a placeholder and only
    // a high surrogate a pair.
    pos += c == '[' || isHighSurrogate(c) ? atomAt(text, pos) : 1;
    if (c == '\n' || pos - segmentStart >= chunk) close(pos);
  }
  if (segmentStart < text.size()) close(text.size());
  return s;
}

// One attempt at cutting the text into parts headed "… di {planned} …";
// returns the slice ends.
template <class Offset>
std::vector<size_t> buildParts(std::u16string_view text, double limit, TokenFamily family, double factor,
                               size_t planned, const Segments<Offset>& segments, TokenIndex& index,
                               SliceCounter& count, Progress& progress) {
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
      int64_t n = count(text.substr(end, segments.ends[j] - end));
      if (fits(used + n)) {
        used += n;
        end = segments.ends[j++];
      } else {
        full = true;
      }
    }
    // Then as many whole segments as fit: their counts never go below zero,
    // so the running sum passes the budget once, found by binary search.
    if (!full && j < segments.size()) {
      const int64_t base = static_cast<int64_t>(segments.before[j]) - used;
      size_t lo = j;                // segments [j, lo) fit
      size_t hi = segments.size();  // the answer lies in [lo, hi]
      while (lo < hi) {
        size_t mid = (lo + hi + 1) / 2;
        if (fits(static_cast<int64_t>(segments.before[mid]) - base)) {
          lo = mid;
        } else {
          hi = mid - 1;
        }
      }
      if (lo > j) {
        used = static_cast<int64_t>(segments.before[lo]) - base;
        end = segments.ends[lo - 1];
        j = lo;
      }
    }
    if (j < segments.size()) {
      // The segment that did not fit: take the longest run of its atoms that does.
      std::vector<size_t> bounds;
      for (size_t p = end; p < segments.ends[j]; p += atomAt(text, p)) bounds.push_back(p + atomAt(text, p));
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
    while (seg < segments.size() && segments.ends[seg] <= start) ++seg;
    progress.report(0.5 + 0.5 * static_cast<double>(start) / static_cast<double>(text.size()));
  }
  return ends;
}

template <class Offset>
std::vector<std::u16string> splitIndexed(std::u16string_view text, double limit, TokenFamily family,
                                         TokenIndex& index, SliceCounter& count, Progress& progress) {
  const double factor = family == TokenFamily::claude ? 1.15 : 1.0;
  const auto chunk = static_cast<size_t>(std::max(1.0, std::min<double>(kMaxChunk, std::floor(limit / 4))));
  const Segments<Offset> segments = cutSegments<Offset>(text, chunk, index, progress);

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

std::vector<std::u16string> split(std::u16string_view text, double limit, TokenFamily family, Progress& progress) {
  if (!std::isfinite(limit) || limit < kMinSplitLimit) throw Failure::message("Limite di token troppo basso.");
  // One counting pass over the whole text serves the segments and the exact
  // checks of every part; one piece memory serves every count of the split.
  TokenCounter counter(TokenCounter::Memory::document);
  SliceCounter count(counter);
  TokenIndex index(text, counter, [&](size_t position) {
    progress.report(0.5 * static_cast<double>(position) / static_cast<double>(text.size()));
  });
  // A text of at most this many code units counts at most 3 tokens per unit.
  constexpr size_t kCompactLength = std::numeric_limits<uint32_t>::max() / 3;
  if (text.size() <= kCompactLength) return splitIndexed<uint32_t>(text, limit, family, index, count, progress);
  return splitIndexed<uint64_t>(text, limit, family, index, count, progress);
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

SplitHandle::SplitHandle(std::future<std::vector<std::u16string>> parts, std::jthread worker)
    : parts(std::move(parts)), worker_(std::move(worker)) {}

void SplitHandle::cancel() {
  worker_.request_stop();
  if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) worker_.join();
}

SplitHandle startSplit(std::u16string text, double limit, SplitProgress onProgress) {
  std::promise<std::vector<std::u16string>> promise;
  std::future<std::vector<std::u16string>> parts = promise.get_future();
  std::jthread worker([promise = std::move(promise), text = std::move(text), limit,
                       onProgress = std::move(onProgress)](std::stop_token stop) mutable {
    try {
      std::vector<std::u16string> result = splitByTokens(text, limit, TokenFamily::claude, onProgress, stop);
      if (!stop.stop_requested()) promise.set_value(std::move(result));
    } catch (const Failure&) {
      promise.set_exception(std::current_exception());
    } catch (const std::exception& e) {
      std::string message = e.what();
      promise.set_exception(std::make_exception_ptr(Failure::message(message.empty() ? "split worker" : message)));
    } catch (...) {
      promise.set_exception(std::make_exception_ptr(Failure::message("split worker")));
    }
  });
  return SplitHandle(std::move(parts), std::move(worker));
}

}  // namespace tarvela
