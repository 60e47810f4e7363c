// The page's figures, not a test: how long from navigation until the first
// prompt is written, from 127.0.0.1, in each browser engine the tests use
// (chromium, firefox-esr, WebKitGTK; ROMANOS_MOTORES picks), cold (a new
// browser context or session: empty cache) and warm (the page opened again
// in the same one, cached), against a floor measured in turn with it, run
// for run: bench/piso.html, the same xterm.js from the same server writing
// the program's first screen from a string, with no program; the time the page's thread is blocked while it
// starts, on a phone-sized chromium slowed four times; Lighthouse's scores
// in Debian's chromium, as a phone and as a desktop; and the size of the
// site, raw and gzipped.
//   npm ci --prefix bench/lighthouse   (once: Lighthouse's own packages)
//   node bench/pagina.mjs [--vezes N] [--vezes-lighthouse N]
//        [--site build-web/site] [--contra OTHER_SITE] [--readme] [--sem-lighthouse]
// --contra also measures another site (an older build, say) in turn with
// this one, run for run, so that both see the same load on a shared
// machine; its figures are printed after this one's, never put in the README.
// --readme also puts them in bench/README.md, in its section "## The page",
// with the commit, the date and the load average they were measured under.
import {execFileSync} from 'node:child_process';
import {readdir, readFile, writeFile} from 'node:fs/promises';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';
import {parseArgs} from 'node:util';
import {gzipSync} from 'node:zlib';

import {iniciaPrograma, prazo, prazoDito} from '../tests/web/comum.mjs';
import {abreMotor, executaveis, motoresPedidos} from '../tests/web/motores.mjs';

const raiz = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const {values: opcoes} = parseArgs({
  options: {
    vezes: {type: 'string', default: '10'},
    // A single Lighthouse run moves by a hundred milliseconds of blocking
    // time on a shared machine: each figure is the median of several.
    'vezes-lighthouse': {type: 'string', default: '5'},
    site: {type: 'string'},
    contra: {type: 'string'},
    readme: {type: 'boolean', default: false},
    'sem-lighthouse': {type: 'boolean', default: false},
  },
});
const site = path.resolve(
    opcoes.site ||
    path.join(process.env.ROMANOS_BUILD_WEB || path.join(raiz, 'build-web'), 'site'));
const vezes = Number(opcoes.vezes);
const vezesLighthouse = Math.max(1, Number(opcoes['vezes-lighthouse']));
const cargas = [os.loadavg()];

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

// A static server as a host would run one: each file with its type, cached
// for an hour, gzipped when the browser asks (as any host compresses text),
// each file compressed once, as a host keeps its compressed copies.
const tipos = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.svg': 'image/svg+xml',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};
const kComprime = new Set(['.html', '.js', '.css', '.svg', '.wasm', '.webmanifest']);
// Serves pasta, and beside it the files of extras ({'/caminho': contents}),
// compressed once as well; resolves to its address.
async function serve(pasta, extras = {}) {
  const comprimidos = new Map();
  for (const arquivo of await arquivos(pasta)) {
    if (kComprime.has(path.extname(arquivo))) {
      comprimidos.set('/' + path.relative(pasta, arquivo).split(path.sep).join('/'),
                      gzipSync(await readFile(arquivo)));
    }
  }
  for (const [caminho, corpo] of Object.entries(extras)) {
    if (kComprime.has(path.extname(caminho))) comprimidos.set(caminho, gzipSync(corpo));
  }
  const servidor = http.createServer(async (pedido, resposta) => {
    let caminho = new URL(pedido.url, 'http://x').pathname;
    if (caminho.endsWith('/')) caminho += 'index.html';
    try {
      let corpo = Object.hasOwn(extras, caminho) ?
          Buffer.from(extras[caminho]) :
          await readFile(path.join(pasta, caminho));
      const tipo = path.extname(caminho);
      const cabecalhos = {
        'Content-Type': tipos[tipo] || 'application/octet-stream',
        'Cache-Control': 'max-age=3600',
      };
      if (kComprime.has(tipo) && /gzip/.test(pedido.headers['accept-encoding'] || '')) {
        corpo = comprimidos.get(caminho) || gzipSync(corpo);
        cabecalhos['Content-Encoding'] = 'gzip';
      }
      resposta.writeHead(200, cabecalhos);
      resposta.end(corpo);
    } catch {
      resposta.writeHead(404);
      resposta.end();
    }
  });
  await new Promise((r) => servidor.listen(0, '127.0.0.1', r));
  servidores.push(servidor);
  return `http://127.0.0.1:${servidor.address().port}/`;
}
const servidores = [];

