#!/usr/bin/env python3
"""Builds the word lists that person-name detection compiles in.

Run from anywhere; it writes the five *.txt files next to this script:

  common_given_names.txt      from sources/common_given_names.in
  extended_given_names.txt    from sources/extended_given_names.in plus the common names
  institution_words.txt       from sources/institution_words.in
  baseline_institution_words.txt  the "@baseline" sections of the same file
  ordinary_words.txt          Italian and English dictionary words (see README.md)

Debian packages needed for the ordinary words (apt-get install):
  witalian         /usr/share/dict/italian             Italian words with inflections
  scowl            /usr/share/dict/scowl/*-words.{10,20}  the most frequent English words
  tesseract-ocr-ita + tesseract-ocr (combine_tessdata, dawg2wordlist): the word list of
                   the Italian OCR model, used only as a filter that keeps the Italian
                   dictionary words attested in real text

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

ITALIAN_DICT = "/usr/share/dict/italian"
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
ITALIAN_WORD = re.compile(r"^[a-zàèéìíòóù]+$")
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


def ocr_attested_italian():
    """Words of the Italian OCR model's dictionary (a list of attested words)."""
    candidates = glob.glob("/usr/share/tesseract-ocr/*/tessdata/ita.traineddata")
    if not candidates:
        sys.exit("ita.traineddata not found: apt-get install tesseract-ocr-ita")
    with tempfile.TemporaryDirectory() as tmp:
        prefix = os.path.join(tmp, "ita.")
        subprocess.run(["combine_tessdata", "-u", candidates[0], prefix], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        out = os.path.join(tmp, "words.txt")
        subprocess.run(["dawg2wordlist", prefix + "lstm-unicharset", prefix + "lstm-word-dawg",
                        out], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(out, encoding="utf-8") as f:
            return {line.strip() for line in f}


def italian_ordinary():
    attested = ocr_attested_italian()
    words = set()
    with open(ITALIAN_DICT, encoding="utf-8") as f:
        for line in f:
            word = line.strip()
            if ITALIAN_WORD.match(word) and word in attested and not RARE_VERB_ENDING.search(word):
                words.add(normalize(word))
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

    italian = italian_ordinary()
    english = english_ordinary()
    ordinary = italian | english
    removed = ordinary & (common | surnames | MAJOR_CITIES)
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
               "Sources: witalian (GPL-3+), kept when attested in the Italian OCR model's\n"
               "word list (tesseract-ocr-ita, Apache-2.0); SCOWL sizes 10 and 20 (scowl,\n"
               "permissive licence, see README.md). Given names, common surnames and\n"
               "major cities are removed.")


if __name__ == "__main__":
    main()
