// node compare.mjs NODE_MODULES FILE...: the reference tokenizers (npm
// packages tiktoken and gpt-tokenizer) on the same files as tokens_bench.
// Prints "file", "tokens" and MB/s lines (CPU time of the process, median of
// the runs); gpt-tokenizer keeps a merge cache across calls, so it is
// measured cold (cache cleared before each run) and warm (same text again).
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';
import path from 'node:path';

const [modules, ...files] = process.argv.slice(2);
const require = createRequire(path.join(modules, 'x.js'));
const { get_encoding } = require('tiktoken');
const gpt = require('gpt-tokenizer/cjs/encoding/o200k_base');
const tiktoken = get_encoding('o200k_base');

function cpuMs(f) {
  const start = process.cpuUsage();
  f();
  const d = process.cpuUsage(start);
  return (d.user + d.system) / 1000;
}
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

for (const file of files) {
  const text = readFileSync(file, 'utf8');
  const mb = Buffer.byteLength(text) / 1e6;
  const runs = 3;
  let tik = 0, cold = 0, warm = 0;
  const tikTimes = [], coldTimes = [], warmTimes = [];
  for (let r = 0; r < runs; r++) tikTimes.push(cpuMs(() => { tik = tiktoken.encode(text).length; }));
  for (let r = 0; r < runs; r++) {
    gpt.clearMergeCache();
    coldTimes.push(cpuMs(() => { cold = gpt.countTokens(text); }));
  }
  for (let r = 0; r < runs; r++) warmTimes.push(cpuMs(() => { warm = gpt.countTokens(text); }));
  console.log(`file ${file}`);
  console.log(`tokens_tiktoken ${tik}`);
  console.log(`tokens_gpt_tokenizer ${cold} ${warm}`);
  console.log(`tiktoken_MBps ${(mb / median(tikTimes) * 1000).toFixed(1)}`);
  console.log(`gpt_tokenizer_cold_MBps ${(mb / median(coldTimes) * 1000).toFixed(1)}`);
  console.log(`gpt_tokenizer_warm_MBps ${(mb / median(warmTimes) * 1000).toFixed(1)}`);
}
tiktoken.free();