// The floor's screen is what the program itself writes first, up to its
// first prompt, as the page's console hands it to the terminal.
async function primeiraTela() {
  const programa = iniciaPrograma({entrada: new Uint8Array(0)});
  await programa.fim;
  const saida = programa.saida().toString('latin1');
  const fim = saida.indexOf(': ') + 2;
  if (fim < 2) throw new Error(`no prompt in the program's output: ${JSON.stringify(saida)}`);
  return saida.slice(0, fim).replace(/\n/g, '\r\n');
}
// The page has xterm.js inside its one script; the floor has the same
// xterm.js on its own, as the build made it before joining them.
const kCaminhoDoPiso = '/piso.html';
const piso = (await readFile(path.join(raiz, 'bench', 'piso.html'), 'utf8'))
                 .replace('@PRIMEIRA_TELA@', JSON.stringify(await primeiraTela()));
const xtermDoPiso = await readFile(path.join(site, '..', 'web', 'xterm.js'));
const url = await serve(site, {[kCaminhoDoPiso]: piso, '/piso-xterm.js': xtermDoPiso});
// This site first, then the floor, from the same server; the site to
// compare with, if any, after them. Only sites have blocking time and sizes.
const alvos = [
  {site, url, figuras: [], bloqueios: []},
  {nome: 'floor (bench/piso.html)', url: new URL(kCaminhoDoPiso, url).href, figuras: []},
];
const ehSite = (alvo) => 'site' in alvo;
if (opcoes.contra) {
  const outro = path.resolve(opcoes.contra);
  alvos.push({site: outro, url: await serve(outro), figuras: [], bloqueios: []});
}
// Run i takes them in turn, starting with a different one each time.
const emTurnos = (i, lista = alvos) =>
  lista.map((_, j) => lista[(i + j) % lista.length]);

const mediana = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

// A page that never shows its prompt stops the figures, saying which.
async function ate(pagina, endereco) {
  for (const limite = Date.now() + prazo();;) {
    const pronta = await pagina.avalia(
        'window.romanos && window.romanos.atual && window.romanos.atual.prontaEm');
    if (pronta) return pronta;
    if (Date.now() > limite) throw new Error(`${endereco}: no prompt after ${prazoDito()}`);
    await new Promise((r) => setTimeout(r, 5));
  }
}

// --- first prompt ---

for (const motor of vezes > 0 ? motoresPedidos() : []) {
  const navegador = await abreMotor(motor);
  const medidas = alvos.map((alvo) => ({alvo, frio: [], quente: []}));
  for (let i = 0; i < vezes; ++i) {
    for (const alvo of emTurnos(i)) {
      const {frio, quente} = medidas.find((m) => m.alvo === alvo);
      const pagina = await navegador.abre();
      await pagina.vai(alvo.url);
      frio.push(await ate(pagina, alvo.url));
      await pagina.vai('about:blank');
      await pagina.vai(alvo.url);
      quente.push(await ate(pagina, alvo.url));
      await pagina.fecha();
    }
  }
  await navegador.fecha();
  for (const {alvo, frio, quente} of medidas) alvo.figuras.push({motor, frio, quente});
}
const {figuras} = alvos[0];
const doPiso = alvos[1].figuras;
// A site against the floor, run for run: the ratio of each run i to the
// floor's run i in the same engine, taken next to it.
function razoes(figurasDoSite) {
  return figurasDoSite.map(({motor, frio, quente}) => {
    const piso = doPiso.find((f) => f.motor === motor);
    return {
      motor,
      frio: frio.map((v, i) => v / piso.frio[i]),
      quente: quente.map((v, i) => v / piso.quente[i]),
    };
  });
}
cargas.push(os.loadavg());

