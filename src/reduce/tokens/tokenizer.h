// Token counts with the o200k_base byte-pair encoding.
//
// Every token figure of the program comes from here. "openai" counts are the
// raw o200k_base counts; "claude" counts are the raw count × 1.15 rounded up
// (the integer ceiling of n × 115 / 100).
//
// Texts holding "<|endoftext|>" or "<|endofprompt|>" cannot be counted: every
// counting function throws Failure with the message
// "The text contains a special token that is not allowed: " + the first such
// token in the text.
//
// Thread-safety: the encoder (rank table) is loaded once per process and is
// read-only afterwards; countTokens may be called from any thread. A
// TokenCounter belongs to one thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace tarvela {

enum class TokenFamily { openai, claude };

// The family's name, "openai" or "claude", and back (nullopt for any other name).
std::string_view familyName(TokenFamily family) noexcept;
std::optional<TokenFamily> parseTokenFamily(std::string_view name) noexcept;

// The family adjustment: n for openai, ceil(n × 115 / 100) for claude.
int64_t adjustForFamily(int64_t rawCount, TokenFamily family) noexcept;

// Full count of a text. May throw Failure (special token).
int64_t countTokens(std::u16string_view text, TokenFamily family = TokenFamily::openai);

// A counter that returns exactly what countTokens returns, keeping a private
// cache of piece counts (at most 16,384 pieces of at most 256 code units,
// never evicted). Make one per job and drop it afterwards.
class TokenCounter {
 public:
  TokenCounter();
  ~TokenCounter();
  TokenCounter(TokenCounter&&) noexcept;
  TokenCounter& operator=(TokenCounter&&) noexcept;

  // May throw Failure (special token).
  int64_t operator()(std::u16string_view text, TokenFamily family = TokenFamily::openai);

 private:
  struct Cache;
  std::unique_ptr<Cache> cache_;
};

inline TokenCounter createTokenCounter() { return TokenCounter(); }

}  // namespace tarvela
