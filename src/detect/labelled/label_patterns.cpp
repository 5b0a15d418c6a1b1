/*
 * Turns two word lists into the regexes that recognise role labels, and supplies the word tests
 * and line patterns used around a label and its value. nextRoleLabel walks the text by runs of
 * letters, drops most runs through a cached verdict, and lets the full label regex decide on the
 * rest; labelCategory then sorts a found label into person or company. Regexes are function-local
 * statics, compiled once on first use and shared between threads, while verdict caches belong to
 * the caller or to one thread.
 */
#include "detect/labelled/label_patterns.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <string>
#include <unordered_map>

#include "core/unicode.h"
#include "core/utf.h"
#include "detect/text_chars.h"
#include "detect/words/name_words.h"

namespace tarvela::detect::labelled {
namespace {

// "[ ]" in the groups stands for a space or a tab.
constexpr const char* kPersonGroups[] = {
    "nom[ei]|nominativ[oa]|cognome|name|surname|forename",
    "contraent[ei]|locator[ei]|locatari[oa]|conduttor[ei]|cedent[ei]|cessionari[oa]|mandant[ei]|mandatari[oa]|"
    "delegant[ei]|delegat[oa]|garant[ei]|acquirent[ei]|venditor[ei]|promittent[ei]|beneficiari[oa]|depositant[ei]|"
    "depositari[oa]|comodant[ei]|comodatar[io]+|mutuatari[oa]|creditor[ei]|debitor[ei]|richiedent[ei]|istant[ei]|"
    "ricorrent[ei]|resistent[ei]|attor[ei]|convenut[oa]|testimon[ei]|perit[oa]|mediator[ei]|arbitr[oa]",
    "party|landlord|tenant|assignor|assignee|principal|agent|delegator|delegate|guarantor|buyer|seller|promisor|"
    "beneficiary|depositor|custodian|lender|borrower|creditor|debtor|applicant|claimant|respondent|plaintiff|"
    "defendant|witness|expert|mediator|arbitrator|petitioner",
    "amministrator[ei]|amministratric[ei]|president[ei]|vicepresident[ei]|consiglier[ei]|sindac[oa]|revisor[ei]|"
    "liquidator[ei]|procurator[ei]|rappresentant[ei]|direttor[ei]|direttric[ei]|responsabil[ei]|coordinator[ei]|"
    "coordinatric[ei]|referent[ei]|titolar[ei]|soci[oa]|segretari[oa]",
    "director|chair(?:person|man|woman)?|member|auditor|liquidator|attorney|representative|manager|coordinator|"
    "contact|owner|shareholder|secretary|officer|chief|lead|leader|signatory",
    "pazient[ei]|medic[oa]|chirurg[oa]|infermier[ei]|fisioterapista|terapeuta|psicolog[oa]|assistent[ei]|"
    "ostetric[oa]|farmacista|patient|physician|surgeon|nurse|physiotherapist|therapist|psychologist|midwife|"
    "pharmacist|carer|caregiver",
    "dipendent[ei]|lavorator[ei]|candidat[oa]|tutor|formator[ei]|supervisor[ei]|addett[oa]|prepost[oa]|dator[ei]|"
    "consulent[ei]|employee|worker|candidate|mentor|trainer|supervisor|employer|consultant|counsel|engineer|"
    "technician|recruiter|trainee|apprentice",
    "genitor[ei]|madre|padre|coniuge|figli[oa]|tutor[ei]|curator[ei]|ered[ei]|minor[ei]|familiar[ei]|fratello|"
    "sorella|parent|mother|father|spouse|child|guardian|trustee|heir|minor|relative|sibling|brother|sister",
    "autor[ei]|redattor[ei]|traduttor[ei]|interpret[ei]|relator[ei]|moderator[ei]|partecipant[ei]|ospit[ei]|"
    "destinatari[oa]|mittent[ei]|firmatari[oa]|firma|sottoscrittor[ei]|author|editor|translator|interpreter|speaker|"
    "moderator|participant|guest|recipient|sender|signature",
    "(?:signed|prepared|reviewed|approved|written|submitted|compiled|issued|checked)[ \\t]+by|"
    "(?:redatto|firmato|compilato|sottoscritto|preparato|verificato)[ \\t]+da",
};

// labelCategory never looks at this list: a label that is not in the person groups counts as a
// company label, and a word put in both lists would be a person label. If a new label has several
// words, its first word must also go into opensLongerLabel, unless that word is a label by itself;
// otherwise nextRoleLabel never tries it.
constexpr const char* kCompanyGroups[] = {
    "ragione[ \\t]+sociale|denominazione(?:[ \\t]+sociale)?|società|societa|azienda|ditta|impresa|company|"
    "business[ \\t]+name",
    "committent[ei]|fornitor[ei]|client[ei]?|appaltator[ei]|subappaltator[ei]|contractor|subcontractor|supplier|"
    "vendor|customer|provider|partner",
    "produttor[ei]|distributor[ei]|rivenditor[ei]|vettor[ei]|spedizionier[ei]|agenzia|organizzator[ei]|"
    "finanziator[ei]|sponsor|assicurator[ei]|ente|manufacturer|distributor|reseller|carrier|forwarder|agency|"
    "organi[sz]er|funder|insurer|operator",
};

std::string allLabels() {
  std::string out;
  for (const char* g : kPersonGroups) out += (out.empty() ? "" : "|") + std::string(g);
  for (const char* g : kCompanyGroups) out += "|" + std::string(g);
  return out;
}

std::string personLabels() {
  std::string out;
  for (const char* g : kPersonGroups) out += (out.empty() ? "" : "|") + std::string(g);
  return out;
}

// The order of alternatives does not cut labels short: on "tutore" the alternative "tutor" fits
// first, the lookahead then sees "e" and fails, and the regex goes on to "tutor[ei]". The
// lookbehind keeps out parts of addresses, such as "owner" in "info@owner".
const Regex& roleLabel() {
  static const Regex re("(?<![\\p{L}\\p{M}\\p{N}@.])(?:" + allLabels() + ")(?![\\p{L}\\p{M}])", Regex::kIgnoreCase);
  return re;
}

const Regex& wholeLabel() {
  static const Regex re("^(?:" + allLabels() + ")$", Regex::kIgnoreCase);
  return re;
}

// Sets `units` to the width of the character whether or not it is a letter, so the caller can step
// over it without splitting a surrogate pair. `i` must be below the text size.
bool letterOrMarkAt(std::u16string_view text, size_t i, size_t& units) {
  if (text[i] < 0x80) {
    units = 1;
    return isAsciiLetter(text[i]);
  }
  CodePoint cp = codePointAt(text, i);
  units = static_cast<size_t>(cp.units);
  if (cp.value < 0x80) return isAsciiLetter(static_cast<char16_t>(cp.value));
  return unicode::isLetter(cp.value) || unicode::isMark(cp.value);
}

bool letterOrMarkBefore(std::u16string_view text, size_t i) {
  if (i == 0) return false;
  size_t p = i - 1;
  // Steps back to the first half of a surrogate pair, since the second half alone is not a
  // character that can be classified.
  if (isLowSurrogate(text[p]) && p > 0 && isHighSurrogate(text[p - 1])) --p;
  size_t units = 1;
  return letterOrMarkAt(text, p, units);
}

// First words of the labels of more than one word.
bool opensLongerLabel(std::u16string_view lower) {
  static constexpr std::array<std::u16string_view, 18> kWords = {
      u"ragione",   u"denominazione", u"business", u"signed",   u"prepared", u"reviewed",
      u"approved",  u"written",       u"submitted", u"compiled", u"issued",   u"checked",
      u"redatto",   u"firmato",       u"compilato", u"sottoscritto", u"preparato", u"verificato"};
  for (std::u16string_view w : kWords) {
    if (w == lower) return true;
  }
  return false;
}

// Changes A to Z only and leaves accented letters as they are, which is enough because the words
// compared with the result are plain ASCII.
std::u16string lowerAscii(std::u16string_view s) {
  std::u16string out(s);
  for (char16_t& c : out) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  }
  return out;
}

}  // namespace

