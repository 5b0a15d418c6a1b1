/*
 * Answers word-list questions by bringing a word to one normal form and looking it up in a hash
 * set. Most tests go through inList, which normalises and hands over to contains; contains gets
 * the set from setOf, and that call builds the set if nothing has asked for it yet. Short lists
 * come from literals normalised while loading, long ones from embedded text taken as already
 * normalised, so stored words and lookups must agree with normalizeWord or the lookup misses.
 * isGivenName differs: it normalises once, then looks up each part between hyphens.
 */
#include "detect/words/name_words.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <unordered_set>

#include "core/unicode.h"
#include "core/utf.h"
#include "detect/words/word_data.h"

namespace tarvela::detect {
namespace {

// Hashes through a view, so a stored string and a view of the same characters get the same value.
// With is_transparent and std::equal_to<>, find accepts a view directly and no temporary string is
// built for each lookup.
struct WordHash {
  using is_transparent = void;
  size_t operator()(std::u16string_view word) const noexcept {
    return std::hash<std::u16string_view>{}(word);
  }
};

using WordSet = std::unordered_set<std::u16string, WordHash, std::equal_to<>>;

constexpr char16_t kRightQuote = u'\u2019';

void addWord(WordSet& set, std::u16string_view word) {
  if (!word.empty()) set.insert(normalizeWord(word));
}

// Normalises each literal on the way in, so two spellings with one normal form become a single
// entry and listSize counts them once.
WordSet fromLiterals(std::initializer_list<std::u16string_view> words) {
  WordSet set;
  set.reserve(words.size());
  for (std::u16string_view word : words) addWord(set, word);
  return set;
}

// Reads an embedded list: one word a line, blank lines and "#" lines ignored.
// The files are stored normalised (the build script writes them so and a test
// checks it), so the words go in as they are.
void addEmbedded(WordSet& set, std::string_view bytes) {
  // The newline count also covers comments and blank lines, so it is a generous estimate that
  // keeps a long list from rehashing while it loads. A last line without a newline is not counted
  // but is still read below.
  set.reserve(set.size() + static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')));
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(pos, end - pos);
    // Moves on before the continue below can skip the rest of the body. Without a final newline
    // this gives size + 1, which also ends the loop.
    pos = end + 1;
    // Trimming comes before the "#" test, so an indented comment is still a comment. The carriage
    // return goes too, since "anna\r" would never match "anna".
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
      line.remove_suffix(1);
    }
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.empty() || line.front() == '#') continue;
    // Widening byte by byte is right only below 0x80, where one byte is one UTF-16 unit. In UTF-8
    // "ò" takes two bytes, 0xC3 0xB2, and would become two wrong characters, so such lines are
    // decoded.
    const bool ascii = std::all_of(line.begin(), line.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    set.insert(ascii ? std::u16string(line.begin(), line.end()) : fromUtf8(line));
  }
}

WordSet fromEmbedded(std::string_view bytes) {
  WordSet set;
  addEmbedded(set, bytes);
  return set;
}

// The entries with a typographic quote are stored as "d'" and "dell'", so "D'" and "D’" both
// match. The bare "d" is an entry of its own.
const WordSet& surnameParticles() {
  static const WordSet set = fromLiterals({
      u"de", u"di", u"da", u"del", u"della", u"dello", u"dei", u"degli", u"delle",
      u"lo", u"la", u"li", u"le", u"dal", u"dalla", u"van", u"von", u"der", u"den",
      u"ter", u"ten", u"bin", u"binti", u"ibn", u"ó", u"ní", u"nic", u"el", u"al",
      u"mc", u"mac", u"d", u"dell", u"d\u2019", u"dell\u2019",
  });
  return set;
}

// Derived from the full list by removal: 35 particles less the 11 named here leave 24. A particle
// added to the full list therefore appears here too unless it is also erased.
const WordSet& baselineSurnameParticles() {
  static const WordSet set = [] {
    WordSet copy = surnameParticles();
    for (std::u16string_view word :
         {u"der", u"den", u"ter", u"ten", u"bin", u"binti", u"ibn", u"ó", u"ní", u"nic", u"mac"}) {
      // Entries are keyed by normal form, so the erase must use it as well; a word that is not in
      // the set is ignored without notice.
      copy.erase(normalizeWord(word));
    }
    return copy;
  }();
  return set;
}

const WordSet& connectiveWords() {
  static const WordSet set = fromLiterals({
      u"tra", u"fra", u"quindi", u"poi", u"oggi", u"ieri", u"domani", u"dopo", u"inoltre",
      u"infine", u"infatti", u"pertanto", u"dunque", u"tuttavia", u"però", u"perciò",
      u"allora", u"adesso", u"intanto", u"frattanto", u"successivamente",
      u"precedentemente", u"contestualmente", u"peraltro", u"altresì", u"comunque",
      u"invece", u"anche", u"già", u"ebbene", u"finalmente", u"stamattina", u"stamane",
      u"stasera", u"stanotte", u"talvolta", u"spesso", u"recentemente", u"nondimeno",
      u"ciononostante", u"cioè", u"ossia", u"ovvero", u"oppure", u"anzi", u"purtroppo",
      u"ovviamente", u"naturalmente", u"evidentemente", u"mentre", u"quando", u"dove",
      u"perché", u"sebbene", u"benché", u"affinché", u"qualora", u"laddove", u"sentito",
      u"sentita", u"sentiti", u"sentite", u"udito", u"udita", u"uditi", u"udite", u"letto",
      u"letta", u"letti", u"lette", u"vista", u"visti", u"viste", u"considerata",
      u"considerati", u"rilevato", u"rilevata", u"osservato", u"osservata", u"accertato",
      u"accertata", u"constatato", u"constatata", u"esaminato", u"esaminata",
      u"ascoltato", u"ascoltata", u"interrogato", u"interrogata", u"convocato",
      u"convocata", u"then", u"today", u"yesterday", u"tomorrow", u"however", u"also",
      u"finally", u"moreover", u"furthermore", u"therefore", u"meanwhile", u"later",
      u"afterwards", u"thus", u"hence",
  });
  return set;
}

const WordSet& majorCities() {
  static const WordSet set = fromLiterals({
      u"milano", u"roma", u"napoli", u"torino", u"palermo", u"bologna", u"firenze",
      u"genova", u"venezia", u"bari", u"catania", u"verona", u"padova", u"trieste",
      u"brescia", u"parma", u"modena", u"reggio", u"perugia", u"cagliari", u"ancona",
      u"pescara", u"bergamo", u"monza", u"como", u"varese", u"pavia", u"lecce", u"salerno",
      u"taranto", u"messina", u"siena", u"pisa", u"lucca", u"foggia", u"trento", u"bolzano",
      u"udine", u"ragusa", u"cosenza", u"avellino", u"benevento", u"caserta", u"rimini",
      u"ravenna", u"ferrara", u"piacenza", u"cremona", u"mantova",
  });
  return set;
}

const WordSet& financeVocabulary() {
  static const WordSet set = fromLiterals({
      u"wallet", u"wallets", u"issuer", u"issuers", u"account", u"holder", u"holders",
      u"custody", u"redemption", u"reserve", u"reserves", u"assets", u"whitepaper", u"emt",
      u"casp", u"e-money", u"token", u"tokens", u"stablecoin", u"stablecoins",
      u"safeguarding", u"mica", u"payment", u"payments", u"settlement", u"ledger",
      u"blockchain", u"crypto", u"review", u"operational", u"control", u"controls",
  });
  return set;
}

const WordSet& commonGivenNames() {
  static const WordSet set =
      fromEmbedded(data::text(data::kCommonGivenNames, data::kCommonGivenNamesSize));
  return set;
}

const WordSet& extendedGivenNames() {
  static const WordSet set =
      fromEmbedded(data::text(data::kExtendedGivenNames, data::kExtendedGivenNamesSize));
  return set;
}

const WordSet& institutionWords() {
  static const WordSet set = [] {
    WordSet words = fromEmbedded(data::text(data::kInstitutionWords, data::kInstitutionWordsSize));
    // These words were normalised when their own set was built, so they go in directly, and
    // duplicates collapse. connectiveWords must not come to depend on this set: entering a
    // static's initialiser again while it runs is undefined behaviour.
    for (const std::u16string& word : connectiveWords()) words.insert(word);
    return words;
  }();
  return set;
}

// Connectives are not merged in here; one counts only if the embedded text itself lists it.
const WordSet& baselineInstitutionWords() {
  static const WordSet set = fromEmbedded(
      data::text(data::kBaselineInstitutionWords, data::kBaselineInstitutionWordsSize));
  return set;
}

const WordSet& ordinaryWords() {
  static const WordSet set =
      fromEmbedded(data::text(data::kOrdinaryWords, data::kOrdinaryWordsSize));
  return set;
}

// The reference stays valid because the sets are function-local statics. The switch has no default
// label, so compiler warnings can point out an enumerator left without a case.
const WordSet& setOf(WordList list) {
  switch (list) {
    case WordList::CommonGivenNames: return commonGivenNames();
    case WordList::ExtendedGivenNames: return extendedGivenNames();
    case WordList::SurnameParticles: return surnameParticles();
    case WordList::BaselineSurnameParticles: return baselineSurnameParticles();
    case WordList::ConnectiveWords: return connectiveWords();
    case WordList::InstitutionWords: return institutionWords();
    case WordList::BaselineInstitutionWords: return baselineInstitutionWords();
    case WordList::MajorCities: return majorCities();
    case WordList::OrdinaryWords: return ordinaryWords();
    case WordList::FinanceVocabulary: return financeVocabulary();
  }
  return financeVocabulary();  // unreachable: every enumerator is handled above
}

bool inList(WordList list, std::u16string_view word) {
  return contains(list, normalizeWord(word));
}

}  // namespace

