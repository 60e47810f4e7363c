// What the page's tests share: where the build is, the transcript table of
// the native tests, and a run of the built program in node.
import {execFileSync} from 'node:child_process';
import {readFileSync} from 'node:fs';
import {readFile} from 'node:fs/promises';
import http from 'node:http';
import {createRequire} from 'node:module';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const require = createRequire(import.meta.url);
const raiz =
    path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');

// A wait's deadline in the page's tests, before prazo() scales it: a wait
// ends as soon as what it waits for comes, so a long one costs nothing when
// things work.
export const kPrazoMs = 60000;

// The factor of every deadline, ROMANOS_PRAZO_FATOR in the environment (1
// when unset), as in the native tests: for a machine slower or busier than
// most. A factor mistyped would quietly keep the deadlines it meant to change.
const kFator = (() => {
  const texto = process.env.ROMANOS_PRAZO_FATOR;
  if (texto === undefined || texto === '') return 1;
  const valor = Number(texto);
  if (!(valor > 0 && valor <= 1000)) {
    throw new Error(
        `ROMANOS_PRAZO_FATOR=${texto}: not a number above 0 and up to 1000`);
  }
  return valor;
})();

// ms (kPrazoMs unless given) as this machine's deadline.
export function prazo(ms = kPrazoMs) {
  return Math.round(ms * kFator);
}

// The same, said in a failure message.
export function prazoDito(ms = kPrazoMs) {
  return `${prazo(ms)} ms (${ms} x ROMANOS_PRAZO_FATOR ${kFator})`;
}

export const pastaDoBuild =
    path.resolve(process.env.ROMANOS_BUILD_WEB || path.join(raiz, 'build-web'));
export const pastaDoSite = path.join(pastaDoBuild, 'site');

// The program's texts and the table of transcripts come from
// tests/textos.h and tests/sessoes.h themselves, through a program built
// with the site; texts are strings of bytes (one character a byte).
let tabela = null;
function leTabela() {
  tabela ||= JSON.parse(execFileSync(
      process.execPath, [path.join(pastaDoBuild, 'web', 'sessoes_json.js')],
      {encoding: 'latin1'}));
  return tabela;
}

export function sessoes() {
  return leTabela().sessoes.map((s) => ({
                                  nome: s.nome,
                                  entrada: Buffer.from(s.entrada, 'latin1'),
                                  saida: Buffer.from(s.saida, 'latin1'),
                                }));
}

// texto.opcao, texto.pergunta...: as tests/textos.h names them.
export const texto = leTabela().textos;
// The page's own words, when a session has ended, as web/sessoes.js says
// them.
export const kEncerrado =
    'Programa encerrado. Pressione qualquer tecla para recome\u00e7ar. . . ';

// The page's console and the program's loader as the build has them before
// it joins them into the page's one script.
export const ConsoleRomanos = require(path.join(raiz, 'web', 'console.js'));

let bytesDoWasm = null;
const wasm = () =>
    (bytesDoWasm ||= readFileSync(path.join(pastaDoSite, 'romanos.wasm')));

// Starts one session of the built program as the page does. With entrada
// (bytes) it is standard input from a pipe; without, there is a keyboard
// that digita() types at. fim resolves when the program ends.
export function iniciaPrograma({entrada = null} = {}) {
  const criaRomanos = require(path.join(pastaDoBuild, 'romanos.js'));
  let tela = '';
  // Each calculation the program told of, with the text of the write it
  // came with.
  const calculos = [];
  const decodificador = new TextDecoder();
  let interrompido;
  const foiInterrompido = new Promise((resolve) => {
    interrompido = resolve;
  });
  const meuConsole = new ConsoleRomanos({
    desenha: (texto, calculo) => {
      tela += typeof texto === 'string' ?
          texto :
          decodificador.decode(texto, {stream: true});
      if (calculo) calculos.push({calculo, comOTexto: texto});
    },
    aoInterromper: () => interrompido('interrompido'),
    entrada,
    // Everything it writes, however much.
    guarda: Infinity,
  });
  // Given, not fetched: node's fetch takes no file paths.
  const terminou = criaRomanos({romanosConsole: meuConsole, wasmBinary: wasm()})
                       .then(
                           (programa) => programa.ccall(
                               'main', 'number', ['number', 'number'], [1, 0],
                               {async: true}))
                       .then((status) => ({status}));
  return {
    console: meuConsole,
    fim: Promise.race([terminou, foiInterrompido]),
    // What the screen got, the echo included, as text.
    tela: () => tela,
    saida: () => Buffer.from(meuConsole.saida),
    calculos: () => calculos,
  };
}

