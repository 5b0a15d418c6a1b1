/*
 * Marks the stretches of text that belong to institutions, places, products, streets and brands,
 * and uses them to withdraw or retype person spans that touch them. institutionZones walks the
 * tokens, decides from a word's own class or the label before it whether a zone opens there, and
 * stretches the zone over neighbouring words. Its result is sorted by start, and personFiltering
 * relies on that order for its binary search. Quick last-word checks run ahead of the costlier
 * label patterns and must let through whatever those patterns accept.
 */
#include "detect/persons/institution_zones.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/regex.h"
#include "detect/engines/scratch_context.h"
#include "detect/overlap_tester.h"
#include "detect/persons/name_context.h"
#include "detect/text_chars.h"
#include "detect/words/name_words.h"

namespace tarvela::detect {
namespace {

template <size_t N>
bool oneOf(std::u16string_view w, const std::array<std::u16string_view, N>& words) {
  return std::find(words.begin(), words.end(), w) != words.end();
}

bool isStreetWord(std::u16string_view lower) {
  static constexpr std::array<std::u16string_view, 21> kWords = {
      u"reach", u"trace", u"crescent", u"close", u"mews",  u"rise",    u"row",   u"walk", u"gardens", u"court", u"courts",
      u"lane",  u"drive", u"way",      u"place", u"square", u"terrace", u"grove", u"hill", u"park",    u"view"};
  return oneOf(lower, kWords);
}

bool isSaintWord(std::u16string_view lower) {
  static constexpr std::array<std::u16string_view, 5> kWords = {u"st", u"saint", u"royal", u"port", u"fort"};
  return oneOf(lower, kWords);
}

bool isBrandWord(std::u16string_view lower) {
  static constexpr std::array<std::u16string_view, 19> kWords = {
      u"microsoft", u"adobe", u"libreoffice", u"fiat",    u"ford",    u"toyota", u"renault", u"peugeot", u"volkswagen",
      u"volvo",     u"opel",  u"nissan",      u"hyundai", u"kia",     u"honda",  u"mazda",   u"audi",    u"bmw",
      u"mercedes"};
  return oneOf(lower, kWords);
}

// These words may stand in lower case inside a zone, so "Comune di Roma" is not cut at "di". "e"
// and "and" are left out because they end a zone.
bool isConnector(std::u16string_view lower) {
  static constexpr std::array<std::u16string_view, 12> kWords = {u"di",    u"del", u"della", u"delle", u"dei", u"degli",
                                                                 u"da",    u"de",  u"la",    u"in",    u"of",  u"the"};
  return oneOf(lower, kWords);
}

const Regex& institutionHead() {
  static const Regex re(
      "^(?:associazion[ei]|ente|consorzi[oa]|union[ei]?|nations?|organizations?|organisations?|solicitor|consiglio|"
      "decreto|legge|regolamento|tribunale|corte|procura|foro|studio|ospedale|policlinico|fondazione|università|"
      "universita|ministero|comune|agenzia|banca|banco|filiale|poste|polizia|istituto|azienda|scuola|biblioteca|museo|"
      "centro|ufficio|dipartimento|building|hospital|university|college|school|institute|department|court|council|"
      "office|foundation|bank|comitat[oi]|commissions?|commission[ei]|services?|servizi[oi]|agenc(?:y|ies)|"
      "authorit(?:y|ies)|autorit[àa]|federations?|federazion[ei]|ministr(?:y|ies)|boards?)$",
      Regex::kIgnoreCase);
  return re;
}

// Heads whose name may stand in front of them, as in "Riverside Hospital". Each is also matched by
// institutionHead, so a forward zone can open as well.
const Regex& leftwardHead() {
  static const Regex re(
      "^(?:union[ei]?|nations?|organizations?|organisations?|solicitor|court|council|office|hospital|university|bank|"
      "institute|building|commissions?|services?|agenc(?:y|ies)|authorit(?:y|ies)|federations?|ministr(?:y|ies)|"
      "boards?)$",
      Regex::kIgnoreCase);
  return re;
}

// The token text without a leading elided article ("dell'Agenzia" -> "Agenzia").
std::u16string_view headWord(std::u16string_view token) {
  static const Regex elided("^(?:dall|dell|all|nell|sull|l)['’]", Regex::kIgnoreCase);
  // The shortest elision with a word left is three units, "l'" and one letter, so shorter tokens
  // skip the pattern.
  if (token.size() < 3) return token;
  if (auto m = elided.matchAt(token, 0)) return token.substr(m->end);
  return token;
}

struct HeadFlags {
  bool institution = false;  // its head word is an institution head
  bool leftward = false;     // an English institution head that also reaches back
  bool croce = false;        // its head word is "croce"
};

// The lower-cased ASCII word that ends `f` after trailing spaces or tabs (and,
// with `colon`, one ":" and more spaces); empty when none or longer than 16.
class LastWord {
 public:
  LastWord(std::u16string_view f, bool colon) {
    size_t k = f.size();
    while (k > 0 && (f[k - 1] == u' ' || f[k - 1] == u'\t')) --k;
    if (colon && k > 0 && f[k - 1] == u':') {
      --k;
      while (k > 0 && (f[k - 1] == u' ' || f[k - 1] == u'\t')) --k;
    }
    size_t j = k;
    while (j > 0 && k - j < 17 && isAsciiLetter(f[j - 1])) --j;
    // The scan takes up to 17 letters so that a longer word is told apart from one of exactly 16;
    // the longer one leaves the view empty.
    if (k - j > 16) return;
    for (size_t i = j; i < k; ++i) buffer_[size_++] = static_cast<char16_t>(f[i] | 0x20);
  }
  std::u16string_view view() const { return {buffer_, size_}; }

