#!/usr/bin/env python3
"""Builds the word lists that person-name detection compiles in.

Run from anywhere; it writes the five *.txt files next to this script:

  common_given_names.txt      from sources/common_given_names.in
  extended_given_names.txt    from sources/extended_given_names.in plus the common names
  institution_words.txt       from sources/institution_words.in
  baseline_institution_words.txt  the "@baseline" sections of the same file
  ordinary_words.txt          Italian and English dictionary words (see README.md)

Debian packages needed for the ordinary words (apt-get install):
  tesseract-ocr-ita + tesseract-ocr (combine_tessdata, dawg2wordlist): the word list of
                   the Italian OCR model (Apache-2.0), source of the Italian words
  scowl            /usr/share/dict/scowl/*-words.{10,20}  the most frequent English words

The output is deterministic: sorted, one normalised word a line (NFC, lower case,
"’" as "'"), after a comment header.
"""

import glob
import os
import re
import subprocess
import sys
import tempfile
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCES = os.path.join(HERE, "sources")

SCOWL_DIR = "/usr/share/dict/scowl"

SURNAME_PARTICLES = {
    "de", "di", "da", "del", "della", "dello", "dei", "degli", "delle", "lo", "la", "li",
    "le", "dal", "dalla", "van", "von", "der", "den", "ter", "ten", "bin", "binti", "ibn",
    "ó", "ní", "nic", "el", "al", "mc", "mac", "d", "dell", "d'", "dell'",
}

MAJOR_CITIES = set("""
milano roma napoli torino palermo bologna firenze genova venezia bari catania verona
padova trieste brescia parma modena reggio perugia cagliari ancona pescara bergamo monza
como varese pavia lecce salerno taranto messina siena pisa lucca foggia trento bolzano
udine ragusa cosenza avellino benevento caserta rimini ravenna ferrara piacenza cremona
mantova""".split())

CONNECTIVES = set("""
tra fra quindi poi oggi ieri domani dopo inoltre infine infatti pertanto dunque tuttavia
però perciò allora adesso intanto frattanto successivamente precedentemente
contestualmente peraltro altresì comunque invece anche già ebbene finalmente stamattina
stamane stasera stanotte talvolta spesso recentemente nondimeno ciononostante cioè ossia
ovvero oppure anzi purtroppo ovviamente naturalmente evidentemente mentre quando dove
perché sebbene benché affinché qualora laddove sentito sentita sentiti sentite udito
udita uditi udite letto letta letti lette vista visti viste considerata considerati
rilevato rilevata osservato osservata accertato accertata constatato constatata
esaminato esaminata ascoltato ascoltata interrogato interrogata convocato convocata then
today yesterday tomorrow however also finally moreover furthermore therefore meanwhile
later afterwards thus hence""".split())

# Finite verb forms that are rare at the start of a capitalised phrase: future,
# conditional, imperfect subjunctive, remote past and imperfect plurals. They are
# left out of the Italian ordinary words to keep the list to common forms.
RARE_VERB_ENDING = re.compile(
    r"([aei](rò|rai|rà|remo|rete|ranno|rei|resti|rebbe|remmo|reste|rebbero)|assimo|assero"
    r"|essero|issero|arono|erono|irono|ammo|emmo|immo|avamo|avate|avano|evamo|evate|evano"
    r"|ivamo|ivate|ivano)$")
# Italian spelling: no j, k, w, x or y (they mark foreign words in the OCR list).
ITALIAN_LETTERS = re.compile(r"^[a-il-vzàèéìíòóù]+$")
ITALIAN_VOWELS = set("aeiouàèéìíòóù")
# Nouns in these suffixes are invariable or come without a listed plural.
INVARIABLE_SUFFIX = re.compile(r"(tà|tù|zione|zioni|sione|sioni|mento|menti|ismo|ismi|ista|isti)$")

# Endings that alternate within an Italian word's inflections: nouns and adjectives,
# the regular verb forms, and infinitives and gerunds with clitic pronouns.
_CLITICS = "lo la li le ne si ci vi mi ti gli glielo gliela glieli gliele gliene".split()
INFLECTION_ENDINGS = sorted(
    set("o a i e io co ca chi che ci ce go ga ghi ghe gi ge cia gia".split())
    | set(("are ere ire iamo ate ete ite ano ono ato ata ati uto uta uti ute ito ita iti "
           "ando endo ava avi avo eva evi evo iva ivi ivo ai ei ii asti esti isti aste este "
           "iste ò é ì isco isci isce iscono").split())
    | {base + clitic for base in ("ar", "er", "ir", "ando", "endo") for clitic in _CLITICS})
