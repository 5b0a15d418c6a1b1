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
#include <functional>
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

// True when the count of `text` is the count of text[0, pos) plus the count
// of text[pos, end): a piece boundary falls at `pos` and no piece on either
// side depends on the text across it. Decided by the two code units around
// the cut alone, so the cut is just as independent in every other text that
// has the same two code units there: a space after a character that is not
// white space ("word| next"), or a character that is neither white space nor
// "/" after a line feed ("line\n|Next"). Both ends of a text are cuts.
// Callers use it to count a long text once and then any slice of it, or an
// edited copy of it, from the counts of the parts between such cuts.
bool isIndependentCut(std::u16string_view text, size_t pos) noexcept;

// A counter that returns exactly what countTokens returns, keeping a private
// cache of piece counts (at most 16,384 pieces of at most 256 code units,
// never evicted). Make one per job and drop it afterwards.
class TokenCounter {
 public:
  // How much a counter remembers: `job` is the bounded cache above;
  // `document` is as large as the memory of one countTokens call (about a
  // million pieces of at most 64 code units), for a job that counts one long
  // document in many calls and should merge each recurring word only once.
  enum class Memory { job, document };

  TokenCounter();
  explicit TokenCounter(Memory memory);
  ~TokenCounter();
  TokenCounter(TokenCounter&&) noexcept;
  TokenCounter& operator=(TokenCounter&&) noexcept;

  // May throw Failure (special token).
  int64_t operator()(std::u16string_view text, TokenFamily family = TokenFamily::openai);

  // Counts `text` as operator() does ("openai" family) and calls
  // visit(end, tokens) for each of its pieces, in order: the piece's end
  // offset in `text` and the piece's own count. May throw Failure (special
  // token) before the first call. `visit` may itself count with this counter.
  int64_t countPieces(std::u16string_view text, const std::function<void(size_t end, int64_t tokens)>& visit);

 private:
  struct Cache;
  std::unique_ptr<Cache> cache_;
};

inline TokenCounter createTokenCounter() { return TokenCounter(); }

}  // namespace tarvela
