/*
 * Checks word normalisation, the predicates that classify a word as given name, particle,
 * institution word, ordinary word and so on, and the pattern for titles and roles. Small
 * hand-picked samples pin down the matching rules, while other tests read the data files directly
 * and compare whole lists with each other. Those comparisons guard the relations between lists:
 * given names must not turn up in lists that would hide them, and the baseline institution words
 * must all be in the main list. A change to a data file can therefore fail a test here with no
 * change in code.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/regex.h"
#include "core/utf.h"
#include "detect/words/name_words.h"

namespace tarvela::detect {
namespace {

// The words of one generated data file (comments and blank lines skipped).
std::vector<std::u16string> dataWords(const std::string& name) {
  std::ifstream in(std::string(TARVELA_WORDS_DATA) + "/" + name);
  // A file that can't be opened is reported here but still gives an empty vector, so the loops
  // over it then check nothing; this message is the one to look for.
  EXPECT_TRUE(in) << name;
  std::vector<std::u16string> words;
  std::string line;
  while (std::getline(in, line)) {
    // The generated files hold one word per line, and a line is taken whole, with no trimming of
    // spaces.
    if (line.empty() || line[0] == '#') continue;
    words.push_back(fromUtf8(line));
  }
  return words;
}

TEST(NormalizeWord, ComposesLowerCasesAndUnifiesTheApostrophe) {
  EXPECT_EQ(normalizeWord(u"TRIBUNALE"), u"tribunale");
  // The "a" and the combining grave accent become one character, so six UTF-16 units shrink to
  // five. Without this step the two spellings of the same word would compare as different.
  EXPECT_EQ(normalizeWord(u"Citta\u0300"), u"citt\u00e0");  // NFC
  EXPECT_EQ(normalizeWord(u"CITT\u00c0"), u"citt\u00e0");
  EXPECT_EQ(normalizeWord(u"D\u2019AMICO"), u"d'amico");
  EXPECT_EQ(normalizeWord(u""), u"");
}

TEST(GivenNameTest, AcceptsListedNamesAndCompoundsOfListedNames) {
  struct Case {
    const char* word;
    bool given;
  };
  // A compound counts when each part between hyphens is a listed name. Anna-Maria passes,
  // Jean-Pierre fails because Jean is not in the common list, and "Anna-", "-Anna" and
  // "Anna--Maria" fail because a part is empty.
  const Case cases[] = {
      {"Mario", true},        {"MARIO", true},       {"mario", true},
      {"Iva", true},          {"IVA", true},         {"Anna-Maria", true},
      {"Maria-Iva", true},    {"Nicolo\u0300", true}, {"Mihai", true},
      {"Xiaoming", true},     {"Harpreet", true},    {"Kwame", true},
      {"Jean-Pierre", false}, {"Jean", false},       {"Anna-", false},
      {"-Anna", false},       {"Anna--Maria", false}, {"", false},
      {"Rossi", false},       {"Tribunale", false},  {"Natale", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isGivenName(u16(c.word)), c.given) << c.word;
  // The extended list knows international names and their compounds.
  for (const char* name : {"Jean", "Jean-Pierre", "Jean-Fran\u00e7ois", "ABDUL-AZIZ",
                           "Mar\u00eda-Carmen", "Ludwig", "Mario"}) {
    EXPECT_TRUE(isExtendedGivenName(u16(name))) << name;
  }
  EXPECT_FALSE(isExtendedGivenName(u"Rossi"));
}

TEST(ParticleTest, MatchesTheParticlesInAnyCaseAndApostrophe) {
  // The elided forms match with a straight apostrophe, a curly one or, for "dell", none at all.
  for (const char* word : {"de", "De", "DE", "dell", "Dell\u2019", "dell'", "d\u2019", "D'",
                           "VAN", "von", "Mc", "\u00d3", "n\u00ed", "bin", "al"}) {
    EXPECT_TRUE(isParticle(u16(word))) << word;
  }
  // The whole word has to be a particle: "d’Amico" begins with one but is a name, and the trailing
  // hyphen spoils "della-".
  for (const char* word : {"", "dos", "des", "du", "Rossi", "d\u2019Amico", "della-"}) {
    EXPECT_FALSE(isParticle(u16(word))) << word;
  }
  // The baseline engine's particles leave out the foreign ones.
  EXPECT_TRUE(isBaselineParticle(u"De"));
  EXPECT_TRUE(isBaselineParticle(u"dell\u2019"));
  // Among these, "bin", "ó" and "ní" are accepted by isParticle above, so the two lists really do
  // differ.
  for (const char* word : {"der", "den", "ter", "ten", "bin", "binti", "ibn", "\u00f3", "n\u00ed",
                           "nic", "mac"}) {
    EXPECT_FALSE(isBaselineParticle(u16(word))) << word;
  }
}

TEST(WordLists, HaveTheirSizes) {
  // The short fixed lists are held to exact counts, so adding or removing a word means updating
  // the number here as well.
  EXPECT_EQ(listSize(WordList::SurnameParticles), 35u);
  EXPECT_EQ(listSize(WordList::BaselineSurnameParticles), 24u);
  EXPECT_EQ(listSize(WordList::ConnectiveWords), 106u);
  EXPECT_EQ(listSize(WordList::MajorCities), 49u);
  EXPECT_EQ(listSize(WordList::FinanceVocabulary), 32u);
  // The curated lists: sizes within a broad band around their targets.
  EXPECT_GE(listSize(WordList::CommonGivenNames), 600u);
  EXPECT_LE(listSize(WordList::CommonGivenNames), 1000u);
  EXPECT_GE(listSize(WordList::ExtendedGivenNames), 2000u);
  EXPECT_LE(listSize(WordList::ExtendedGivenNames), 3000u);
  // The lower bound is 636: 530 plus the 106 words that ConnectiveWords is held to above. When
  // that list changes size, this sum needs another look.
  EXPECT_GE(listSize(WordList::InstitutionWords), 530u + 106u);
  EXPECT_LE(listSize(WordList::InstitutionWords), 1200u);
  EXPECT_GE(listSize(WordList::BaselineInstitutionWords), 300u);
  EXPECT_LE(listSize(WordList::BaselineInstitutionWords), 800u);
  EXPECT_GE(listSize(WordList::OrdinaryWords), 25000u);
  EXPECT_LE(listSize(WordList::OrdinaryWords), 35000u);
}

TEST(WordLists, HoldTheirKindsOfWords) {
  // The samples mix Italian names with names from other languages, and several, such as Marino,
  // Rosa and Franco, double as surnames or plain words.
  for (const char* word : {"Abele", "Achille", "Ada", "Vittoria", "Mihai", "Arben", "Youssef",
                           "Xiaoming", "Harpreet", "Oksana", "Kwame", "Marino", "Rosa", "Franco",
                           "Serena"}) {
    EXPECT_TRUE(isCommonGivenName(u16(word))) << word;
  }
  for (const char* word :
       {"tribunale", "Procura", "ministero", "agenzia", "INPS", "spa", "srl", "s.r.l", "via",
        "piazza", "corso", "gennaio", "Monday", "codice", "articolo", "decreto", "cpc", "avv",
        "dott", "notaio", "presidente", "amministratore", "procuratore", "il", "la", "del", "nel",
        "the", "from", "verbale", "relazione", "certificato", "fattura", "visura", "iban", "pec",
        "email", "telefono", "riservato", "iva", "Milano", "Francia", "quindi", "however"}) {
    EXPECT_TRUE(isInstitutionWord(u16(word))) << word;
  }
  EXPECT_TRUE(isBaselineInstitutionWord(u"Tribunale"));
  EXPECT_FALSE(isBaselineInstitutionWord(u"Milano"));  // cities are the main engine's only
  // Dictionary words that are also foreign given names or towns stay ordinary.
  for (const char* word : {"abandon", "abandoned", "protein", "protest", "attenzione",
                           "ricorso", "casa", "donna", "mia", "otto", "fermo", "egregio"}) {
    EXPECT_TRUE(isOrdinaryWord(u16(word))) << word;
  }
  for (const char* word : {"Milano", "Reggio", "MANTOVA"}) EXPECT_TRUE(isMajorCity(u16(word)));
  EXPECT_TRUE(isConnectiveWord(u"Perch\u00e9"));
  // The capitals are folded while the hyphen stays part of the word.
  EXPECT_TRUE(isFinanceWord(u"E-Money"));
  EXPECT_FALSE(isFinanceWord(u"Rossi"));
}

TEST(WordLists, KeepNamesOutOfTheWordListsThatWouldHideThem) {
  // Surnames and given names that are also dictionary words stay out of the
  // ordinary words, or a labelled "Cognome: Rossi" would read as plain text.
  for (const char* word : {"rossi", "bianchi", "russo", "ferrari", "colombo", "greco", "bruno",
                           "rosa", "franco", "serena", "marino", "massimo", "costa", "fontana",
                           "visconti", "paolini", "fausta"}) {
    EXPECT_FALSE(isOrdinaryWord(u16(word))) << word;
  }
  // The names go to contains just as the file spells them; DataFilesAreNormalised below checks
  // that this spelling is already the normalised one.
  for (const std::u16string& name : dataWords("common_given_names.txt")) {
    EXPECT_FALSE(contains(WordList::OrdinaryWords, name)) << toUtf8(name);
    EXPECT_FALSE(contains(WordList::InstitutionWords, name)) << toUtf8(name);
    // A particle opens the surname when a full name is split, so a given name in that list could
    // be taken for the start of a surname.
    EXPECT_FALSE(contains(WordList::SurnameParticles, name)) << toUtf8(name);
  }
  // The extended names are not checked against OrdinaryWords, because dictionary words that are
  // also foreign given names are meant to stay ordinary.
  for (const std::u16string& name : dataWords("extended_given_names.txt")) {
    EXPECT_FALSE(contains(WordList::InstitutionWords, name)) << toUtf8(name);
  }
  for (const char* city : {"milano", "roma", "messina", "ferrara", "como"}) {
    EXPECT_FALSE(isOrdinaryWord(u16(city))) << city;
  }
}

TEST(WordLists, DataFilesAreNormalisedAndBaselineIsASubset) {
  for (const char* file : {"common_given_names.txt", "extended_given_names.txt",
                           "institution_words.txt", "baseline_institution_words.txt",
                           "ordinary_words.txt"}) {
    for (const std::u16string& word : dataWords(file)) {
      // A word is in normalised form when normalizeWord leaves it unchanged. A capital, a separate
      // combining accent or a curly apostrophe in a data file would fail here.
      EXPECT_EQ(normalizeWord(word), word) << file << ": " << toUtf8(word);
    }
  }
  // The relation holds one way only: the main list may have words the baseline lacks, such as
  // Milano.
  for (const std::u16string& word : dataWords("baseline_institution_words.txt")) {
    EXPECT_TRUE(contains(WordList::InstitutionWords, word)) << toUtf8(word);
  }
}

TEST(TitleRolePattern, MatchesTitlesAndRolesAsWritten) {
  // The anchors demand that the pattern cover the whole text, since a bare search could succeed on
  // a part of it. They rely on the pattern keeping its alternatives inside a group; otherwise "^"
  // would bind to the first alternative alone and "$" to the last.
  const Regex whole(u"^" + std::u16string(titleRolePattern()) + u"$");
  for (const char* text : {"Sig.", "sig.ra", "Sig.na", "Signora", "Avv.", "avv.to", "Avvocata",
                           "Dott.ssa", "Dottoressa", "Dr.", "Prof.ssa", "Ing.", "Arch.", "Geom.",
                           "Rag.", "Notaio", "giudice", "P.M.", "P. M.", "C.T.U.", "CTU",
                           "Sottoscritta", "Imputato", "Ricorrente", "Condomina", "Erede",
                           "Cancelliere"}) {
    EXPECT_TRUE(whole.test(u16(text))) << text;
  }
  // Case and full stops matter: "giudice" matches but "GIUDICE" doesn't, "CTU" but not "ctu", and
  // "Sig." or "Ing." only with the stop.
  for (const char* text : {"GIUDICE", "Sig", "Avvocatessa", "ctu", "Ing", "Mario"}) {
    EXPECT_FALSE(whole.test(u16(text))) << text;
  }
}

}  // namespace
}  // namespace tarvela::detect
