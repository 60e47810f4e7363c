// The page's scripts as one, in the order they run, so that a visit
// fetches, and the browser reads, one script rather than one for each
// part of the page:
//   node junta_scripts.mjs saida.js primeiro.js segundo.js ...
// Each is a classic script that keeps its names to itself (a function run
// at once) or says on purpose which global it makes, so that joined they
// are the same scripts run one after another. xterm.js's hint that has the
// browser compile every function while the file downloads is put at the
// top, where it holds for the whole file: the page's own scripts nearly
// all run before the first prompt too. Links to source maps are dropped,
// since the site carries none.
import {readFileSync, writeFileSync} from 'node:fs';
import path from 'node:path';

const [saida, ...entradas] = process.argv.slice(2);
if (!saida || entradas.length === 0) {
  console.error('usage: node junta_scripts.mjs saida.js primeiro.js segundo.js ...');
  process.exit(2);
}
const kMapa = /^\/\/# sourceMappingURL=.*$/gm;
// The hint only counts on a file's first line: there, it is the whole one's.
const kDica = '//# allFunctionsCalledOnLoad\n';
let comDica = false;
const partes = entradas.map((arquivo) => {
  let texto = readFileSync(arquivo, 'utf8');
  if (texto.startsWith(kDica)) {
    comDica = true;
    texto = texto.slice(kDica.length);
  }
  // A script that ends without its semicolon must not run on into the next.
  return `// ${path.basename(arquivo)}\n${texto.replace(kMapa, '').trimEnd()}\n;\n`;
});
writeFileSync(saida, (comDica ? kDica : '') + partes.join(''));