// Produces the key that stored words and lookups share; changing its result means changing the
// embedded lists too, since they are not normalised again on loading.
std::u16string normalizeWord(std::u16string_view word) {
  bool ascii = true;
  for (char16_t c : word) {
    if (c >= 0x80) {
      ascii = false;
      break;
    }
  }
  std::u16string out;
  if (ascii) {
    out.assign(word);
    // ASCII text is already in NFC and holds no typographic quote, so lowering A to Z gives what
    // the full path would: "D'" becomes "d'".
    for (char16_t& c : out) {
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + (u'a' - u'A'));
    }
    return out;
  }
  // Composing first makes "o" plus a combining grave accent and the single character "ò" the same
  // key.
  out = unicode::toLower(unicode::nfc(word));
  for (char16_t& c : out) {
    if (c == kRightQuote) c = u'\'';
  }
  return out;
}

// Does no normalising of its own: "roma" is found in the major cities, "Roma" is not.
bool contains(WordList list, std::u16string_view normalizedWord) {
  const WordSet& set = setOf(list);
  return set.find(normalizedWord) != set.end();
}

size_t listSize(WordList list) { return setOf(list).size(); }

// For "Anna-Maria" the loop checks "anna", drops it with its hyphen, then checks "maria", finds no
// further hyphen and returns true. One failing part rejects the whole word.
bool isGivenName(std::u16string_view word) {
  if (word.empty()) return false;
  const std::u16string normalized = normalizeWord(word);
  std::u16string_view rest = normalized;
  while (true) {
    const size_t hyphen = rest.find(u'-');
    const std::u16string_view part = rest.substr(0, hyphen);
    // Catches a leading, doubled or trailing hyphen: "anna-" leaves an empty rest after the first
    // part.
    if (part.empty()) return false;
    if (part != u"iva" && !contains(WordList::CommonGivenNames, part)) return false;
    if (hyphen == std::u16string_view::npos) return true;
    rest.remove_prefix(hyphen + 1);
  }
}

