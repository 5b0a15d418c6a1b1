#!/usr/bin/env node
// Runs `tarvela-cli detect --text --json` on every document of an annotated
// corpus and writes the predictions in the scorer's format.
//
//   node dev_predictions.mjs CORPUS.jsonl PREDICTIONS.jsonl [path/to/tarvela-cli]
//
// CORPUS lines: {"id", "text", ...}; PREDICTIONS lines: {"id", "spans":[{type,start,end,value,source}]}.
// Each text is written to a private temporary file (UTF-8) and detected as it is,
// without reduction, so offsets are those of the corpus text. Score with
//   node ../shared/detect-dev/score.mjs CORPUS.jsonl PREDICTIONS.jsonl [--by-kind]
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const [corpusPath, outPath, cliArg] = process.argv.slice(2);
if (!corpusPath || !outPath) {
  console.error('usage: node dev_predictions.mjs CORPUS.jsonl PREDICTIONS.jsonl [tarvela-cli]');
  process.exit(2);
}
const here = dirname(fileURLToPath(import.meta.url));
const cli = cliArg || join(here, '..', '..', 'build', 'bin', 'tarvela-cli');
const docs = readFileSync(corpusPath, 'utf8').split('\n').filter((l) => l.trim()).map((l) => JSON.parse(l));
const dir = mkdtempSync(join(tmpdir(), 'tarvela-dev-'));
const lines = [];
try {
  for (const doc of docs) {
    const file = join(dir, 'doc.txt');
    writeFileSync(file, doc.text, 'utf8');
    const out = JSON.parse(execFileSync(cli, ['detect', '--text', '--json', file], { encoding: 'utf8', maxBuffer: 1 << 28 }));
    if (out.length !== doc.text.length) throw new Error(`${doc.id}: detected text length ${out.length}, corpus ${doc.text.length}`);
    lines.push(JSON.stringify({ id: doc.id, spans: out.spans }));
  }
} finally {
  rmSync(dir, { recursive: true, force: true });
}
writeFileSync(outPath, lines.join('\n') + '\n');
