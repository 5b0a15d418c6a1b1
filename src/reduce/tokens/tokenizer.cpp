#include "reduce/tokens/tokenizer.h"

#include "core/failure.h"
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
        throw Failure::message("The text contains a special token that is not allowed: " + toUtf8(token));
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

// Sum of the pieces' counts, looking each piece up in `cache` first.
int64_t countPieces(std::u16string_view text, tokens::PieceEncoder& encoder, tokens::PieceCache& cache) {
  int64_t count = 0;
  tokens::forEachPiece(text, [&](size_t start, size_t end) {
    const std::u16string_view piece = text.substr(start, end - start);
    if (const auto cached = cache.find(piece)) {
      count += *cached;
      return;
    }
    const auto tokens = static_cast<uint32_t>(encoder.countPiece(piece));
    cache.insert(piece, tokens);
    count += tokens;
  });
  return count;
}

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
  return adjustForFamily(countPieces(text, threadEncoder(), cache), family);
}

struct TokenCounter::Cache {
  tokens::PieceEncoder encoder;
  tokens::PieceCache pieces{kCounterCapacity, kCounterMaxPiece};
};

TokenCounter::TokenCounter() : cache_(std::make_unique<Cache>()) {}
TokenCounter::~TokenCounter() = default;
TokenCounter::TokenCounter(TokenCounter&&) noexcept = default;
TokenCounter& TokenCounter::operator=(TokenCounter&&) noexcept = default;

int64_t TokenCounter::operator()(std::u16string_view text, TokenFamily family) {
  refuseSpecialTokens(text);
  return adjustForFamily(countPieces(text, cache_->encoder, cache_->pieces), family);
}

}  // namespace tarvela
