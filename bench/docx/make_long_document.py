#!/usr/bin/env python3
"""Writes a Markdown source of about 300 pages (headings, paragraphs, numbered
and bulleted lists, tables, bold and italic) to stdout, for pandoc to turn
into the benchmark's DOCX. Deterministic."""
import random

rng = random.Random(7)
WORDS = ("contratto fornitura servizio assistenza cliente fornitore intervento impianto garanzia "
         "termine clausola pagamento fattura consegna collaudo responsabile sede società durata "
         "recesso penale obbligo parte modalità richiesta verifica rapporto").split()


def sentence():
    words = [rng.choice(WORDS) for _ in range(rng.randint(8, 22))]
    words[0] = words[0].capitalize()
    if rng.random() < 0.3:
        i = rng.randrange(len(words))
        words[i] = f"**{words[i]}**"
    if rng.random() < 0.2:
        i = rng.randrange(len(words))
        words[i] = f"_{words[i]}_"
    return " ".join(words) + "."


out = []
for article in range(1, 421):  # about 330 words each: 300 pages of 450 words
    out.append(f"## Articolo {article}\n")
    for _ in range(4):
        out.append(" ".join(sentence() for _ in range(rng.randint(3, 6))) + "\n")
    if article % 3 == 0:
        out.append("\n".join(f"{i}. {sentence()}" for i in range(1, 5)) + "\n")
    if article % 4 == 0:
        out.append("\n".join(f"- {sentence()}" for _ in range(3)) + "\n")
    if article % 5 == 0:
        out.append("| Voce | Importo | Note |\n|---|---|---|\n" +
                   "\n".join(f"| {rng.choice(WORDS)} | € {rng.randint(10, 999)},00 | {sentence()} |" for _ in range(5)) + "\n")
print("\n".join(out))
