// selectForQuestion: keeps only the paragraphs of a text that answer a
// question, within a token budget.
//
// Paragraphs are ranked against the question's terms with BM25 (k1 = 1.2,
// b = 0.75). The best ones are kept while they fit the budget, each with the
// nearest heading before it, the clauses it refers to ("art. 7", "§ 3.2") and,
// for the best three, the paragraphs just before and after it. The best one
// is always kept. Kept paragraphs are copied unchanged in document order; each
// gap becomes one "[…]".
//
// Thread-safety: pure and deterministic.
// Errors: throws Failure with the tokenizer's message when the text holds a
// special token; any other text and question are accepted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvela {

struct ExcludedParagraph {
  size_t i = 0;  // index of the paragraph
  std::u16string text;
};

struct QuestionSelection {
  std::u16string text;                     // the selected text
  std::vector<size_t> kept;                // indexes of the kept paragraphs, ascending
  std::vector<ExcludedParagraph> excluded; // paragraphs left out, in document order
  int64_t budget = 0;                      // the budget used, in tokens
  int64_t tokens = 0;                      // tokens of `text` ("openai" family)
};

// The default budget is the larger of 800 and 30% of the text's tokens.
QuestionSelection selectForQuestion(std::u16string_view text, std::u16string_view question,
                                    std::optional<int64_t> budgetTokens = std::nullopt);

// The search terms of a string: lower-cased, accents removed, runs of letters
// and digits of at least two characters, stop words dropped; in order, with
// repetitions (exposed for tests).
std::vector<std::u16string> questionTerms(std::u16string_view text);

}  // namespace tarvela
