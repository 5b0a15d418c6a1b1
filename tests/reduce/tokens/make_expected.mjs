// Writes expected_counts.jsonl: texts with their o200k_base token counts as
// the reference tokenizers (npm packages tiktoken and gpt-tokenizer) give
// them, for tokenizer_test.cpp. Run once after changing the cases:
//
//   npm install --prefix /tmp/tok-npm tiktoken gpt-tokenizer
//   NODE_PATH=/tmp/tok-npm/node_modules node make_expected.mjs > expected_counts.jsonl
//
// Every case must get the same count from tiktoken, gpt-tokenizer and an
// independent straightforward encoder written below (split with a JavaScript
// regular expression, quadratic merging). The one deliberate difference: the
// program's white space is the ECMAScript set (U+FEFF is white space, U+0085
// is not), where the references use Unicode White_Space. Cases marked
// "whitespace" take the count of the straightforward encoder and also record
// the references' count as "reference".
//
// A line: {"parts": [[string, times], ...], "count": n[, "reference": m]}; a
// string holding lone surrogates is written as {"u16": "d800 0061 ..."}.
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';
import path from 'node:path';

const require = createRequire(path.join(process.env.NODE_PATH ?? '.', 'x.js'));
const { get_encoding } = require('tiktoken');
const gpt = require('gpt-tokenizer/cjs/encoding/o200k_base');
const tiktoken = get_encoding('o200k_base');

// The straightforward encoder.
const ranks = new Map();
const rankFile = require.resolve('gpt-tokenizer/data/o200k_base.tiktoken');
for (const line of readFileSync(rankFile, 'utf8').split('\n')) {
  if (!line) continue;
  const [b64, rank] = line.split(' ');
  ranks.set(Buffer.from(b64, 'base64').toString('latin1'), Number(rank));
}
const C = "(?:'[sS\u017F]|'[tT]|'[rR][eE]|'[vV][eE]|'[mM]|'[lL][lL]|'[dD])?";
const U = '[\\p{Lu}\\p{Lt}\\p{Lm}\\p{Lo}\\p{M}]';
const W = '[\\p{Ll}\\p{Lm}\\p{Lo}\\p{M}]';
const P = '[^\\r\\n\\p{L}\\p{N}]';
const split = new RegExp(
  `${P}?${U}*${W}+${C}|${P}?${U}+${W}*${C}|\\p{N}{1,3}| ?[^\\s\\p{L}\\p{N}]+[\\r\\n/]*|\\s*[\\r\\n]+|\\s+(?!\\S)|\\s+`, 'gu');
function mergeCount(bytes) {
  if (ranks.has(bytes)) return 1;
  let parts = [...bytes];
  for (;;) {
    let best = Infinity, at = -1;
    for (let i = 0; i + 1 < parts.length; i++) {
      const r = ranks.get(parts[i] + parts[i + 1]);
      if (r !== undefined && r < best) { best = r; at = i; }
    }
    if (at < 0) return parts.length;
    parts.splice(at, 2, parts[at] + parts[at + 1]);
  }
}
function simpleCount(text) {
  let n = 0;
  for (const m of text.matchAll(split)) n += mergeCount(Buffer.from(m[0], 'utf8').toString('latin1'));
  return n;
}