// --- Lighthouse ---

// Lighthouse has packages of its own, in bench/lighthouse/, installed there
// by `npm ci --prefix bench/lighthouse`: the page's own npm ci never takes
// it, since two of its packages are asked for as "latest", which older npm
// cannot install from a lock.
const pastaDoLighthouse = path.join(raiz, 'bench', 'lighthouse', 'node_modules');
const doLighthouse = (modulo) =>
  import(pathToFileURL(path.join(pastaDoLighthouse, modulo)).href);

async function lighthouse(comoDesktop) {
  const {default: roda} = await doLighthouse('lighthouse/core/index.js');
  const chromeLauncher = await doLighthouse('chrome-launcher/dist/index.js');
  const bandeiras = ['--headless=new', '--disable-background-networking',
                     '--disable-default-apps', '--disable-extensions',
                     '--disable-sync', '--no-first-run'];
  // Chromium refuses its sandbox to root.
  if (process.getuid?.() === 0) bandeiras.push('--no-sandbox');
  const chrome = await chromeLauncher.launch(
      {chromePath: executaveis.chromium, chromeFlags: bandeiras});
  try {
    const config = comoDesktop ?
        (await doLighthouse('lighthouse/core/config/desktop-config.js')).default :
        undefined;
    const r = await roda(url, {port: chrome.port, logLevel: 'error'}, config);
    const lhr = r.lhr;
    const nota = (c) => Math.round(lhr.categories[c].score * 100);
    return {
      desempenho: nota('performance'),
      acessibilidade: nota('accessibility'),
      praticas: nota('best-practices'),
      seo: nota('seo'),
      bloqueio: Math.round(lhr.audits['total-blocking-time'].numericValue),
      fcp: Math.round(lhr.audits['first-contentful-paint'].numericValue),
      lcp: Math.round(lhr.audits['largest-contentful-paint'].numericValue),
      instalavel: lhr.audits['installable-manifest']?.score ?? null,
    };
  } finally {
    await chrome.kill();
  }
}

const notas = {};
let versaoDoLighthouse = null;
if (!opcoes['sem-lighthouse']) {
  versaoDoLighthouse = JSON.parse(await readFile(
      path.join(pastaDoLighthouse, 'lighthouse', 'package.json'), 'utf8')).version;
  // Each figure the median of its own, over runs taken in turn.
  const corridas = {celular: [], desktop: []};
  for (let i = 0; i < vezesLighthouse; ++i) {
    corridas.celular.push(await lighthouse(false));
    corridas.desktop.push(await lighthouse(true));
  }
  for (const [forma, lista] of Object.entries(corridas)) {
    notas[forma] = Object.fromEntries(Object.keys(lista[0]).map(
        (chave) => [chave, mediana(lista.map((n) => n[chave]))]));
    notas[forma].todas = lista.map((n) => `${n.desempenho}/${n.bloqueio}`).join(' ');
  }
  cargas.push(os.loadavg());
}
// --- blocking time, in chromium's own clock ---

