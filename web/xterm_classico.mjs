// xterm.js's module build as a classic script, defining window.Terminal:
//   node xterm_classico.mjs xterm.mjs xterm.js
// The module build is the same terminal in about two thirds of the bytes of
// the packaged classic one, so a phone has a third less to parse before the
// first prompt. It is kept a classic script because a page opened from
// file:// cannot load modules. Stops, writing nothing, on a build it does not
// recognise: one that imports, or exports anything but Terminal.
import {readFileSync, writeFileSync} from 'node:fs';

const [origem, destino] = process.argv.slice(2);
if (!origem || !destino) {
  console.error('usage: node xterm_classico.mjs xterm.mjs xterm.js');
  process.exit(2);
}
const texto = readFileSync(origem, 'utf8');
const fim = /export\s*\{\s*([\w$]+)\s+as\s+Terminal\s*\};?\s*(\/\/# sourceMappingURL=\S*\s*)?$/;
const achado = fim.exec(texto);
const corpo = achado ? texto.slice(0, achado.index) : '';
if (!achado || /\bexport\b|\bimport\s*[\s({*'"]|\bimport\.meta\b/.test(corpo)) {
  console.error(`${origem}: not a module that only exports Terminal`);
  process.exit(1);
}
// Its licence comment stays at the top, where a reader looks for it, under
// only the hint that has Chromium compile every function while the file
// downloads, on another thread: nearly all of them run before the first
// prompt, and compiled one by one as first called they held up the page's
// thread for a long while on a slow phone.
const licenca = /^\s*\/\*[\s\S]*?\*\/\s*/.exec(corpo)?.[0] ?? '';
writeFileSync(destino,
    `//# allFunctionsCalledOnLoad\n${licenca.trimEnd()}\n(function() {\n'use strict';\n${
        corpo.slice(licenca.length)}\nwindow.Terminal = ${achado[1]};\n})();\n`);
