// The built site in Debian's chromium, headless, served from 127.0.0.1 and
// opened from file://: the transcripts byte for byte, and the terminal as a
// person uses it. Every page is checked for console errors and failed
// requests. One screenshot of a whole cycle is left in the build folder.
import assert from 'node:assert/strict';
import {readFile} from 'node:fs/promises';
import http from 'node:http';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';
import {pathToFileURL} from 'node:url';
import {chromium} from 'playwright-core';

import {pastaDoBuild, pastaDoSite, sessoes} from './comum.mjs';

const kTela = path.join(pastaDoBuild, 'tela.png');
const kOpcao = 'Opcao: ';
const kPergunta = 'Deseja continuar: s ou n (S ou N)?: ';
const kPausa = 'Pressione qualquer tecla para continuar. . . ';
const kEncerrado =
    'Programa encerrado. Pressione qualquer tecla para recomecar. . . ';

const tipos = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.svg': 'image/svg+xml',
};

// A plain static server, as any would be: no special headers.
function serve(pasta) {
  const servidor = http.createServer(async (pedido, resposta) => {
    const caminho =
        decodeURIComponent(new URL(pedido.url, 'http://x').pathname);
    const arquivo = path.join(
        pasta, caminho.endsWith('/') ? caminho + 'index.html' : caminho);
    try {
      const corpo = await readFile(arquivo);
      resposta.writeHead(200, {
        'Content-Type':
            tipos[path.extname(arquivo)] || 'application/octet-stream'
      });
      resposta.end(corpo);
    } catch {
      resposta.writeHead(404);
      resposta.end();
    }
  });
  return new Promise(
      (resolve) => servidor.listen(0, '127.0.0.1', () => resolve(servidor)));
}

let navegador;
let servidor;
let base;

before(async () => {
  navegador = await chromium.launch(
      {executablePath: process.env.ROMANOS_CHROMIUM || '/usr/bin/chromium'});
  servidor = await serve(pastaDoSite);
  base = `http://127.0.0.1:${servidor.address().port}/`;
});

after(async () => {
  await navegador?.close();
  servidor?.close();
});

// A page with its problems collected: console errors, uncaught exceptions,
// failed requests, error statuses and requests outside the site.
async function abre(url) {
  const pagina = await navegador.newPage({viewport: {width: 900, height: 700}});
  const problemas = [];
  // Nothing may come from outside the site's folder.
  const pasta =
      url.startsWith('file:') ? pathToFileURL(pastaDoSite).href + '/' : base;
  pagina.on('request', (r) => {
    if (!r.url().startsWith(pasta)) problemas.push('outside: ' + r.url());
  });
  pagina.on('console', (m) => {
    if (m.type() === 'error') problemas.push('console: ' + m.text());
  });
  pagina.on('pageerror', (e) => problemas.push('exception: ' + e.message));
  pagina.on('requestfailed', (r) => problemas.push('failed: ' + r.url()));
  pagina.on('response', (r) => {
    if (r.status() >= 400) problemas.push(r.status() + ': ' + r.url());
  });
  await pagina.goto(url);
  pagina.semProblemas = async () => {
    await pagina.close();
    assert.deepEqual(problemas, []);
  };
  return pagina;
}

// What the current session has written, one character a byte.
function saida(pagina) {
  return pagina.evaluate(
      () => String.fromCharCode(...window.romanos.atual.saida));
}

// Waits until the current session's output ends with texto, new since the
// last wait.
async function espera(pagina, texto) {
  const desde = pagina.visto || 0;
  await pagina.waitForFunction(([t, d]) => {
    const s = window.romanos.atual.saida;
    return s.length > d && String.fromCharCode(...s).endsWith(t);
  }, [texto, desde], {timeout: 10000});
  pagina.visto = (await saida(pagina)).length;
}

async function ateOFim(pagina) {
  await pagina.waitForFunction(
      () => window.romanos.atual.fim !== null, null, {timeout: 10000});
  return pagina.evaluate(() => window.romanos.atual.fim);
}

