// The program's WebAssembly as a script, for the page opened from file://,
// where it cannot be fetched:
//   node embute_wasm.mjs romanos.wasm romanos-wasm.js
import {readFileSync, writeFileSync} from 'node:fs';

const [wasm, script] = process.argv.slice(2);
const base64 = readFileSync(wasm).toString('base64');
writeFileSync(
    script,
    '// romanos.wasm, for file://; made from it by the build.\n' +
        `window.romanosWasm = '${base64}';\n`);
