#include "reduce/split_by_tokens.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "core/failure.h"
#include "core/utf.h"

namespace tarvela {
namespace {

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

// Token counts of slices ("openai" family), memoised for short slices.
class SliceCounter {
 public:
  int64_t operator()(std::u16string_view slice) {
    if (slice.empty()) return 0;
    if (slice.size() > kMemoSliceLength) return counter_(slice);
    auto it = memo_.find(slice);
    if (it != memo_.end()) return it->second;
    int64_t n = counter_(slice);
    if (memo_.size() < kMemoEntries) memo_.emplace(std::u16string(slice), n);
    return n;
  }
  int64_t exact(std::u16string_view text, TokenFamily family) { return counter_(text, family); }

 private:
  TokenCounter counter_ = createTokenCounter();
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

struct Segments {
  std::vector<size_t> ends;     // segment k spans [ends[k-1], ends[k])
  std::vector<int64_t> tokens;  // each counted alone, "openai" family
  int64_t estimate = 0;
  size_t startOf(size_t k) const { return k == 0 ? 0 : ends[k - 1]; }
};

Segments cutSegments(std::u16string_view text, size_t chunk, SliceCounter& count, Progress& progress) {
  Segments s;
  size_t segmentStart = 0;
  auto close = [&](size_t end) {
    s.ends.push_back(end);
    s.tokens.push_back(count(text.substr(segmentStart, end - segmentStart)));
    s.estimate += s.tokens.back();
    if ((s.ends.size() - 1) % kProgressEverySegments == 0) {
      progress.report(0.5 * static_cast<double>(end) / static_cast<double>(text.size()));
    }
    segmentStart = end;
    progress.checkStop();
  };
  for (size_t pos = 0; pos < text.size();) {
    char16_t c = text[pos];
    if (c == ' ' && pos > segmentStart) close(pos);
    pos += atomAt(text, pos);
    if (c == '\n' || pos - segmentStart >= chunk) close(pos);
  }
  if (segmentStart < text.size()) close(text.size());
  return s;
}

// One attempt at cutting the text into parts headed "… di {planned} …";
// returns the slice ends.
std::vector<size_t> buildParts(std::u16string_view text, double limit, TokenFamily family, double factor,
                               size_t planned, const Segments& segments, SliceCounter& count, Progress& progress) {
  const double budget = limit / factor;
  std::vector<size_t> ends;
  size_t start = 0;
  size_t seg = 0;
  while (start < text.size()) {
    const std::u16string header = partHeader(ends.size() + 1, planned);
    int64_t used = count(header);
    size_t end = start;
    size_t j = seg;
    for (; j < segments.ends.size(); ++j) {
      size_t segmentEnd = segments.ends[j];
      int64_t n = end > segments.startOf(j) ? count(text.substr(end, segmentEnd - end)) : segments.tokens[j];
      if (static_cast<double>(used + n) > budget) break;
      used += n;
      end = segmentEnd;
    }
    if (j < segments.ends.size()) {
      // The segment that did not fit: take the longest run of its atoms that does.
      std::vector<size_t> bounds;
      for (size_t p = end; p < segments.ends[j]; p += atomAt(text, p)) bounds.push_back(p + atomAt(text, p));
      size_t lo = 0;
      size_t hi = bounds.size();  // number of atoms taken: the answer lies in [lo, hi]
      while (lo < hi) {
        size_t mid = (lo + hi + 1) / 2;
        if (static_cast<double>(used + count(text.substr(end, bounds[mid - 1] - end))) <= budget) {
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
      int64_t exact = count.exact(header + std::u16string(text.substr(start, end - start)), family);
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
    while (seg < segments.ends.size() && segments.ends[seg] <= start) ++seg;
    progress.report(0.5 + 0.5 * static_cast<double>(start) / static_cast<double>(text.size()));
  }
  return ends;
}

std::vector<std::u16string> split(std::u16string_view text, double limit, TokenFamily family, Progress& progress) {
  if (!std::isfinite(limit) || limit < kMinSplitLimit) throw Failure::message("Limite di token troppo basso.");
  const double factor = family == TokenFamily::claude ? 1.15 : 1.0;
  SliceCounter count;
  const auto chunk = static_cast<size_t>(std::max(1.0, std::min<double>(kMaxChunk, std::floor(limit / 4))));
  const Segments segments = cutSegments(text, chunk, count, progress);

  const double estimate = static_cast<double>(segments.estimate) * factor;
  if (estimate <= 2 * limit && static_cast<double>(count.exact(text, family)) <= limit) {
    progress.report(1);
    return {std::u16string(text)};
  }
  auto planned = static_cast<size_t>(std::max(2.0, std::ceil(estimate / limit)));
  for (int build = 0; build < kMaxBuilds; ++build) {
    std::vector<size_t> ends = buildParts(text, limit, family, factor, planned, segments, count, progress);
    if (ends.size() != planned) {
      planned = ends.size();
      continue;
    }
    std::vector<std::u16string> parts;
    parts.reserve(ends.size());
    size_t start = 0;
    for (size_t i = 0; i < ends.size(); ++i) {
      parts.push_back(partHeader(i + 1, planned) + std::u16string(text.substr(start, ends[i] - start)));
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