// What Lighthouse's total blocking time counts, measured rather than
// simulated, so that it can be had without Lighthouse: a phone's viewport
// and a CPU four times slower (Lighthouse's mobile slowdown), the page
// served as above; each task of over 50 ms from the first paint until the
// page has been quiet for a second after its first prompt counts its time
// past 50 ms. One run; the figure is the median of as many as Lighthouse's.
async function bloqueio(endereco) {
  const {chromium} = await import('playwright-core');
  const navegador = await chromium.launch({executablePath: executaveis.chromium});
  try {
    const contexto = await navegador.newContext({
      viewport: {width: 412, height: 915},
      deviceScaleFactor: 2.625,
      isMobile: true,
      hasTouch: true,
    });
    await contexto.addInitScript(() => {
      window.tarefasLongas = [];
      new PerformanceObserver((lista) => {
        for (const e of lista.getEntries()) window.tarefasLongas.push([e.startTime, e.duration]);
      }).observe({type: 'longtask', buffered: true});
    });
    const pagina = await contexto.newPage();
    const cdp = await contexto.newCDPSession(pagina);
    await cdp.send('Emulation.setCPUThrottlingRate', {rate: 4});
    await pagina.goto(endereco);
    await pagina.waitForFunction(() => window.romanos?.atual?.prontaEm, null,
                                 {timeout: 60000, polling: 50});
    await pagina.waitForTimeout(1000);
    const {tarefas, fcp, pronta} = await pagina.evaluate(() => ({
      tarefas: window.tarefasLongas,
      fcp: performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? 0,
      pronta: window.romanos.atual.prontaEm,
    }));
    const tbt = tarefas.reduce(
        (soma, [inicio, duracao]) =>
            soma + Math.max(0, inicio + duracao - Math.max(inicio, fcp) - 50),
        0);
    await contexto.close();
    return {tbt, fcp, pronta};
  } finally {
    await navegador.close();
  }
}

for (let i = 0; i < vezesLighthouse; ++i) {
  for (const alvo of emTurnos(i, alvos.filter(ehSite))) {
    alvo.bloqueios.push(await bloqueio(alvo.url));
  }
}
const {bloqueios} = alvos[0];
cargas.push(os.loadavg());
for (const servidor of servidores) servidor.close();

// --- sizes ---

// From file:// the page loads the WebAssembly inside a script instead.
const soDeArquivo = new Set(['romanos-wasm.js']);
async function tamanhos(pasta) {
  const t = {bruto: 0, comGzip: 0, brutoHttp: 0, gzipHttp: 0};
  for (const arquivo of await arquivos(pasta)) {
    const corpo = await readFile(arquivo);
    const g = gzipSync(corpo, {level: 9}).length;
    t.bruto += corpo.length;
    t.comGzip += g;
    if (!soDeArquivo.has(path.basename(arquivo))) {
      t.brutoHttp += corpo.length;
      t.gzipHttp += g;
    }
  }
  return t;
}
for (const alvo of alvos.filter(ehSite)) alvo.tamanhos = await tamanhos(alvo.site);
const {bruto, comGzip, brutoHttp, gzipHttp} = alvos[0].tamanhos;

// --- report ---

const linhas = [];
const diz = (l) => {
  linhas.push(l);
  console.log(l);
};
const ms0 = (v) => `${mediana(v).toFixed(0)} ms`;
// A ratio's median and the range of its runs.
const razao = (v) =>
  `${mediana(v).toFixed(2)} (${Math.min(...v).toFixed(2)} to ${Math.max(...v).toFixed(2)})`;
function relataPrompt(figuras, diz) {
  for (const {motor, frio, quente} of figuras) {
    diz(`${motor}: navigation to first prompt, median of ${vezes}: cold ${
        mediana(frio).toFixed(0)} ms, warm ${mediana(quente).toFixed(0)} ms`);
    diz(`  cold runs: ${frio.map((v) => v.toFixed(0)).join(' ')}`);
    diz(`  warm runs: ${quente.map((v) => v.toFixed(0)).join(' ')}`);
  }
}
// A site's figures; Lighthouse's only for this one.
function relata({figuras, bloqueios, tamanhos: t}, diz) {
  relataPrompt(figuras, diz);
  for (const {motor, frio, quente} of razoes(figuras)) {
    diz(`${motor}: against the floor, run for run, median (range): cold ${
        razao(frio)}, warm ${razao(quente)}`);
  }
  diz(`site: ${t.bruto} bytes raw, ${t.comGzip} bytes gzipped (each file, level 9); ` +
      `without what only file:// loads: ${t.brutoHttp} raw, ${t.gzipHttp} gzipped`);
  diz(`blocking time, chromium at 412x915 with the CPU slowed 4x, median of ${
      bloqueios.length}: ${ms0(bloqueios.map((b) => b.tbt))} (first paint ${
      ms0(bloqueios.map((b) => b.fcp))}, first prompt ${
      ms0(bloqueios.map((b) => b.pronta))}; each run: ${
      bloqueios.map((b) => b.tbt.toFixed(0)).join(' ')})`);
}
if (alvos.length > 1) diz(`${path.relative(raiz, site) || site}:`);
relata(alvos[0], diz);
for (const [forma, n] of Object.entries(notas)) {
  diz(`lighthouse ${forma}: performance ${n.desempenho}, accessibility ${
      n.acessibilidade}, best practices ${n.praticas}, SEO ${n.seo}; TBT ${
      n.bloqueio} ms, FCP ${n.fcp} ms, LCP ${n.lcp} ms (medians; performance/TBT of each run: ${
      n.todas})`);
}
diz(`${alvos[1].nome}, measured in turn with it:`);
relataPrompt(doPiso, diz);
for (const outro of alvos.slice(2)) {
  console.log(`${outro.site}, measured in turn with it:`);
  relata(outro, (l) => console.log(l));
}
const carga = cargas.map((c) => c[0].toFixed(2)).join(', ');
const quando = `at the start, after the engines${notas.celular ? ', after Lighthouse' : ''}, at the end`;
diz(`load average (1 min) ${quando}: ${carga}`);

