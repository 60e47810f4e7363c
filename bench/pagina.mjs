// The page's figures, not a test: how long from navigation until the first
// prompt is written, in headless chromium from 127.0.0.1, cold (a new
// browser context: empty cache) and warm (a reload in the same context),
// and the size of build-web/site/ raw and gzipped.
//   node bench/pagina.mjs [vezes]
import {readdir, readFile, stat} from 'node:fs/promises';
import http from 'node:http';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {gzipSync} from 'node:zlib';
import {chromium} from 'playwright-core';

const raiz = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const site = path.join(
    process.env.ROMANOS_BUILD_WEB || path.join(raiz, 'build-web'), 'site');
const vezes = Number(process.argv[2] || 15);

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
  await pagina.waitForFunction(() => window.romanos?.atual?.prontaEm != null);
  return pagina.evaluate(() => window.romanos.atual.prontaEm);
}

const navegador = await chromium.launch(
    {executablePath: process.env.ROMANOS_CHROMIUM || '/usr/bin/chromium'});
const frio = [];
const quente = [];
for (let i = 0; i < vezes; ++i) {
  const contexto = await navegador.newContext();
  const pagina = await contexto.newPage();
  await pagina.goto(url);
  frio.push(await ate(pagina));
  await pagina.reload();
  quente.push(await ate(pagina));
  await contexto.close();
}
await navegador.close();
servidor.close();

let bruto = 0;
let comGzip = 0;
for (const arquivo of await arquivos(site)) {
  const corpo = await readFile(arquivo);
  bruto += (await stat(arquivo)).size;
  comGzip += gzipSync(corpo, {level: 9}).length;
}
console.log(`navigation to first prompt, median of ${vezes}: cold ${
    mediana(frio).toFixed(0)} ms, warm ${mediana(quente).toFixed(0)} ms`);
console.log(`  cold runs: ${frio.map((t) => t.toFixed(0)).join(' ')}`);
console.log(`  warm runs: ${quente.map((t) => t.toFixed(0)).join(' ')}`);
console.log(
    `site: ${bruto} bytes raw, ${comGzip} bytes gzipped (each file, level 9)`);