 private:
  char16_t buffer_[17] = {};
  size_t size_ = 0;
};

bool mayEndWithProductLabel(std::u16string_view f) {
  // This must hold every word productLabel can end on, including "richiesto", "usato" and
  // "utilizzato"; a word added only to the pattern would never reach it.
  static constexpr std::array<std::u16string_view, 19> kWords = {
      u"prodotto", u"software", u"app", u"applicativo", u"product", u"tool", u"tools", u"application",
      u"applications", u"uses", u"modello", u"autovettura", u"autoveicolo", u"veicolo", u"licenza", u"versione",
      u"richiesto", u"usato", u"utilizzato"};
  return oneOf(LastWord(f, true).view(), kWords);
}

bool mayEndWithPlaceLabel(std::u16string_view f) {
  size_t k = f.size();
  while (k > 0 && (f[k - 1] == u' ' || f[k - 1] == u'\t')) --k;
  if (k == 0 || k == f.size()) return false;
  // Only the last and fifth-last characters are looked at: "00100 " has k = 5, so positions 4 and
  // 0 are checked. placeLabel then tests all five digits.
  if (isAsciiDigit(f[k - 1])) return k >= 5 && isAsciiDigit(f[k - 5]);
  LastWord last(f, false);
  std::u16string_view w = last.view();
  // LastWord stops at the full stop, so "C.so" arrives here as "so" and the stop before it is
  // checked separately.
  if (w == u"so" || w == u"le" || w == u"zza") return k > w.size() && f[k - w.size() - 1] == u'.';
  if (w != u"in") return false;
  // "deciso in", "sede in", "domicilio in", "residente in", "nato in", "nata in".
  size_t j = k - 2;
  while (j > 0 && (f[j - 1] == u' ' || f[j - 1] == u'\t')) --j;
  LastWord before(f.substr(0, j), false);
  std::u16string_view b = before.view();
  return b == u"deciso" || b == u"sede" || b == u"domicilio" || b == u"residente" || b == u"nato" || b == u"nata";
}

bool mayEndWithMapLabel(std::u16string_view f) {
  LastWord last(f, false);
  std::u16string_view w = last.view();
  return w == u"indica" || w == u"riporta" || w == u"shows" || w == u"lists";
}

}  // namespace

std::vector<InstitutionZone> institutionZones(ScratchContext& context, bool streetsAndBrands) {
  std::u16string_view text = context.text();
  const auto& tokens = context.tokens();
  WordTable& words = context.words();
  std::vector<InstitutionZone> zones;
  if (tokens.empty()) return zones;

  static const Regex productsRe(
      "\\b(?:prodotto|software|app|applicativo|product|tools?|applications?|uses|modello|autovettura|autoveicolo|"
      "veicolo|licenza|versione)\\b",
      Regex::kIgnoreCase);
  static const Regex placesRe("\\b(?:deciso|sede|domicilio|residente|nat[oa]|\\d{5}|C\\.so|V\\.le|P\\.zza)\\b",
                              Regex::kIgnoreCase);
  static const Regex mapsRe("\\b(?:mappa|map)\\b", Regex::kIgnoreCase);
  // Each of these tests runs once over the whole text; when no label word of a kind occurs, the
  // loop can pass over the branch for that kind.
  const bool products = productsRe.test(text);
  const bool places = placesRe.test(text);
  const bool maps = mapsRe.test(text);

  static const Regex productLabel(
      "\\b(?:prodotto|software|app|applicativo|product|tools?|applications?|uses|modello|autovettura|autoveicolo|"
      "veicolo|licenza del prodotto|licenza|versione)[ \\t]{0,8}(?:(?:richiesto|usato|utilizzato)[ \\t]{0,8})?:?"
      "[ \\t]{1,8}$",
      Regex::kIgnoreCase);
  static const Regex softwareRole("\\b(?:responsabile|referente|addetto|consulente)[ \\t]{1,8}software[ \\t:]+$",
                                  Regex::kIgnoreCase);
  static const Regex licenceBought(
      "\\b(?:rinnovato|acquistato|attivato|richiesto)[ \\t]{1,8}(?:la|una)[ \\t]{1,8}licenza[ \\t]{1,8}$",
      Regex::kIgnoreCase);
  static const Regex placeLabel(
      "(?:\\b(?:deciso|sede|domicilio|residente)[ \\t]{1,8}in|\\bnat[oa][ \\t]{1,8}in|\\b\\d{5}|"
      "\\b(?:C\\.so|V\\.le|P\\.zza))[ \\t]{1,8}$",
      Regex::kIgnoreCase);
  static const Regex giudiceDi("giudice[ \\t]{1,8}di[ \\t]{1,8}$", Regex::kIgnoreCase);
  static const Regex rossa("^[ \\t]{1,8}rossa\\b", Regex::kIgnoreCase);
  static const Regex mapLabel("\\b(?:mappa|map)[ \\t]{1,8}(?:indica|riporta|shows|lists)[ \\t]{1,8}$",
                              Regex::kIgnoreCase);
  static const Regex nameLabel("\\b(?:nome|referente|socio|testimone)[ \\t]*:[ \\t]*$", Regex::kIgnoreCase);
  static const Regex institutionVerb("^[ \\t]{1,8}(?:dichiara|firma|conferma|sottoscrive)\\b", Regex::kIgnoreCase);
  static const Regex brandVerb("^[ \\t]+(?:firma|dichiara|conferma)\\b", Regex::kIgnoreCase);

  // Per distinct word: its head-word classes and whether it is a street, saint or brand word.
  std::vector<int8_t> headCache(words.size(), -1);
  // Results are kept per distinct word, with -1 for not yet computed; the six bits add up to at
  // most 63, so a stored result is never negative. The cache has the size of the word table at
  // this point, so a word added to the table later would fall outside it.
  auto heads = [&](uint32_t w) {
    if (headCache[w] < 0) {
      std::u16string_view head = headWord(words.text(w));
      std::u16string_view lower = words.lower(w);
      int8_t v = 0;
      // No listed head is longer than 13 units ("organisations"), so the limit of 16 spares long
      // words the pattern without losing a head.
      if (head.size() <= 16 && institutionHead().test(head)) v |= 1;
      if (words.text(w).size() <= 16 && leftwardHead().test(words.text(w))) v |= 2;
      if (head.size() == 5 && lowerWord(head) == u"croce") v |= 4;
      if (isStreetWord(lower)) v |= 8;
      if (isSaintWord(lower)) v |= 16;
      if (isBrandWord(lower)) v |= 32;
      headCache[w] = v;
    }
    return headCache[w];
  };
  auto endsWithSpace = [](std::u16string_view f) { return !f.empty() && (f.back() == u' ' || f.back() == u'\t'); };

  for (size_t k = 0; k < tokens.size(); ++k) {
    const Token& tok = tokens[k];
    const uint32_t w = tok.word;
    const std::u16string_view lower = words.lower(w);
    const int8_t classes = heads(w);
    const HeadFlags head{(classes & 1) != 0, (classes & 2) != 0, (classes & 4) != 0};
    const bool street = streetsAndBrands && (classes & 8);
    const bool saint = streetsAndBrands && (classes & 16);
    const bool brand = streetsAndBrands && (classes & 32);
    const bool special = lower == u"iva" || lower == u"pace" || head.croce;
    // When the text holds no label words, only a word with a class of its own can open a zone, so
    // other tokens are skipped before the text in front is fetched.
    if (!products && !places && !maps && !head.institution && !street && !saint && !brand && !special) continue;

    const std::u16string_view f = before(text, tok.start, 70);
    bool opens = false, product = false, institution = head.institution;
    // The first branch that fits decides. A head word comes first, so an institution named after a
    // product label does not get the longer walk over a product list.
    if (head.institution) {
      // Two cases are held back because a person may follow: a word after a role such as
      // "responsabile software", and a given name after "acquistato la licenza". They still go on
      // to the later branches.
      opens = true;
    } else if (products && endsWithSpace(f) && mayEndWithProductLabel(f) && productLabel.test(f) && !softwareRole.test(f) &&
               !(words.givenName(w) && licenceBought.test(f))) {
      opens = product = true;
    } else if (places && mayEndWithPlaceLabel(f) && placeLabel.test(f)) {
      opens = true;
    } else if (lower == u"pace" && endsWithSpace(f) && giudiceDi.test(f)) {
      opens = true;
    } else if (head.croce && rossa.test(after(text, tok.end, 20))) {
      // "croce" is not in the head pattern, so the institution flag is set here; without it this
      // zone could not turn a coherence span into SOCIETA.
      opens = institution = true;
    } else if (lower == u"iva" && vatWordInContext(text, tok.start, tok.end)) {
      opens = true;
    } else if (maps && mayEndWithMapLabel(f) && mapLabel.test(f)) {
      opens = true;
    } else if (street || saint) {
      opens = true;
    } else if (brand) {
      // A brand word may be a surname: a title or a label such as "testimone:" before it, or a
      // given name before and a verb such as "firma" after it, keeps the zone from opening.
      const bool name = titleBefore(text, tok.start, 70) || nameLabel.test(f) ||
                        (k > 0 && words.givenName(tokens[k - 1].word) && brandVerb.test(after(text, tok.end, 40)));
      opens = !name;
    }
    if (!opens) continue;
    // Between a given name and a verb of declaring or signing, these heads count as surnames:
    // "Anna Court dichiara" opens no zone at "Court".
    if ((lower == u"bank" || lower == u"foundation" || lower == u"court") && k > 0 &&
        words.givenName(tokens[k - 1].word) && institutionVerb.test(after(text, tok.end, 40))) {
      continue;
    }
    // Only "Della" or "DELLA" makes a surname of "Corte"; "della Corte" in lower case still opens
    // a zone.
    if (k > 0 && (words.text(w) == u"Corte" || words.text(w) == u"CORTE")) {
      std::u16string_view prev = words.text(tokens[k - 1].word);
      if (prev == u"Della" || prev == u"DELLA") continue;
    }

    // The zone runs over following capitalised or connecting words.
    size_t last = k;
    // The gap is measured from the last word taken, and the first word that fails ends the zone; a
    // line break ends it too. "Comune di Roma firma" takes "di" as a connector and "Roma" for its
    // capital, then stops at "firma", giving 0 to 14.
    for (size_t n = 1; n <= 11 && k + n < tokens.size(); ++n) {
      const Token& next = tokens[k + n];
      std::u16string_view gap = text.substr(tokens[last].end, next.start - tokens[last].end);
      bool separated = !gap.empty() && gap.size() <= 8 &&
                       std::all_of(gap.begin(), gap.end(), [](char16_t c) { return c == u' ' || c == u'\t'; });
      separated = separated || (gap.size() == 1 && (gap[0] == u'\'' || gap[0] == u'\u2019'));
      // The mark must be the whole gap, so "IVA:IT" is joined while "IVA: IT" is not.
      if (lower == u"iva") separated = separated || (gap.size() == 1 && (gap[0] == u'.' || gap[0] == u':'));
      if (!separated) break;
      const std::u16string_view nl = words.lower(next.word);
      if (nl == u"e" || nl == u"and") break;
      if (!words.upperStart(next.word) && !isConnector(nl)) break;
      last = k + n;
    }
    if (product) {
      // Goes on over a list of capitalised names with at most one comma in each gap: in "software
      // Alfa, Beta e Gamma" the zone opened at "Alfa" takes in "Beta" and stops at "e".
      for (size_t n = 1; n <= 17 && last + 1 < tokens.size(); ++n) {
        const Token& next = tokens[last + 1];
        std::u16string_view gap = text.substr(tokens[last].end, next.start - tokens[last].end);
        const bool separated = !gap.empty() && std::all_of(gap.begin(), gap.end(), [](char16_t c) {
          return c == u' ' || c == u'\t' || c == u',';
        }) && std::count(gap.begin(), gap.end(), u',') <= 1;
        if (!separated || !words.upperStart(next.word)) break;
        ++last;
      }
    }
    zones.push_back(InstitutionZone{tok.start, tokens[last].end, institution});

    // Street words and English institution heads also reach back.
    if (street || head.leftward) {
      // Walks back over at most four capitalised words. The result is a second zone that ends at
      // the head word and shares it with the forward one: "Riverside Hospital" adds 0 to 18.
      size_t first = k;
      for (size_t n = 0; n < 4 && first > 0; ++n) {
        const Token& prev = tokens[first - 1];
        std::u16string_view gap = text.substr(prev.end, tokens[first].start - prev.end);
        const bool separated = !gap.empty() && gap.size() <= 8 &&
                               std::all_of(gap.begin(), gap.end(), [](char16_t c) { return c == u' ' || c == u'\t'; });
        if (!separated || !words.capitalised(prev.word)) break;
        --first;
      }
      if (first < k) zones.push_back(InstitutionZone{tokens[first].start, tok.end, institution});
    }
  }
  // A backward zone is added after the forward zone of its head word although it starts earlier,
  // so the list is not yet in the order that the search in personFiltering needs.
  std::stable_sort(zones.begin(), zones.end(),
                   [](const InstitutionZone& a, const InstitutionZone& b) { return a.start < b.start; });
  return zones;
}

// Spans that are not PERSONA, come from the dictionary, touch no zone or pass the personal label
// test go through unchanged. Of the rest, coherence spans are kept, some of them as SOCIETA, and
// the others are dropped. The kept spans stay in their order.
SpanList personFiltering(SpanList spans, const std::vector<InstitutionZone>& zones, ScratchContext& context) {
  if (zones.empty()) return spans;
  std::vector<std::pair<size_t, size_t>> ranges;
  ranges.reserve(zones.size());
  for (const InstitutionZone& z : zones) ranges.emplace_back(z.start, z.end);
  OverlapTester tester(std::move(ranges));
  std::u16string_view text = context.text();
  SpanList out;
  out.reserve(spans.size());
  for (Span& s : spans) {
    if (s.type != "PERSONA" || s.source == kSourceDictionary || !tester.overlaps(s.start, s.end) ||
        personalLabelTest(context, s.start)) {
      out.push_back(std::move(s));
      continue;
    }
    if (s.source != kSourceCoherence) continue;
    // A signing verb after the name points to a person who signs, so the span remains PERSONA even
    // inside an institution zone.
    if (!signingVerbAfter(text, s.end, 40)) {
      // The last zone that starts before the span's end.
      auto it = std::lower_bound(zones.begin(), zones.end(), s.end,
                                 [](const InstitutionZone& z, size_t p) { return z.start < p; });
      // lower_bound yields the first zone that starts at or after the span's end; the one before
      // it, if there is one, is the only zone considered for the new type.
      if (it != zones.begin()) {
        const InstitutionZone& z = *std::prev(it);
        // The zone must reach past the span on at least one side. With "Comune di Roma" as zone 0
        // to 14, "Roma" at 10 to 14 becomes SOCIETA, while a span equal to its zone stays PERSONA.
        if (z.institution && z.end > s.start && (z.start < s.start || z.end > s.end)) s.type = "SOCIETA";
      }
    }
    out.push_back(std::move(s));
  }
  return out;
}

}  // namespace tarvela::detect
