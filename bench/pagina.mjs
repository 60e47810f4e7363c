// The page's figures, not a test: how long from navigation until the first
// prompt is written, from 127.0.0.1, in each browser engine the tests use
// (chromium, firefox-esr, WebKitGTK; ROMANOS_MOTORES picks), cold (a new
// browser context or session: empty cache) and warm (the page opened again
// in the same one, cached), and the size of build-web/site/ raw and gzipped.
//   node bench/pagina.mjs [vezes]
import {readdir, readFile, stat} from 'node:fs/promises';
import http from 'node:http';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {gzipSync} from 'node:zlib';

import {abreMotor, motoresPedidos} from '../tests/web/motores.mjs';

const raiz = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const site = path.join(
    process.env.ROMANOS_BUILD_WEB || path.join(raiz, 'build-web'), 'site');
const vezes = Number(process.argv[2] || 10);

async function arquivos(pasta) {
  const lista = [];
  for (const item of await readdir(pasta, {withFileTypes: true})) {
    const caminho = path.join(pasta, item.name);
    if (item.isDirectory())
      lista.push(...await arquivos(caminho));
    else
      lista.push(caminho);
  }
  return lista;
}

const tipos = {
  '.html': 'text/html',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.svg': 'image/svg+xml'
};
const servidor = http.createServer(async (pedido, resposta) => {
  const caminho = new URL(pedido.url, 'http://x').pathname;
  try {
    const corpo = await readFile(
        path.join(site, caminho === '/' ? 'index.html' : caminho));
    resposta.writeHead(200, {
      'Content-Type': tipos[path.extname(caminho || '.html')] || 'text/html',
      'Cache-Control': 'max-age=3600'
    });
    resposta.end(corpo);
  } catch {
    resposta.writeHead(404);
    resposta.end();
  }
});
await new Promise((r) => servidor.listen(0, '127.0.0.1', r));
const url = `http://127.0.0.1:${servidor.address().port}/`;

const mediana = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

async function ate(pagina) {
  for (;;) {
    const pronta = await pagina.avalia(
        'window.romanos && window.romanos.atual && window.romanos.atual.prontaEm');
    if (pronta) return pronta;
    await new Promise((r) => setTimeout(r, 5));
  }
}

const figuras = [];
for (const motor of motoresPedidos()) {
  const navegador = await abreMotor(motor);
  const frio = [];
  const quente = [];
  for (let i = 0; i < vezes; ++i) {
    const pagina = await navegador.abre();
    await pagina.vai(url);
    frio.push(await ate(pagina));
    await pagina.vai('about:blank');
    await pagina.vai(url);
    quente.push(await ate(pagina));
    await pagina.fecha();
  }
  await navegador.fecha();
  figuras.push({motor, frio, quente});
}
servidor.close();

let bruto = 0;
let comGzip = 0;
for (const arquivo of await arquivos(site)) {
  const corpo = await readFile(arquivo);
  bruto += (await stat(arquivo)).size;
  comGzip += gzipSync(corpo, {level: 9}).length;
}
for (const {motor, frio, quente} of figuras) {
  console.log(`${motor}: navigation to first prompt, median of ${vezes}: cold ${
      mediana(frio).toFixed(0)} ms, warm ${mediana(quente).toFixed(0)} ms`);
  console.log(`  cold runs: ${frio.map((t) => t.toFixed(0)).join(' ')}`);
  console.log(`  warm runs: ${quente.map((t) => t.toFixed(0)).join(' ')}`);
}
console.log(
    `site: ${bruto} bytes raw, ${comGzip} bytes gzipped (each file, level 9)`);