bool isParticle(std::u16string_view word) { return inList(WordList::SurnameParticles, word); }
bool isCommonGivenName(std::u16string_view word) {
  return inList(WordList::CommonGivenNames, word);
}
// Looks the word up whole, so a hyphenated compound matches only if the list holds that compound,
// unlike in isGivenName.
bool isExtendedGivenName(std::u16string_view word) {
  return inList(WordList::ExtendedGivenNames, word);
}
bool isBaselineParticle(std::u16string_view word) {
  return inList(WordList::BaselineSurnameParticles, word);
}
bool isConnectiveWord(std::u16string_view word) { return inList(WordList::ConnectiveWords, word); }
bool isInstitutionWord(std::u16string_view word) {
  return inList(WordList::InstitutionWords, word);
}
bool isBaselineInstitutionWord(std::u16string_view word) {
  return inList(WordList::BaselineInstitutionWords, word);
}
bool isMajorCity(std::u16string_view word) { return inList(WordList::MajorCities, word); }
bool isOrdinaryWord(std::u16string_view word) { return inList(WordList::OrdinaryWords, word); }
bool isFinanceWord(std::u16string_view word) { return inList(WordList::FinanceVocabulary, word); }

// Only bracketed letters accept either case: "Avv." and "avv." match, "AVV." does not. The view
// points at a string literal, so it stays valid for the whole run.
std::u16string_view titleRolePattern() noexcept {
  return u"(?:[Ss]ig\\.(?:ra|na)?|[Ss]ignor(?:a|ina)?|[Aa]vv\\.(?:to)?|[Aa]vvocat[oa]|"
         u"[Dd]ott\\.(?:ssa)?|[Dd]ottor(?:e|essa)?|[Dd]r\\.(?:ssa)?|[Pp]rof\\.(?:ssa)?|"
         u"[Ii]ng\\.|[Aa]rch\\.|[Gg]eom\\.|[Rr]ag\\.|[Nn]otaio|[Gg]iudice|[Cc]onsigliere|"
         u"[Pp]residente|[Mm]agistrato|[Pp]\\.\\s?M\\.|[Cc]\\.T\\.U\\.|CTU|[Ss]ottoscritt[oa]|"
         u"[Ss]ottoscritti|[Ii]ndagat[oa]|[Ii]mputat[oa]|[Cc]onvenut[oa]|[Aa]ttore|[Aa]ttrice|"
         u"[Rr]icorrente|[Rr]esistente|[Cc]onduttore|[Cc]onduttrice|[Ll]ocatore|[Ll]ocatrice|"
         u"[Cc]ondomin[oa]|[Cc]liente|[Cc]oniuge|[Ee]rede|[Tt]estimone|[Pp]erito|[Cc]ancelliere)";
}

}  // namespace tarvela::detect