ENGLISH_WORD = re.compile(r"^[a-z][a-z-]*$")


def normalize(word):
    return unicodedata.normalize("NFC", word).lower().replace("\u2019", "'")


def read_words(path):
    """Words of a hand-curated source: whitespace-separated, "#" comments."""
    words = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0]
            words.extend(normalize(w) for w in line.split())
    return words


def read_extended(path):
    """Names, and compound lines "prefix-: a b c" with indented continuations."""
    names = set()
    prefix = None
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.rstrip("\n")
            if line.startswith("#") or not line.strip():
                prefix = None
                continue
            m = re.match(r"^(\S+-):\s*(.*)$", line)
            if m:
                prefix, rest = m.group(1), m.group(2)
            elif line.startswith(" ") and prefix:
                rest = line
            else:
                prefix, rest = None, line
            for word in rest.split():
                names.add(normalize((prefix or "") + word))
    return names


def read_institution(path):
    """All words, and the words of the "@baseline" sections."""
    all_words, baseline = set(), set()
    in_baseline = True
    with open(path, encoding="utf-8") as f:
        for line in f:
            stripped = line.strip()
            if stripped == "@baseline":
                in_baseline = True
                continue
            if stripped == "@main":
                in_baseline = False
                continue
            for word in line.split("#", 1)[0].split():
                word = normalize(word)
                all_words.add(word)
                if in_baseline:
                    baseline.add(word)
    return all_words, baseline


