// Writes english.txt and italian.txt (about 3 MB each), document.txt (the
// first 300,000 characters of the Italian text, a long document's worth) and
// one-line.txt into the folder given as argument: realistic prose for the
// tokenizer benchmarks, made the same way on every run.
//   English: the Debian licence texts (/usr/share/common-licenses) in turn.
//   Italian: sentences of Zipf-distributed words, frequent function words
//   mixed with words of /usr/share/dict/italian, with numbers, dates,
//   punctuation and paragraphs.
import { readFileSync, readdirSync, writeFileSync, statSync } from 'node:fs';
import path from 'node:path';

const out = process.argv[2] ?? '.';
const target = 3 * 1024 * 1024;

function random(seed) {
  return () => {
    seed |= 0; seed = (seed + 0x6D2B79F5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// English.
const licences = '/usr/share/common-licenses';
const texts = readdirSync(licences).sort()
  .map((name) => path.join(licences, name))
  .filter((file) => statSync(file).isFile())
  .map((file) => readFileSync(file, 'utf8'));
let english = '';
for (let i = 0; english.length < target; i++) english += texts[i % texts.length] + '\n\n';
writeFileSync(path.join(out, 'english.txt'), english);

// Italian.
const rnd = random(2024);
const dictionary = readFileSync('/usr/share/dict/italian', 'utf8').split('\n').filter((w) => /^\p{Ll}+$/u.test(w));
for (let i = dictionary.length - 1; i > 0; i--) {  // a fixed shuffle gives the Zipf ranks
  const j = Math.floor(rnd() * (i + 1));
  [dictionary[i], dictionary[j]] = [dictionary[j], dictionary[i]];
}
const common = ('di e il la che in a per un è non del della si con una le da i al dei delle nel alla ' +
  'sono come anche ai più o ma gli lo su degli questo essere stato ha art. comma sensi legge contratto ' +
  'società tribunale parte ricorrente sentenza pagamento importo data presente ai sensi dell\'art.').split(' ');
const zipf = (n) => Math.min(n - 1, Math.floor(Math.exp(rnd() * Math.log(n + 1))) - 1);
const word = () => (rnd() < 0.55 ? common[zipf(common.length)] : dictionary[zipf(dictionary.length)]);
let italian = '';
while (italian.length < target) {
  const sentences = 2 + Math.floor(rnd() * 5);
  for (let s = 0; s < sentences; s++) {
    const words = [];
    const length = 6 + Math.floor(rnd() * 22);
    for (let w = 0; w < length; w++) {
      let x = word();
      if (rnd() < 0.03) x = String(Math.floor(rnd() * 100000));
      if (rnd() < 0.01) x = `${1 + Math.floor(rnd() * 28)}/${1 + Math.floor(rnd() * 12)}/20${10 + Math.floor(rnd() * 15)}`;
      if (w > 2 && rnd() < 0.08) x += ',';
      words.push(x);
    }
    words[0] = words[0][0].toUpperCase() + words[0].slice(1);
    italian += words.join(' ') + (rnd() < 0.1 ? ';' : '.') + ' ';
  }
  italian += '\n\n';
}
writeFileSync(path.join(out, 'italian.txt'), italian);
writeFileSync(path.join(out, 'document.txt'), italian.slice(0, italian.indexOf('\n\n', 300000) + 2));
writeFileSync(path.join(out, 'one-line.txt'), 'Il ricorrente chiede la sospensione dell\'esecuzione del decreto.\n');
