#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/utf.h"
#include "detect/words/name_words.h"

namespace tarvela::detect {
namespace {

std::string joinWords(const std::vector<std::u16string>& words) {
  std::string out;
  for (const auto& word : words) {
    if (!out.empty()) out += ' ';
    out += toUtf8(word);
  }
  return out;
}

struct SplitCase {
  const char* text;
  const char* given;
  const char* surname;
};

TEST(SplitName, FollowsCommaParticleCapitalsAndGivenNameCues) {
  const SplitCase cases[] = {
      // No cue: the last word is the surname, whatever the order.
      {"Mario Rossi", "Mario", "Rossi"},
      {"Rossi Mario", "Rossi", "Mario"},
      {"Rossi", "", "Rossi"},
      {"Verdi Rossi Bianchi", "Verdi Rossi", "Bianchi"},
      // A comma puts the surname first; further commas stay inside words.
      {"Rossi, Mario", "Mario", "Rossi"},
      {"Rossi,Mario", "Mario", "Rossi"},
      {"De Luca , Maria Grazia", "Maria Grazia", "De Luca"},
      {"Rossi,", "", "Rossi"},
      // A particle starts the surname, or opens it and given names follow.
      {"Maria De Luca", "Maria", "De Luca"},
      {"De Luca Maria", "Maria", "De Luca"},
      {"De Luca", "", "De Luca"},
      {"Van Der Berg Jan", "Jan", "Van Der Berg"},
      {"Della Valle Anna Maria", "Anna Maria", "Della Valle"},
      {"De Mario", "", "De Mario"},
      {"Maria d\u2019 Amico", "Maria", "d\u2019 Amico"},
      // A surname in capitals before the given names.
      {"ROSSI Mario", "Mario", "ROSSI"},
      {"ROSSI BIANCHI Mario Paolo", "Mario Paolo", "ROSSI BIANCHI"},
      {"MARINO Paolo", "Paolo", "MARINO"},
      {"MARINO PAOLO", "MARINO", "PAOLO"},
      // Given names first, never taking the last word.
      {"Mario Paolo Rossi", "Mario Paolo", "Rossi"},
      {"Mario Paolo", "Mario", "Paolo"},
      {"Giovanni Battista Verdi Rossi", "Giovanni Battista", "Verdi Rossi"},
      {"Mario", "Mario", ""},
      {"Iva Bianchi", "Iva", "Bianchi"},
      {"Anna-Maria Verdi", "Anna-Maria", "Verdi"},
      // White space of any kind separates words; nothing at all gives nothing.
      {"  Mario\u00A0\u00A0Rossi\t", "Mario", "Rossi"},
      {"Mario\nRossi", "Mario", "Rossi"},
      {"", "", ""},
      {" \t\u00A0", "", ""},
  };
  for (const SplitCase& c : cases) {
    const NameSplit split = splitName(u16(c.text));
    EXPECT_EQ(joinWords(split.given), c.given) << c.text;
    EXPECT_EQ(joinWords(split.surname), c.surname) << c.text;
  }
}

TEST(SplitName, LongNamesSplitAsShortOnes) {
  // Above 32 words the word tests are remembered per word; the split must not change.
  std::u16string text;
  for (int i = 0; i < 40; ++i) text += u"Mario ";
  text += u"Rossi";
  NameSplit split = splitName(text);
  EXPECT_EQ(split.given.size(), 40u);
  EXPECT_EQ(joinWords(split.surname), "Rossi");

  std::u16string withParticle = u"Anna";
  for (int i = 0; i < 40; ++i) withParticle += u" De Rossi";
  split = splitName(withParticle);
  EXPECT_EQ(joinWords(split.given), "Anna");
  EXPECT_EQ(split.surname.size(), 80u);
}

TEST(SplitName, KeepsLoneSurrogatesAsWordText) {
  std::u16string text = u"Mario ";
  text += static_cast<char16_t>(0xD800);
  const NameSplit split = splitName(text);
  ASSERT_EQ(split.given.size(), 1u);
  ASSERT_EQ(split.surname.size(), 1u);
  EXPECT_EQ(split.surname[0], std::u16string(1, static_cast<char16_t>(0xD800)));
}

struct KeyCase {
  const char* text;
  const char* surname;
  const char* given;
};

TEST(PersonKey, NormalisesEachPartAndJoinsWithSingleSpaces) {
  const KeyCase cases[] = {
      {"Mario Rossi", "rossi", "mario"},
      {"ROSSI, Mario", "rossi", "mario"},
      {"ROSSI Mario", "rossi", "mario"},
      {"Maria   De\u00A0Luca", "de luca", "maria"},
      {"Nicolo\u0300 D\u2019Amico", "d'amico", "nicolò"},  // NFC, "’" as "'"
      {"ÉMILE ZOLA", "zola", "émile"},
      {"Rossi", "rossi", ""},
      {"Mario", "", "mario"},
      {"", "", ""},
  };
  for (const KeyCase& c : cases) {
    const PersonKey key = personKey(u16(c.text));
    EXPECT_EQ(toUtf8(key.surname), c.surname) << c.text;
    EXPECT_EQ(toUtf8(key.given), c.given) << c.text;
  }
  EXPECT_EQ(toUtf8(personKey(u"Maria De Luca").joined()), "de luca|maria");
  EXPECT_EQ(toUtf8(personKey(u"Rossi").joined()), "rossi|");
  EXPECT_EQ(personKey(u"Rossi, Mario"), personKey(u"ROSSI Mario"));
}

}  // namespace
}  // namespace tarvela::detect