// Returns the first label at or after `pos`, with positions in the whole text. A space ends a run,
// so a label of several words is recognised by its first word and then matched in full from the
// run's start.
std::optional<Regex::Match> nextRoleLabel(std::u16string_view text, size_t pos, CandidateCache& cache) {
  size_t i = pos;
  while (i < text.size()) {
    size_t units = 1;
    if (!letterOrMarkAt(text, i, units)) {
      i += units;
      continue;
    }
    const size_t start = i;
    while (i < text.size() && letterOrMarkAt(text, i, units)) i += units;
    if (letterOrMarkBefore(text, start)) continue;  // only possible at `pos` itself
    // Repeats the lookbehind of roleLabel ahead of the cache and regex work; roleLabel still has
    // the last word.
    if (start > 0) {
      const char16_t b = text[start - 1];
      if (isAsciiDigit(b) || b == u'@' || b == u'.') continue;
      if (b >= 0x80 && unicode::isNumber(codePointAt(text, start - 1).value)) continue;
    }
    std::u16string_view run = text.substr(start, i - start);
    // Every label, and every first word of a longer label, has 4 to 15 letters.
    if (run.size() < 4 || run.size() > 16) continue;
    auto known = cache.find(run);
    if (known == cache.end()) {
      // A true verdict means only that a label may start with this word. "signed" is kept for the
      // sake of "signed by", but in "signed in Rome" matchAt fails and the walk goes on after the
      // run.
      const bool may = wholeLabel().test(run) || opensLongerLabel(lowerAscii(run));
      known = cache.emplace(run, may).first;
    }
    if (!known->second) continue;
    if (auto m = roleLabel().matchAt(text, start)) return m;
  }
  return std::nullopt;
}

