// Independent Map file writer and reader on WebCrypto (node:crypto), used to
// make the interoperability fixture and to check files the program writes.
//
//   node webcrypto_map_file.mjs encrypt MAP.json PASSPHRASE_FILE > FILE
//   node webcrypto_map_file.mjs decrypt FILE PASSPHRASE_FILE > MAP.json
import { readFileSync } from 'node:fs';
import { webcrypto } from 'node:crypto';

const subtle = (globalThis.crypto ?? webcrypto).subtle;
const random = (n) => (globalThis.crypto ?? webcrypto).getRandomValues(new Uint8Array(n));
const b64 = (bytes) => Buffer.from(bytes).toString('base64');
const unb64 = (text) => new Uint8Array(Buffer.from(text, 'base64'));

async function deriveKey(passphrase, salt, iterations) {
  const material = await subtle.importKey('raw', new TextEncoder().encode(passphrase), 'PBKDF2', false,
                                          ['deriveKey']);
  return subtle.deriveKey({ name: 'PBKDF2', salt, iterations, hash: 'SHA-256' }, material,
                          { name: 'AES-GCM', length: 256 }, false, ['encrypt', 'decrypt']);
}

const [mode, input, passFile] = process.argv.slice(2);
const passphrase = readFileSync(passFile, 'utf8').replace(/\r?\n$/, '');
if (mode === 'encrypt') {
  const map = JSON.parse(readFileSync(input, 'utf8'));
  const salt = random(16);
  const iv = random(12);
  const key = await deriveKey(passphrase, salt, 600000);
  const ct = await subtle.encrypt({ name: 'AES-GCM', iv }, key, new TextEncoder().encode(JSON.stringify(map)));
  process.stdout.write(JSON.stringify({
    format: 'tarvela-map', v: 1,
    kdf: { name: 'PBKDF2', hash: 'SHA-256', iterations: 600000, salt: b64(salt) },
    iv: b64(iv), ct: b64(new Uint8Array(ct)),
  }));
} else if (mode === 'decrypt') {
  const file = JSON.parse(readFileSync(input, 'utf8'));
  const key = await deriveKey(passphrase, unb64(file.kdf.salt), file.kdf.iterations);
  const plain = await subtle.decrypt({ name: 'AES-GCM', iv: unb64(file.iv) }, key, unb64(file.ct));
  process.stdout.write(new TextDecoder('utf-8', { fatal: true }).decode(plain));
} else {
  console.error('usage: webcrypto_map_file.mjs encrypt|decrypt INPUT PASSPHRASE_FILE');
  process.exit(2);
}