// With --contra, both sites' first prompts, cold, beside the floor they
// were measured in turn with, as the rows of a Markdown table.
if (alvos.length > 2 && figuras.length > 0) {
  const git = (...a) => execFileSync('git', a, {cwd: raiz, encoding: 'utf8'}).trim();
  const commit = git('rev-parse', '--short', 'HEAD') +
      (git('status', '--porcelain', '--untracked-files=no') ? '+changes' : '');
  const data = new Date().toISOString().replace(/:\d\d\.\d+Z$/, 'Z');
  const nome = (alvo) => path.relative(raiz, alvo.site) || alvo.site;
  const [este, , outro] = alvos;
  const cargaDosMotores = `${cargas[0].map((c) => c.toFixed(2)).join(' ')}; ${
    cargas[1].map((c) => c.toFixed(2)).join(' ')}`;
  console.log('');
  console.log(`| engine | ${nome(outro)}, cold | ${nome(este)}, cold | floor, cold | ${
    nome(outro)} / floor | ${nome(este)} / floor | commit | date | load average before, after |`);
  console.log('|---|---|---|---|---|---|---|---|---|');
  const razoesDoOutro = razoes(outro.figuras);
  razoes(figuras).forEach((r, i) => {
    const {motor} = r;
    console.log(`| ${motor} | ${ms0(outro.figuras[i].frio)} | ${ms0(figuras[i].frio)} | ${
      ms0(doPiso[i].frio)} | ${razao(razoesDoOutro[i].frio)} | ${razao(r.frio)} | ${
      commit} | ${data} | ${cargaDosMotores} |`);
  });
}