// The screen as xterm holds it, scrollback included, one string per row.
// xterm parses what it is given later, in its own time, so the screen is read
// only once every write so far has been drawn.
function tela(pagina) {
  return pagina.evaluate(async () => {
    const t = window.romanos.terminal;
    await new Promise((desenhado) => t.write('', desenhado));
    const b = t.buffer.active;
    const linhas = [];
    for (let i = 0; i < b.length; ++i)
      linhas.push(b.getLine(i).translateToString(true));
    while (linhas.length > 0 && linhas[linhas.length - 1] === '') linhas.pop();
    return linhas;
  });
}

function digita(pagina, texto) {
  return pagina.keyboard.type(texto);
}

describe('every transcript in the page', () => {
  test('same bytes as the Linux build over a pipe', async () => {
    // One tab for all of them, as a person reloading the page would.
    const pagina = await abre('about:blank');
    for (const sessao of sessoes()) {
      await pagina.goto(
          base +
          '?entrada=' + encodeURIComponent(sessao.entrada.toString('latin1')));
      assert.equal(await ateOFim(pagina), 'terminou', sessao.nome);
      assert.equal(
          await saida(pagina), sessao.saida.toString('latin1'), sessao.nome);
      // The next navigation would cut short what the page still fetches
      // (its icon) and read as a failed request.
      await pagina.waitForLoadState('networkidle');
    }
    await pagina.semProblemas();
  });
});