bool personRoleLabel(std::u16string_view text) {
  static const Regex re("^(?:" + personLabels() + ")$", Regex::kIgnoreCase);
  return text.size() <= 40 && re.test(text);
}

// Expects a label already recognised, because any other text also comes out as Company. The key is
// the exact spelling, so "Tenant" and "tenant" take two entries.
Category labelCategory(std::u16string_view label, CategoryCache& cache) {
  std::u16string key(label);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  const Category c = personRoleLabel(label) ? Category::Person : Category::Company;
  // A full cache stops growing; further labels are worked out on each call, with the same result.
  if (cache.size() < 2048) cache.emplace(std::move(key), c);
  return c;
}

bool linkWord(std::u16string_view word) {
  if (word.size() > 5) return false;  // "della", "binti", "dell’" are the longest
  if (isParticle(word)) return true;
  std::u16string lower = lowerAscii(word);
  return lower == u"bin" || lower == u"bint" || lower == u"al" || lower == u"el";
}

bool nonNameValueWord(std::u16string_view word) {
  // Verdicts by word, shared by the passes of one thread.
  thread_local std::unordered_map<std::u16string, bool> cache;
  std::u16string key(word);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  static const Regex joining(
      "^(?:and|or|of|the|by|for|e|ed|o|di|del|della|dei|degli|delle|dell|da|per|il|la|lo|le|gli|al|alla|alle|agli|"
      "complet[oa]|incaricat[oaie]|esecutric[ei]|esecutor[ei]|gestor[ei]|specializzat[oaie]|sindacal[ei]|curant[ei]|"
      "nazional[ei]|previdenza|tecnic[oaie]|candidat[oaie])$",
      Regex::kIgnoreCase);
  // The two regex tests come first, so the word is normalised and looked up in the lists only when
  // both fail. Only person labels are tested here: a company label such as "fornitore" counts as a
  // non-name only if a word list holds it.
  bool verdict = (word.size() <= 16 && joining.test(word)) || personRoleLabel(word);
  if (!verdict) {
    const std::u16string normal = normalizeWord(word);
    verdict = contains(WordList::InstitutionWords, normal) || contains(WordList::MajorCities, normal) ||
              contains(WordList::OrdinaryWords, normal);
    // One ordinary part is enough to rule out a hyphenated word. For "team-rossi" the parts tried
    // are "team" (from 0, dash at 4) and then "rossi" (from 5, no further dash, so the loop ends).
    // Empty parts, as after a trailing hyphen, are passed over.
    for (size_t from = 0; !verdict && normal.find(u'-') != std::u16string::npos && from <= normal.size();) {
      size_t dash = normal.find(u'-', from);
      std::u16string_view part = std::u16string_view(normal).substr(
          from, dash == std::u16string::npos ? std::u16string::npos : dash - from);
      verdict = !part.empty() && contains(WordList::OrdinaryWords, part);
      if (dash == std::u16string::npos) break;
      from = dash + 1;
    }
  }
  if (cache.size() < 2048) cache.emplace(std::move(key), verdict);
  return verdict;
}