if (opcoes.readme) {
  const git = (...a) => execFileSync('git', a, {cwd: raiz, encoding: 'utf8'}).trim();
  const commit = git('rev-parse', '--short', 'HEAD') +
      (git('status', '--porcelain', '--untracked-files=no') ? ' (with changes)' : '');
  const data = new Date().toISOString().replace(/\.\d+Z$/, 'Z');
  const ms = (v) => `${mediana(v).toFixed(0)} ms`;
  const coluna = (f) => figuras.map(f).join(' | ');
  const colunaDoPiso = (f) => doPiso.map(f).join(' | ');
  const colunaDasRazoes = (f) => razoes(figuras).map(f).join(' | ');
  const nomes = {chromium: 'chromium', firefox: 'firefox-esr', webkit: 'WebKitGTK'};
  const secao = [
    '## The page',
    '',
    `Written by \`node bench/pagina.mjs --readme\`, after \`npm ci --prefix`,
    `bench/lighthouse\` for Lighthouse's own packages (the site built as in`,
    `CONTRIBUTING.md's "The web page"; it needs the three browsers the page's`,
    `tests use).`,
    `Commit ${commit}, ${data}, on ${os.cpus().length} cores; load average`,
    `(1 min) ${carga} (${quando}).`,
    '',
    `From navigation until the program has written its first prompt, served from`,
    `127.0.0.1 gzipped (each file compressed once, as a host keeps it) and cached`,
    `for an hour, median of ${vezes} runs; cold is a new browser context or session`,
    `(empty cache), warm the page opened again in it. The floor is`,
    `\`bench/piso.html\`, measured in turn with the page, run for run: the same`,
    `xterm.js from the same server writing the program's first screen from a`,
    `string, with no program; the page against it is the median of the ratios`,
    `of each run to the floor's next to it, with their range.`,
    '',
    `| | ${coluna((f) => nomes[f.motor])} |`,
    `|---|${coluna(() => '---')}|`,
    `| first prompt, cold | ${coluna((f) => ms(f.frio))} |`,
    `| floor, cold | ${colunaDoPiso((f) => ms(f.frio))} |`,
    `| page / floor, cold | ${colunaDasRazoes((r) => razao(r.frio))} |`,
    `| first prompt, warm | ${coluna((f) => ms(f.quente))} |`,
    `| floor, warm | ${colunaDoPiso((f) => ms(f.quente))} |`,
    `| page / floor, warm | ${colunaDasRazoes((r) => razao(r.quente))} |`,
    '',
  ];
  secao.push(
      `The page's thread blocked while it starts, as Lighthouse's total blocking`,
      `time counts it but measured in chromium's own clock rather than simulated:`,
      `a 412x915 phone's viewport, the CPU slowed four times, each task of over`,
      `50 ms from the first paint until a second after the first prompt counting`,
      `its time past 50 ms; median of ${bloqueios.length} runs: ${
          ms0(bloqueios.map((b) => b.tbt))} (first paint ${
          ms0(bloqueios.map((b) => b.fcp))}, first prompt ${ms0(bloqueios.map((b) => b.pronta))}).`,
      '');
  if (notas.celular) {
    secao.push(
        `Lighthouse ${versaoDoLighthouse} in Debian's chromium, headless, with its`,
        `own throttling (a mid-range phone on slow 4G, or a desktop); each figure`,
        `is the median of its own over ${vezesLighthouse} runs, taken in turn:`,
        '',
        '| | performance | total blocking time | first contentful paint | largest contentful paint | accessibility | best practices | SEO |',
        '|---|---|---|---|---|---|---|---|');
    for (const [forma, n] of [['mobile', notas.celular], ['desktop', notas.desktop]]) {
      secao.push(`| ${forma} | ${n.desempenho} | ${n.bloqueio} ms | ${n.fcp} ms | ${
          n.lcp} ms | ${n.acessibilidade} | ${n.praticas} | ${n.seo} |`);
    }
    secao.push('', `Performance / total blocking time (ms) of each run: mobile ${
        notas.celular.todas}; desktop ${notas.desktop.todas}.`, '');
  }
  secao.push(
      `The site, \`build-web/site/\`: ${bruto.toLocaleString('en')} bytes raw, ` +
          `${comGzip.toLocaleString('en')} gzipped file by file; what a visit over`,
      `http fetches (all but \`romanos-wasm.js\`, which only file:// loads): ` +
          `${brutoHttp.toLocaleString('en')} raw, ${gzipHttp.toLocaleString('en')} gzipped.`,
      '');
  const arquivo = path.join(raiz, 'bench', 'README.md');
  let texto = '';
  try {
    texto = await readFile(arquivo, 'utf8');
  } catch {
    texto = '# Benchmarks\n\n';
  }
  // The section is replaced whole, up to the next one of its level.
  const inicio = texto.indexOf('## The page\n');
  if (inicio < 0) {
    texto = texto.replace(/\n*$/, '\n\n') + secao.join('\n');
  } else {
    const depois = texto.indexOf('\n## ', inicio + 1);
    texto = texto.slice(0, inicio) + secao.join('\n') +
        (depois < 0 ? '' : texto.slice(depois));
  }
  await writeFile(arquivo, texto);
  console.log(`written to ${path.relative(raiz, arquivo)}`);
}