def ocr_model_words():
    """The word list of the Italian OCR model, as written (mixed case)."""
    candidates = glob.glob("/usr/share/tesseract-ocr/*/tessdata/ita.traineddata")
    if not candidates:
        sys.exit("ita.traineddata not found: apt-get install tesseract-ocr-ita tesseract-ocr")
    with tempfile.TemporaryDirectory() as tmp:
        prefix = os.path.join(tmp, "ita.")
        subprocess.run(["combine_tessdata", "-u", candidates[0], prefix], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        out = os.path.join(tmp, "words.txt")
        subprocess.run(["dawg2wordlist", prefix + "lstm-unicharset", prefix + "lstm-word-dawg",
                        out], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(out, encoding="utf-8") as f:
            return {unicodedata.normalize("NFC", line.strip()) for line in f if line.strip()}


def inflection_family(word, lower):
    """How many other inflected forms of the word's stem the lower-case list holds.

    The word is cut into stem and ending in every way the endings allow (stem at least
    three letters); the best cut counts. Dictionary words come with their plurals,
    feminines, verb forms and clitic forms; proper nouns and foreign words rarely do.
    """
    best = 0
    for ending in INFLECTION_ENDINGS:
        if word.endswith(ending) and len(word) - len(ending) >= 3:
            stem = word[:-len(ending)]
            found = sum(1 for other in INFLECTION_ENDINGS
                        if other != ending and stem + other in lower)
            best = max(best, found)
    return best


def is_adverb_of(word, lower):
    """An adverb in -mente whose adjective the list also holds (rapida-mente, normal-mente)."""
    if not word.endswith("mente") or len(word) < 9:
        return False
    base = word[:-5]
    return base in lower or base + "e" in lower or (base.endswith("a") and base[:-1] + "o" in lower)


def italian_ordinary(extended_names, places):
    """Italian words of the OCR model's list that read as common dictionary words.

    The list comes from web text: it holds case variants, foreign words and proper
    nouns next to the Italian vocabulary, and no frequencies. A lower-case word is
    kept when it is spelt with Italian letters, ends in a vowel, is not a rare finite
    verb form, and either
      - the list also has it capitalised and in capitals (a sign of a frequent word)
        and it has an inflected sibling, an invariable-noun suffix or is an adverb of
        a listed adjective, or
      - the list has one of the two case variants and the word has at least five
        inflected siblings (verb forms, mostly).
    Given names of the extended list and places of the institution words are taken
    out (web text writes them in lower case too), then the hand-kept words that no
    inflection vouches for are added.
    """
    listed = ocr_model_words()
    lower = {w for w in listed if ITALIAN_LETTERS.match(w)}
    words = set()
    for word in lower:
        if word[-1] not in ITALIAN_VOWELS or RARE_VERB_ENDING.search(word):
            continue
        capitalised = word[0].upper() + word[1:] in listed
        capitals = word.upper() in listed
        if capitalised and capitals:
            keep = (INVARIABLE_SUFFIX.search(word) or is_adverb_of(word, lower)
                    or inflection_family(word, lower) >= 1)
        elif capitalised or capitals:
            keep = inflection_family(word, lower) >= 5
        else:
            keep = False
        if keep:
            words.add(normalize(word))
    words -= extended_names | places
    words |= set(read_words(os.path.join(SOURCES, "italian_words.in")))
    return words


def english_ordinary():
    words = set()
    for variety in ("english", "american", "british"):
        for size in ("10", "20"):
            path = os.path.join(SCOWL_DIR, f"{variety}-words.{size}")
            if not os.path.exists(path):
                sys.exit(f"{path} not found: apt-get install scowl")
            with open(path, encoding="utf-8", errors="replace") as f:
                for line in f:
                    word = line.strip()
                    if ENGLISH_WORD.match(word):
                        words.add(normalize(word))
    return words


def write_list(name, words, header):
    path = os.path.join(HERE, name)
    with open(path, "w", encoding="utf-8") as f:
        for line in header.strip().split("\n"):
            f.write("# " + line + "\n" if line else "#\n")
        for word in sorted(words):
            f.write(word + "\n")
    print(f"{name}: {len(words)} words")


def report(label, words):
    if words:
        print(f"  {label}: {' '.join(sorted(words))}")


def main():
    institution, baseline = read_institution(os.path.join(SOURCES, "institution_words.in"))
    common = set(read_words(os.path.join(SOURCES, "common_given_names.in")))
    surnames = set(read_words(os.path.join(SOURCES, "surnames.in")))

    # A given name that is also a non-name word or a particle could never be told
    # apart: the non-name reading wins, so such names are dropped here.
    clash = common & (institution | CONNECTIVES | SURNAME_PARTICLES)
    report("dropped from the common given names (institution, connective or particle)", clash)
    common -= clash
    # Surname words that happen to be institution words stay institution words.
    surnames -= institution

    extended = read_extended(os.path.join(SOURCES, "extended_given_names.in")) | common
    extended -= institution | CONNECTIVES | SURNAME_PARTICLES

    proper_nouns = set(read_words(os.path.join(SOURCES, "proper_nouns.in")))
    italian = italian_ordinary(extended, institution - baseline)
    english = english_ordinary()
    ordinary = italian | english
    removed = ordinary & (common | surnames | MAJOR_CITIES | proper_nouns)
    print(f"ordinary words: {len(italian)} Italian, {len(english)} English, "
          f"{len(removed)} names removed")
    ordinary -= removed

    generated = "Generated by build_word_lists.py; edit the sources and run it again."
    write_list("common_given_names.txt", common,
               f"Common given names (lower case, NFC).\n{generated}\n"
               "Source: sources/common_given_names.in (assembled for this program).")
    write_list("extended_given_names.txt", extended,
               f"Extended given names, hyphenated compounds included (lower case, NFC).\n"
               f"{generated}\nSource: sources/extended_given_names.in and the common given names.")
    write_list("institution_words.txt", institution,
               f"Institution words (the connective words are added by the program).\n"
               f"{generated}\nSource: sources/institution_words.in.")
    write_list("baseline_institution_words.txt", baseline,
               f"Institution words of the baseline engine.\n{generated}\n"
               "Source: the @baseline sections of sources/institution_words.in.")
    write_list("ordinary_words.txt", ordinary,
               f"Ordinary Italian and English words with inflected forms.\n{generated}\n"
               "Sources: the word list of the Italian OCR model (tesseract-ocr-ita,\n"
               "Apache-2.0), selected as README.md describes, and sources/italian_words.in;\n"
               "SCOWL sizes 10 and 20 (scowl, permissive licence, see README.md). Given\n"
               "names, common surnames, proper nouns and major cities are removed.")


if __name__ == "__main__":
    main()