// Tests one word, not a phrase: "Tribunale" passes, "Tribunale di Milano" does not.
bool institutionValueWord(std::u16string_view word) {
  static const Regex re(
      "^(?:tribunale|corte|procura|foro|court|council|university|università|department|dipartimento|ufficio|office|"
      "sezione|section|union[ei]?|nations?|organi[sz]ations?|associazion[ei]|consorzio|ministero|comune|istituto|"
      "ospedale|policlinico|fondazione|solicitor)$",
      Regex::kIgnoreCase);
  return word.size() <= 16 && re.test(word);
}

// The lookahead wants a blank or the end after the title, so "Ing" is not found in "Ingresso",
// while "Dott.ssa Bianchi" gives "Dott.ssa".
const Regex& courtesyTitle() {
  static const Regex re(
      "(?<![\\p{L}\\p{M}])(?:Mrs|Mr|Ms|Mx|Dr(?:\\.ssa)?|Prof(?:\\.ssa)?|Sig(?:\\.(?:ra|na))?|Dott(?:\\.ssa)?|Avv|Ing|"
      "Arch|Rag)\\.?(?=[ \\t]|$)",
      Regex::kIgnoreCase);
  return re;
}

// Cheap filter on the letters that open a title, so "Dott.ssa" is to be passed as "Dott". The size
// test also protects the four-unit buffer; a longer title would need both enlarged.
bool mayStartCourtesyTitle(std::u16string_view letters) {
  if (letters.size() < 2 || letters.size() > 4) return false;
  char16_t w[4];
  for (size_t i = 0; i < letters.size(); ++i) w[i] = static_cast<char16_t>(letters[i] | 0x20);
  const std::u16string_view word(w, letters.size());
  // Must stay in ascending order, or the binary search misses entries. It holds the opening
  // letters of the titles in courtesyTitle, so the two change together.
  static constexpr std::array<std::u16string_view, 12> kWords = {u"arch", u"avv", u"dott", u"dr",  u"ing", u"mr",
                                                                  u"mrs",  u"ms",  u"mx",   u"prof", u"rag", u"sig"};
  return std::binary_search(kWords.begin(), kWords.end(), word);
}

// Recognises a value that is a title and nothing more, hence without a name. The limit of 10
// leaves room for the longest form, "Dott.ssa." with 9 characters.
bool onlyCourtesyTitle(std::u16string_view value) {
  static const Regex re(
      "^(?:Mrs|Mr|Ms|Mx|Dr(?:\\.ssa)?|Prof(?:\\.ssa)?|Sig(?:\\.(?:ra|na))?|Dott(?:\\.ssa)?|Avv|Ing|Arch|Rag)\\.?$",
      Regex::kIgnoreCase);
  return value.size() <= 10 && re.test(value);
}

// Allows up to four words between the label and the colon: "Responsabile del trattamento dei
// dati:" matches with exactly four, and a fifth would make it fail. A word joined by an apostrophe
// or hyphen, such as "dell'ufficio", counts once.
const Regex& labelAhead() {
  static const Regex re("^(?:" + allLabels() +
                            ")(?![\\p{L}\\p{M}])(?:[ \\t]+[\\p{L}\\p{M}]+(?:['’\\-][\\p{L}\\p{M}]+)*){0,4}[ \\t]*:",
                        Regex::kIgnoreCase);
  return re;
}

// Optional dots cover both "srl" and "S.r.l."; the lookahead keeps "inc" from matching at the head
// of "include".
const Regex& legalForm() {
  static const Regex re(
      "(?:s\\.?r\\.?l\\.?|s\\.?p\\.?a\\.?|s\\.?n\\.?c\\.?|s\\.?a\\.?s\\.?|inc(?:orporated)?\\.?|ltd\\.?|llc|llp|"
      "gmbh)(?![\\p{L}\\p{N}])",
      Regex::kIgnoreCase);
  return re;
}

// Matches only when the placeholder is the whole value, so "da definire entro marzo" does not
// count as unfilled.
const Regex& unfilledValue() {
  static const Regex re(
      "^(?:da[ \\t]+(?:definire|compilare|confermare|selezionare|assegnare)|non[ \\t]+(?:disponibile|assegnato|"
      "applicabile)|to[ \\t]+be[ \\t]+(?:confirmed|defined|selected|assigned)|not[ \\t]+(?:available|assigned|"
      "applicable))$",
      Regex::kIgnoreCase);
  return re;
}

