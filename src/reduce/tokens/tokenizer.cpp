#include "reduce/tokens/tokenizer.h"

#include "core/failure.h"
#include "core/job_stop.h"
#include "core/unicode.h"
#include "core/utf.h"
#include "reduce/tokens/byte_pair.h"
#include "reduce/tokens/piece_cache.h"
#include "reduce/tokens/piece_splitter.h"

namespace tarvela {

namespace {

constexpr std::u16string_view kSpecialTokens[] = {u"<|endoftext|>", u"<|endofprompt|>"};

// Fails when the text holds a special token, naming the first one found.
void refuseSpecialTokens(std::u16string_view text) {
  for (size_t p = text.find(u"<|"); p != std::u16string_view::npos; p = text.find(u"<|", p + 2)) {
    for (const auto token : kSpecialTokens) {
      if (text.substr(p).starts_with(token)) {
        throw Failure::specialToken(toUtf8(token));
      }
    }
  }
}

// Scratch buffers of the merging, one set per thread.
tokens::PieceEncoder& threadEncoder() {
  thread_local tokens::PieceEncoder encoder;
  return encoder;
}

// The bounds of a TokenCounter's cache.
constexpr size_t kCounterCapacity = 16384;
constexpr size_t kCounterMaxPiece = 256;
// A full count remembers the pieces of its own text only, so that a word
// repeated through a long document is merged once; the memory goes with the
// count. Bounded all the same: about 40 MB at most.
constexpr size_t kCountCapacity = 1 << 20;
constexpr size_t kCountMaxPiece = 64;

// The count of one piece, looked up in `cache` first.
uint32_t countPiece(std::u16string_view piece, tokens::PieceEncoder& encoder, tokens::PieceCache& cache) {
  if (const auto cached = cache.find(piece)) return *cached;
  const auto tokens = static_cast<uint32_t>(encoder.countPiece(piece));
  cache.insert(piece, tokens);
  return tokens;
}

// Sum of the pieces' counts, looking each piece up in `cache` first.
int64_t sumPieceCounts(std::u16string_view text, tokens::PieceEncoder& encoder, tokens::PieceCache& cache) {
  int64_t count = 0;
  size_t pieces = 0;
  tokens::forEachPiece(text, [&](size_t start, size_t end) {
    stopPointEvery(++pieces);
    count += countPiece(text.substr(start, end - start), encoder, cache);
  });
  return count;
}

bool isSpaceUnit(char16_t c) noexcept { return c < 0x80 ? c == ' ' || (c >= 0x09 && c <= 0x0D) : unicode::isWhiteSpace(c); }

}  // namespace

std::string_view familyName(TokenFamily family) noexcept {
  return family == TokenFamily::claude ? "claude" : "openai";
}

std::optional<TokenFamily> parseTokenFamily(std::string_view name) noexcept {
  if (name == "openai") return TokenFamily::openai;
  if (name == "claude") return TokenFamily::claude;
  return std::nullopt;
}

int64_t adjustForFamily(int64_t rawCount, TokenFamily family) noexcept {
  return family == TokenFamily::claude ? (rawCount * 115 + 99) / 100 : rawCount;
}

int64_t countTokens(std::u16string_view text, TokenFamily family) {
  refuseSpecialTokens(text);
  tokens::PieceCache cache(kCountCapacity, kCountMaxPiece);
  return adjustForFamily(sumPieceCounts(text, threadEncoder(), cache), family);
}

bool isIndependentCut(std::u16string_view text, size_t pos) noexcept {
  if (pos == 0 || pos >= text.size()) return true;
  const char16_t before = text[pos - 1];
  const char16_t after = text[pos];
  // A piece that holds a character which is not white space never goes on
  // over a space: letters, numbers and other signs all stop there, and so do
  // the contractions ("'s", "'ll"…) that letters may take.
  if (after == u' ') return !isSpaceUnit(before);
  // No piece goes on from a line feed into anything but white space or "/"
  // (the line breaks and slashes that may follow a run of signs).
  return before == u'\n' && after != u'/' && !isSpaceUnit(after);
}

struct TokenCounter::Cache {
  Cache(size_t capacity, size_t maxPiece) : pieces(capacity, maxPiece) {}
  tokens::PieceEncoder encoder;
  tokens::PieceCache pieces;
};

TokenCounter::TokenCounter() : TokenCounter(Memory::job) {}
TokenCounter::TokenCounter(Memory memory)
    : cache_(memory == Memory::document ? std::make_unique<Cache>(kCountCapacity, kCountMaxPiece)
                                        : std::make_unique<Cache>(kCounterCapacity, kCounterMaxPiece)) {}
TokenCounter::~TokenCounter() = default;
TokenCounter::TokenCounter(TokenCounter&&) noexcept = default;
TokenCounter& TokenCounter::operator=(TokenCounter&&) noexcept = default;

int64_t TokenCounter::operator()(std::u16string_view text, TokenFamily family) {
  refuseSpecialTokens(text);
  return adjustForFamily(sumPieceCounts(text, cache_->encoder, cache_->pieces), family);
}

int64_t TokenCounter::countPieces(std::u16string_view text,
                                  const std::function<void(size_t end, int64_t tokens)>& visit) {
  refuseSpecialTokens(text);
  int64_t count = 0;
  size_t pieces = 0;
  tokens::forEachPiece(text, [&](size_t start, size_t end) {
    stopPointEvery(++pieces);
    const uint32_t tokens = countPiece(text.substr(start, end - start), cache_->encoder, cache_->pieces);
    count += tokens;
    visit(end, tokens);
  });
  return count;
}

}  // namespace tarvela