// Resolves once cond() holds, checking every few milliseconds; ms before
// prazo() scales it.
export async function ate(cond, ms = kPrazoMs) {
  const limite = Date.now() + prazo(ms);
  while (!cond()) {
    if (Date.now() > limite) throw new Error(`timed out waiting: ${prazoDito(ms)}`);
    await new Promise((r) => setTimeout(r, 5));
  }
}

// promessa, or a failure that says what was awaited (oQue) once prazo(ms)
// has passed: a program that hangs fails its test with that, not at ctest's
// limit with nothing said.
export function comPrazo(promessa, oQue, ms = kPrazoMs) {
  let relogio;
  const limite = new Promise((_, falha) => {
    relogio = setTimeout(
        () => falha(new Error(`timed out waiting for ${oQue}: ${prazoDito(ms)}`)),
        prazo(ms));
  });
  return Promise.race([promessa, limite]).finally(() => clearTimeout(relogio));
}

const tipos = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.svg': 'image/svg+xml',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// An answer held after its first bytes, as a slow network gives one:
// comecou resolves once those went out, solta() sends the rest, and
// acabou resolves when the answer is over, whole or dropped by the browser.
export function retencao() {
  const r = {};
  r.comecou = new Promise((resolve) => (r.aoComecar = resolve));
  r.soltou = new Promise((resolve) => (r.solta = resolve));
  r.acabou = new Promise((resolve) => (r.aoAcabar = resolve));
  return r;
}

// The site from a plain static server on 127.0.0.1, as any would be: no
// special headers. Resolves to the server; its address is its port.
// outrosTipos changes the type given for an extension ('.wasm': ...),
// atrasos holds back the files it names ('/romanos-pagina.js': ms), and
// retidos holds the answers to the addresses it names, with their query
// ('/favicon.svg?x': a retencao()).
export function serveOSite(
    pasta = pastaDoSite, {outrosTipos = {}, atrasos = {}, retidos = {}} = {}) {
  const servidor = http.createServer(async (pedido, resposta) => {
    try {
      const caminho =
          decodeURIComponent(new URL(pedido.url, 'http://x').pathname);
      const arquivo = path.join(
          pasta, caminho.endsWith('/') ? caminho + 'index.html' : caminho);
      // A decoded ..%2f climbs out of the folder: nothing outside it is served.
      if (path.relative(pasta, arquivo).split(path.sep)[0] === '..') {
        throw new Error('outside the site');
      }
      if (atrasos[caminho]) {
        await new Promise((r) => setTimeout(r, atrasos[caminho]));
      }
      const corpo = await readFile(arquivo);
      const extensao = path.extname(arquivo);
      resposta.writeHead(200, {
        'Content-Type': outrosTipos[extensao] || tipos[extensao] ||
            'application/octet-stream'
      });
      const retido = retidos[pedido.url];
      if (retido) {
        resposta.on('close', retido.aoAcabar);
        resposta.write(corpo.subarray(0, 1), retido.aoComecar);
        await retido.soltou;
        if (!resposta.destroyed) resposta.end(corpo.subarray(1));
        return;
      }
      resposta.end(corpo);
    } catch {
      resposta.writeHead(404);
      resposta.end();
    }
  });
  return new Promise(
      (resolve) => servidor.listen(0, '127.0.0.1', () => resolve(servidor)));
}