// The field name must open the text or follow ";", "|" or a tab, so "la data:" inside a sentence
// is no field. The match includes that separator and the colon.
const Regex& headerField() {
  static const Regex re(
      "(?:^|[;|\\t])\\s*(?:oggetto|subject|tribunale|court|data|date|sezione|section|allegato|attachment|status|stato|"
      "ruolo|role|qualifica|qualification|competenze|skills|prodotti?|products?|tipo[ \\t]+documento|document[ \\t]+"
      "type|business[ \\t]+area|settore|dipartimento|department|esito|outcome|destinazione|distribution)[ \\t]*:",
      Regex::kIgnoreCase);
  return re;
}

// Anchored at both ends: the text passed must stop right after the separator, or after one line
// break for a value written on the next line.
const Regex& compoundLabel() {
  static const Regex re(
      "^(?:cognome[ \\t]{1,8}e[ \\t]{1,8}nome|surname[ \\t]{1,8}and[ \\t]{1,8}name)[ \\t]{0,8}[:|=][ \\t]{0,8}"
      "(?:\\r?\\n[ \\t]{0,8})?$",
      Regex::kIgnoreCase);
  return re;
}

// The lookbehind matters for the one-letter "A": without it the end of "casa:" would read as a
// mail header.
const Regex& mailHeader() {
  static const Regex re("(?<![\\p{L}\\p{M}])(?:A|Da|To|From|Cc|Bcc)[ \\t]{0,8}:", Regex::kIgnoreCase);
  return re;
}

// Takes the whole line with at most one punctuation mark, so "Signed," closes a letter while
// "Signed by" stays a label.
const Regex& closingLine() {
  static const Regex re(
      "^(?:cordiali[ \\t]+saluti|distinti[ \\t]+saluti|in[ \\t]+fede|kind[ \\t]+regards|best[ \\t]+regards|"
      "yours[ \\t]+sincerely|yours[ \\t]+faithfully|sincerely|regards|signed|firmato)[,.:!]?$",
      Regex::kIgnoreCase);
  return re;
}

// Anchored at the start only, so "Curriculum vitae" and longer headings match too.
const Regex& recordHeading() {
  static const Regex re(
      "^(?:curriculum\\b|cv\\b|résumé\\b|resume\\b|personal[ \\t]+(?:information|record|details)|dati[ \\t]+"
      "personali|scheda[ \\t]+personale|career[ \\t]+summary)",
      Regex::kIgnoreCase);
  return re;
}

const Regex& contactLabel() {
  static const Regex re("^(?:e-?mail|tel(?:efono|ephone)?\\.?|phone|mobile|cell(?:ulare)?)[ \\t]{0,8}:",
                        Regex::kIgnoreCase);
  return re;
}

const Regex& businessLine() {
  static const Regex re(
      "^(?:p\\.?[ \\t]*iva\\b|partita[ \\t]+iva|vat\\b|registered[ \\t]+office|sede[ \\t]+(?:legale|sociale))",
      Regex::kIgnoreCase);
  return re;
}

// Italian addresses are known by their first word, English ones by a leading number and a later
// street word: "12 Baker Street" reads as number, name, "Street". A comma or digit inside the name
// prevents the second form.
const Regex& addressLine() {
  static const Regex re(
      "^(?:via|viale|piazza|corso|largo|strada|vicolo|address|indirizzo)\\b|^\\d{1,5}[ \\t]+\\p{L}[\\p{L} ]*[ \\t]"
      "(?:road|street|avenue|lane|way|drive)\\b",
      Regex::kIgnoreCase);
  return re;
}

// Returns pattern text to be joined after a name pattern, not a compiled regex; whether case
// matters depends on the flags of the regex built from it. The leading blank is required, so a
// verb glued to the name does not match.
std::u16string verbAfterNameBody() {
  return u"[ \\t]{1,8}(?:confirms?|declares?|signs?|states?|dichiara|conferma|firma|sottoscrive|ha|hanno|aveva|è|"
         u"era|is|was|has|had|will|presented|submitted|received|attended|reported|wrote|said|sent|met)\\b";
}

}  // namespace tarvela::detect::labelled