// Deterministic pseudo-random numbers (mulberry32).
function random(seed) {
  return () => {
    seed |= 0; seed = (seed + 0x6D2B79F5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const cases = [];
const add = (parts, kind = 'same') => cases.push({ parts: typeof parts === 'string' ? [[parts, 1]] : parts, kind });

// Plain texts.
['', 'hello', ' the', 'Hello, world!', 'a', '\n',
 'Il contribuente è tenuto a versare l\'imposta entro il 30 giugno 2024, salvo proroghe.',
 'L\'avvocato dell\'attore ha depositato l\'atto presso la cancelleria del Tribunale di Milano.',
 'The quick brown fox jumps over the lazy dog. It\'s 3:45 p.m. and we\'ve got 1,234.56 EUR.',
 'Art. 2043 c.c. — «Qualunque fatto doloso o colposo, che cagiona ad altri un danno ingiusto…»',
 '<|endoftext', '<|endofprompt', '<|', '|>', '<|endoftext |>', '<|ENDOFTEXT|>',
 'https://example.com/path/to/file?x=1&y=2', 'C:\\Users\\mario\\Documenti\\atto.pdf',
 '# Titolo\n\n- voce uno\n- voce due\n\n| a | b |\n|---|---|\n| 1 | 2 |\n',
].forEach((t) => add(t));

// Contractions in every letter case, long s included, after various words.
const contractions = ['s', 't', 're', 've', 'm', 'll', 'd'];
const caseMixes = (s) => {
  let out = [''];
  for (const ch of s) out = out.flatMap((p) => [p + ch.toLowerCase(), p + ch.toUpperCase()]);
  return out;
};
for (const word of ['it', 'IT', 'It', 'ÉTÉ', 'città', 'ΔΗ', 'e\u0301', '日本', '']) {
  for (const c of contractions) {
    for (const mix of caseMixes(c)) for (const tail of ['', 's', ' x', '!']) add(`${word}'${mix}${tail}`);
  }
  for (const tail of ['', 'x', ' ']) add(`${word}'\u017F${tail}`), add(`${word}'\u017Fe`);
}
['don\'t', 'DON\'T', 'O\'Neil', '\'s', '\'\'s', 'x\'sy', 'rock\'n\'roll', 'a\'lL', 'a\'Ll', 'we\'re\'s',
 'ABC\'S', 'ABC\'s', 'Abc\'S', '  \'ll', '\'ſ', 'l\'ſ', 'word\u2019s', '1\'s', '!\'s'].forEach((t) => add(t));

// Astral characters and combining marks.
['😀', '👩‍👩‍👧', 'a😀b', ' 😀😀 ', '𝐀𝐁𝐂', '𝐀𝐁𝐂def', '𝑎𝑏𝑐', '𠀀𠀁𠀂', '𝟘𝟙𝟚𝟛𝟜', 'x𝟘y', '🇮🇹', '🇮🇹 Italia',
 'e\u0301', '\u0301', ' \u0301', '\u0301abc', 'A\u0301B', 'ABC\u0301', 'x\u0301\u0302\u0303y', '!\u0301',
 'Ab\u0301C', '\u0301\u0301', 'नमस्ते दुनिया', 'สวัสดีครับ', '안녕하세요', '日本語のテキスト', 'Привет, мир!', 'Ελληνικά ΚΕΦΑΛΑΙΑ',
 'مرحبا بالعالم', 'ǅemal ǈubljana', 'ʰʲʷ', 'Straße STRASSE', 'ﬁnance', 'İstanbul ıı'].forEach((t) => add(t));

// Digits and numbers.
['1', '12', '123', '1234', '1234567', '3.14159', '1,000,000', '٣٤٥٦', '①②③④', 'Ⅻ', 'x123y', '12ab', 'ab12',
 ' 123', '  42', '½¾', '0x1F', '2024-06-30'].forEach((t) => add(t));

// White space, CR and LF.
for (let n = 1; n <= 12; n++) add(' '.repeat(n)), add(' '.repeat(n) + 'x'), add('x' + ' '.repeat(n) + '!');
['\t', '\t\t x', ' \n \n', '\r\n\r\n', 'a \r\n  b', '  \n\n  x', '\u00a0\u00a0x', '\u3000中', '\u2028\u2029',
 'x   ', '   !', ' !!! ', ' ???\n\n/', 'a\rb', 'a\r\n\rb', '\n\r', '!!\r\n/', ' /\n', 'x/\r/y', '\v\f x',
 '\r\r\r', '\n \n \n', '  \t\n\t  y', 'a\u2028b', '\u2003\u2003x', ' \u00a0x', '\u00a0 x', '\t!', '\n!',
 '\r\n\r\n  \r\n', 'end.\n', '...\n\n', '/**\n * x\n */'].forEach((t) => add(t));

// Lone surrogates (UTF-8 writes them as U+FFFD).
['a\uD800b', '\uDC00', 'x\uD83D', '\uDE00x', ' \uD800 ', '\uD800\uD800', 'ab\uDFFFcd', '\uD800abc'].forEach((t) => add(t));

// Long pieces.
add([['a', 100000]]);
add([['ab', 50000]]);
add([['é', 50000]]);
add([['Ab', 50000]]);
add([['😀', 20000]]);
add([[' ', 100000]]);
add([[' ', 99999], ['x', 1]]);
add([['!', 50000]]);
add([['1', 100000]]);
add([['\n', 30000]]);
add([['-=', 25000], ['\n', 1]]);
{
  const rnd = random(7);
  let word = '';
  for (let i = 0; i < 100000; i++) word += String.fromCharCode(97 + Math.floor(rnd() * 26));
  add([[word, 1]]);
}
add([['Lorem ipsum dolor sit amet, consectetur adipiscing elit. ', 2000]]);

// Random strings over a palette of awkward characters.
{
  const palette = ['a', 'b', 'e', 's', 'S', 't', 'r', 'l', 'L', 'v', 'd', 'm', 'ſ', 'A', 'Z', 'É', 'à', 'ß',
    '\'', '\'', ' ', ' ', ' ', '\t', '\n', '\r', '\u00a0', '\u2028', '\u3000', '/', '!', '?', '.', ',', '-',
    '0', '7', '٣', '½', '\u0301', '\u0308', '😀', '𝐀', '𝑎', '日', 'ǅ', 'ʰ', '\uD800', '\uDC00', '€', '«', '<', '|'];
  const rnd = random(42);
  for (let i = 0; i < 600; i++) {
    const length = 1 + Math.floor(rnd() * 40);
    let s = '';
    for (let j = 0; j < length; j++) s += palette[Math.floor(rnd() * palette.length)];
    add(s);
  }
}

// The deliberate difference: U+FEFF is white space here, U+0085 is not.
['a\u0085\u0085b', 'x \u0085', '\u0085\n', 'a\u0085 b', '!\u0085!', '\u0085\u0085', ' \u0085\u0085 ',
 '\ufeff\ufeffx', 'x\ufeff', '\ufeff\n', 'a \ufeff b', '!\ufeff!', '\ufeff', 'x\ufeff\ufeff\ufeff!', '\ufeff\ufeff',
 'a\ufeff\u0085b'].forEach((t) => add(t, 'whitespace'));

const hasLoneSurrogate = (s) => /\p{Surrogate}/u.test(s);
const encodePart = (s) => (hasLoneSurrogate(s)
  ? { u16: [...Array(s.length).keys()].map((i) => s.charCodeAt(i).toString(16).padStart(4, '0')).join(' ') }
  : s);
let failures = 0;
for (const c of cases) {
  const text = c.parts.map(([s, n]) => s.repeat(n)).join('');
  const reference = tiktoken.encode(text).length;
  const other = gpt.countTokens(text);
  if (other !== reference) {
    console.error(`tiktoken ${reference} vs gpt-tokenizer ${other}: ${JSON.stringify(text.slice(0, 60))}`);
    failures++;
  }
  const line = { parts: c.parts.map(([s, n]) => [encodePart(s), n]) };
  if (c.kind === 'whitespace') {
    line.count = simpleCount(text);
    line.reference = reference;
  } else {
    line.count = reference;
    if (text.length <= 5000 && simpleCount(text) !== reference) {
      console.error(`straightforward encoder ${simpleCount(text)} vs ${reference}: ${JSON.stringify(text)}`);
      failures++;
    }
  }
  console.log(JSON.stringify(line));
}
if (failures) process.exit(1);