describe('at the keyboard', () => {
  test('a whole cycle: echo at the prompts, none at the question', async () => {
    const pagina = await abre(base);
    assert.equal(
        await pagina.title(), 'romanos: calculadora de numeros romanos');
    await espera(pagina, kOpcao);
    await digita(pagina, '1\n');
    await espera(pagina, 'Digite o primeiro numero romano (em maiusculo): ');
    await digita(pagina, 'XIV\n');
    await espera(pagina, 'Digite o segundo numero romano (em maiusculo): ');
    await digita(pagina, 'VI\n');
    await espera(pagina, kPergunta);
    await digita(pagina, 's');
    await espera(pagina, kOpcao);
    await digita(pagina, '2\nX\nX\n');
    await espera(pagina, kPergunta);
    await digita(pagina, 'n');
    await espera(pagina, kPausa);
    await digita(pagina, 'x');
    assert.equal(await ateOFim(pagina), 'terminou');
    const linhas = await tela(pagina);
    assert.ok(linhas.includes('Opcao: 1'), linhas.join('\n'));
    assert.ok(
        linhas.includes('Digite o primeiro numero romano (em maiusculo): XIV'));
    assert.ok(
        linhas.includes('Digite o segundo numero romano (em maiusculo): VI'));
    assert.ok(linhas.includes(' O resultado e:  XX'));
    // The keys s and n are not echoed.
    assert.deepEqual(
        linhas.filter((l) => l.startsWith('Deseja')), [kPergunta, kPergunta]);
    assert.ok(
        linhas.includes('Resultado ZERO. N\u00e3o existe nos romanos!'),
        linhas.join('\n'));
    assert.ok(linhas.includes(' Fim '));
    assert.equal(linhas[linhas.length - 1], kEncerrado);
    await pagina.screenshot({path: kTela});
    await pagina.semProblemas();
  });

  test(
      'a line typed ahead does not answer the question; a paste gives its cycles',
      async () => {
        const pagina = await abre(base);
        await espera(pagina, kOpcao);
        // Both lines in one burst, before the program reaches the question, as
        // xterm sends what a fast typist types.
        await pagina.evaluate(
            () => window.romanos.terminal.input('1 I I\r2 X I\r'));
        await espera(pagina, kPergunta);
        await digita(pagina, 's');
        await espera(pagina, kPergunta);
        assert.ok(!(await saida(pagina)).includes('Opcao Invalida'));
        await digita(pagina, 's');
        await espera(pagina, kOpcao);
        await pagina.evaluate(
            () => window.romanos.terminal.paste('3 II III\n4 X II\n1 M M\n'));
        for (const tecla of ['s', 's', 'n']) {
          await espera(pagina, kPergunta);
          await digita(pagina, tecla);
        }
        await espera(pagina, kPausa);
        const texto = await saida(pagina);
        const resultados =
            [...texto.matchAll(/O resultado e: {2}(\w+)/g)].map((m) => m[1]);
        assert.deepEqual(resultados, ['II', 'IX', 'VI', 'V', 'MM']);
        assert.ok(!texto.includes('Opcao Invalida'), texto);
        await pagina.semProblemas();
      });

  test(
      'backspace edits the line; an arrow at the question is one key',
      async () => {
        const pagina = await abre(base);
        await espera(pagina, kOpcao);
        await digita(pagina, '1 MMMDCCCLXXXVI');
        // What xterm sends for a composed letter; a synthetic key press of it
        // does not reach xterm's input handling.
        await pagina.evaluate(() => window.romanos.terminal.input('\u00e3'));
        await pagina.keyboard.press('Backspace');
        await digita(pagina, 'I I\n');
        await espera(pagina, kPergunta);
        assert.ok((await saida(pagina))
                      .includes('O resultado e:  MMMDCCCLXXXVIII\n'));
        assert.ok((await tela(pagina)).includes('Opcao: 1 MMMDCCCLXXXVII I'));
        await pagina.keyboard.press('ArrowUp');
        await espera(pagina, 'Opcao Invalida\n' + kPergunta);
        await pagina.keyboard.press('F5');
        await espera(pagina, 'Opcao Invalida\n' + kPergunta);
        await digita(pagina, 'n');
        await espera(pagina, kPausa);
        assert.equal((await saida(pagina)).split('Opcao Invalida').length, 3);
        await pagina.semProblemas();
      });

  test('Ctrl-D, Ctrl-C and a new session after the end', async () => {
    const pagina = await abre(base);
    await espera(pagina, kOpcao);
    await pagina.keyboard.press('Control+d');
    assert.equal(await ateOFim(pagina), 'terminou');
    const texto = await saida(pagina);
    assert.ok(texto.endsWith(kOpcao + '\n Fim \n'), texto);
    // Any key: a new session, from the banner.
    await digita(pagina, 'x');
    await pagina.waitForFunction(() => window.romanos.sessoes.length === 2);
    pagina.visto = 0;
    await espera(pagina, kOpcao);
    assert.ok((await saida(pagina)).startsWith('------ Operacoes Basicas'));
    await digita(pagina, '1 X V\n');
    await espera(pagina, kPergunta);
    await pagina.keyboard.press('Control+c');
    assert.equal(await ateOFim(pagina), 'interrompido');
    const linhas = await tela(pagina);
    assert.equal(linhas[linhas.length - 3], kPergunta + '^C');
    assert.equal(linhas[linhas.length - 1], kEncerrado);
    // Once more, after Ctrl-C.
    await digita(pagina, 'x');
    await pagina.waitForFunction(() => window.romanos.sessoes.length === 3);
    pagina.visto = 0;
    await espera(pagina, kOpcao);
    await pagina.semProblemas();
  });

  test('from file:// the site runs a cycle', async () => {
    const pagina =
        await abre(pathToFileURL(path.join(pastaDoSite, 'index.html')).href);
    await espera(pagina, kOpcao);
    await digita(pagina, '3 XII XII\n');
    await espera(pagina, kPergunta);
    assert.ok((await saida(pagina)).includes(' O resultado e:  CXLIV\n'));
    await digita(pagina, 'n');
    await espera(pagina, kPausa);
    await digita(pagina, 'x');
    assert.equal(await ateOFim(pagina), 'terminou');
    await pagina.semProblemas();
  });

  test('the terminal fills the window and follows its size', async () => {
    const pagina = await abre(base);
    await espera(pagina, kOpcao);
    const colunas = () => pagina.evaluate(() => window.romanos.terminal.cols);
    const antes = await colunas();
    await pagina.setViewportSize({width: 500, height: 400});
    await pagina.waitForFunction(
        (c) => window.romanos.terminal.cols < c, antes);
    assert.ok(await pagina.evaluate(
        () => window.romanos.terminal.options.screenReaderMode));
    await pagina.semProblemas();
  });
});
