// The built site in Debian's chromium, headless, served from 127.0.0.1 and
// opened from file://: the transcripts byte for byte, the terminal as a
// person uses it, and what only chromium's driver can make or read: text
// inserted with no key, a real composition, Ctrl-V from the clipboard, the
// accessibility tree, phones emulated with touch. Every page is checked for
// console errors and failed requests. Screenshots are left in the build
// folder.
import assert from 'node:assert/strict';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';
import {pathToFileURL} from 'node:url';
import {chromium} from 'playwright-core';

import {pastaDoBuild, pastaDoSite, serveOSite, sessoes} from './comum.mjs';
import {comAjudantes} from './no_navegador.mjs';

const kTela = path.join(pastaDoBuild, 'tela.png');
const kOpcao = 'Opcao: ';
const kPergunta = 'Deseja continuar: s ou n (S ou N)?: ';
const kPausa = 'Pressione qualquer tecla para continuar. . . ';
const kEncerrado =
    'Programa encerrado. Pressione qualquer tecla para recomecar. . . ';

let navegador;
let servidor;
let base;

before(async () => {
  navegador = await chromium.launch(
      {executablePath: process.env.ROMANOS_CHROMIUM || '/usr/bin/chromium'});
  servidor = await serveOSite();
  base = `http://127.0.0.1:${servidor.address().port}/`;
});

after(async () => {
  await navegador?.close();
  servidor?.close();
});

// A page with its problems collected: console errors, uncaught exceptions,
// failed requests, error statuses and requests outside the site. opcoes are
// those of a browser context (its viewport, touch, ...).
async function abre(url, opcoes = {viewport: {width: 900, height: 700}}) {
  const contexto = await navegador.newContext(opcoes);
  const pagina = await contexto.newPage();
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
    await contexto.close();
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
    // Screen-reader mode is the person's choice, off until chosen.
    assert.ok(!(await pagina.evaluate(
        () => window.romanos.terminal.options.screenReaderMode)));
    await pagina.semProblemas();
  });
});

// --- what only chromium's driver can make, and the page's layout ---

const kPrimeiro = 'Digite o primeiro numero romano (em maiusculo): ';
const kBanner = '------ Operacoes Basicas com Numeros Romanos ------';

const ajudantes = (pagina, expressao) =>
    pagina.evaluate(comAjudantes(expressao));

describe('text from the browser itself, in both screen-reader modes', () => {
  for (const leitor of ['0', '1']) {
    test(`screen-reader mode ${leitor}: inserted text, a real composition, Ctrl-V`,
         async () => {
           const pagina = await abre(base + '?leitor=' + leitor);
           await pagina.context().grantPermissions(
               ['clipboard-read', 'clipboard-write'], {origin: base});
           const cdp = await pagina.context().newCDPSession(pagina);
           await espera(pagina, kOpcao);
           // As dictation gives it: text, and no key event at all.
           await cdp.send('Input.insertText', {text: '1 X V'});
           await pagina.keyboard.press('Enter');
           await espera(pagina, kPergunta);
           assert.ok((await saida(pagina)).includes(' O resultado e:  XV\n'));
           assert.ok((await tela(pagina)).includes('Opcao: 1 X V'));
           // A dead key: the accent is composed, then the letter ends it;
           // the question takes the one key.
           await cdp.send(
               'Input.imeSetComposition',
               {text: '~', selectionStart: 1, selectionEnd: 1});
           await cdp.send('Input.insertText', {text: '\u00e3'});
           await espera(pagina, 'Opcao Invalida\n' + kPergunta);
           await digita(pagina, 's');
           await espera(pagina, kOpcao);
           await pagina.evaluate(() => navigator.clipboard.writeText('4 X V'));
           await pagina.keyboard.press('Control+V');
           await pagina.keyboard.press('Enter');
           await espera(pagina, kPergunta);
           const texto = await saida(pagina);
           assert.ok(texto.includes(' O resultado e:  II\n'), texto);
           assert.equal(texto.split('Opcao Invalida').length, 2, texto);
           assert.ok((await tela(pagina)).includes('Opcao: 4 X V'));
           await pagina.semProblemas();
         });
  }
});

// The accessibility tree's text under the page's log, as a screen reader
// gets it.
async function anunciado(pagina) {
  const cdp = await pagina.context().newCDPSession(pagina);
  const {nodes} = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  const porId = new Map(nodes.map((n) => [n.nodeId, n]));
  const log = nodes.find((n) => n.role?.value === 'log');
  if (!log) return null;
  const textos = [];
  const visita = (n) => {
    if (n.role?.value === 'StaticText') textos.push(n.name?.value || '');
    for (const filho of n.childIds || []) visita(porId.get(filho));
  };
  visita(log);
  return textos.join('\n');
}

describe('screen readers', () => {
  test('the mode is a visible control reached by Tab, or ?leitor=1, kept for the visit',
       async () => {
         const pagina = await abre(base);
         await espera(pagina, kOpcao);
         const caixa = pagina.getByRole('checkbox', {name: 'Leitor de tela'});
         assert.ok(await caixa.isVisible());
         assert.ok(!(await caixa.isChecked()));
         // From the top of the page, Tab reaches it.
         await pagina.evaluate(() => document.activeElement.blur());
         let chegou = false;
         for (let i = 0; i < 5 && !chegou; ++i) {
           await pagina.keyboard.press('Tab');
           chegou = await pagina.evaluate(
               () => document.activeElement?.id === 'leitor');
         }
         assert.ok(chegou);
         await pagina.keyboard.press('Space');
         assert.ok(await pagina.evaluate(
             () => window.romanos.terminal.options.screenReaderMode));
         await pagina.reload();
         pagina.visto = 0;
         await espera(pagina, kOpcao);
         assert.ok(await pagina.evaluate(
             () => window.romanos.terminal.options.screenReaderMode));
         assert.ok(await caixa.isChecked());
         await pagina.semProblemas();

         const outra = await abre(base + '?leitor=1');
         await outra.waitForFunction(() => !!window.romanos?.terminal);
         assert.ok(await outra.evaluate(
             () => window.romanos.terminal.options.screenReaderMode));
         assert.ok(await outra.getByRole('checkbox').isChecked());
         await outra.semProblemas();
       });

  test('each prompt and result is announced, read from the accessibility tree',
       async () => {
         const pagina = await abre(base + '?leitor=1');
         await espera(pagina, kOpcao);
         await pagina.waitForFunction(
             () => document.getElementById('anuncios').textContent.includes('Opcao:'));
         assert.match(await anunciado(pagina), /Opcao:$/);
         await digita(pagina, '1\n');
         await espera(pagina, kPrimeiro);
         await pagina.waitForFunction(
             () => /primeiro/.test(document.getElementById('anuncios').textContent));
         assert.match(await anunciado(pagina), /Digite o primeiro numero romano \(em maiusculo\):$/);
         // Text from no key at all, as a phone or dictation gives it.
         await ajudantes(pagina, `teclado(letras('XIV\\nVI\\n'))`);
         await espera(pagina, kPergunta);
         await pagina.waitForFunction(
             () => /Deseja/.test(document.getElementById('anuncios').textContent));
         const texto = await anunciado(pagina);
         assert.match(texto, /O resultado e:\s+XX\s+Deseja continuar: s ou n \(S ou N\)\?:$/, texto);
         // The program's output only, never the echo of what was typed.
         assert.doesNotMatch(texto, /XIV/);
         await pagina.semProblemas();
       });

  test('a heading and a line of help above a terminal that fills the rest',
       async () => {
         const pagina = await abre(base, {viewport: {width: 1280, height: 800}});
         await espera(pagina, kOpcao);
         assert.equal(
             await pagina.getByRole('heading', {level: 1}).textContent(),
             'Calculadora de números romanos');
         assert.ok(await pagina.locator('#ajuda').isVisible());
         const caixas = await pagina.evaluate(() => {
           const r = (e) => e.getBoundingClientRect();
           const t = window.romanos.terminal;
           return {
             cabecalho: r(document.querySelector('header')),
             area: r(document.getElementById('terminal')),
             tela: r(t.element.querySelector('.xterm-screen')),
             altura: window.innerHeight,
             linha: r(t.element.querySelector('.xterm-screen')).height / t.rows,
           };
         });
         assert.ok(!document_contem(caixas.cabecalho, caixas.area));
         assert.ok(caixas.area.top >= caixas.cabecalho.bottom);
         assert.equal(caixas.area.bottom, caixas.altura);
         // The rows fill the area but for less than one row.
         assert.ok(caixas.area.bottom - caixas.tela.bottom < caixas.linha + 4, JSON.stringify(caixas));
         await pagina.semProblemas();
       });
});

function document_contem(a, b) {
  return a.top <= b.top && a.bottom >= b.bottom;
}

// Phones as chromium emulates them: their viewport, pixel ratio and touch.
const kPixel = {
  viewport: {width: 412, height: 915},
  deviceScaleFactor: 2.625,
  isMobile: true,
  hasTouch: true,
};
const kIphone = {
  viewport: {width: 390, height: 844},
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true,
};

async function medidas(pagina) {
  return pagina.evaluate(() => ({
    colunas: window.romanos.terminal.cols,
    fonte: window.romanos.terminal.options.fontSize,
    largura: document.documentElement.scrollWidth,
    janela: window.innerWidth,
  }));
}

describe('phones and window sizes', () => {
  for (const [nome, aparelho] of [['Pixel-sized', kPixel], ['iPhone-sized', kIphone]]) {
    test(`${nome}: a tap raises the keyboard, no sideways scrolling, the dialogue on whole rows`,
         async () => {
           const pagina = await abre(base, aparelho);
           await espera(pagina, kOpcao);
           const m = await medidas(pagina);
           assert.ok(m.fonte >= 12, JSON.stringify(m));
           assert.ok(m.largura <= m.janela, JSON.stringify(m));
           if (aparelho.viewport.width >= 412) assert.ok(m.colunas >= 56, JSON.stringify(m));
           await pagina.evaluate(() => document.activeElement.blur());
           await pagina.tap('#terminal');
           assert.ok(await pagina.evaluate(
               () => document.activeElement === window.romanos.terminal.textarea));
           // An on-screen keyboard, one task per key.
           await ajudantes(pagina, `teclado(letras('1\\nMMMDCCCL\\n'))`);
           await espera(pagina, 'Digite o segundo numero romano (em maiusculo): ');
           const linhas = await tela(pagina);
           assert.equal(linhas[0], kBanner);
           if (m.colunas >= 56) assert.ok(linhas.includes(kPrimeiro + 'MMMDCCCL'), linhas.join('\n'));
           // The keyboard opens: the page is resized to what is left (as
           // interactive-widget=resizes-content asks), and the row being
           // typed stays in sight.
           assert.match(
               await pagina.locator('meta[name=viewport]').getAttribute('content'),
               /interactive-widget=resizes-content/);
           const filas = await pagina.evaluate(() => window.romanos.terminal.rows);
           await pagina.setViewportSize({width: aparelho.viewport.width, height: 400});
           await pagina.waitForFunction(
               (antes) => window.romanos.terminal.rows < antes, filas);
           await ajudantes(pagina, `teclado(letras('CL'))`);
           const vista = await pagina.evaluate(() => {
             const t = window.romanos.terminal;
             const b = t.buffer.active;
             const tela = t.element.querySelector('.xterm-screen').getBoundingClientRect();
             const cursor = tela.top + (b.cursorY + 0.5) * tela.height / t.rows;
             return {noFim: b.viewportY === b.baseY, cursor, altura: window.innerHeight,
                     linha: b.getLine(b.baseY + b.cursorY).translateToString(true)};
           });
           assert.ok(vista.noFim && vista.cursor < vista.altura, JSON.stringify(vista));
           assert.equal(vista.linha, 'Digite o segundo numero romano (em maiusculo): CL');
           await pagina.semProblemas();
         });
  }

  test('at least 80 columns on a landscape phone and on a desktop; screenshots',
       async () => {
         for (const [largura, altura, movel] of [[915, 412, true], [1280, 800, false]]) {
           const pagina = await abre(base, {
             viewport: {width: largura, height: altura},
             isMobile: movel,
             hasTouch: movel,
           });
           await espera(pagina, kOpcao);
           const m = await medidas(pagina);
           assert.ok(m.colunas >= 80 && m.largura <= m.janela, JSON.stringify(m));
           await pagina.semProblemas();
         }
         // The first cycle at phone and desktop sizes, left for people to look at.
         for (const [opcoes, arquivo] of [
                  [kPixel, 'tela-412x915.png'],
                  [{viewport: {width: 1280, height: 800}}, 'tela-1280x800.png']]) {
           const pagina = await abre(base, opcoes);
           await espera(pagina, kOpcao);
           await digita(pagina, '1\n');
           await espera(pagina, kPrimeiro);
           await digita(pagina, 'XIV\n');
           await espera(pagina, 'Digite o segundo numero romano (em maiusculo): ');
           await digita(pagina, 'VI\n');
           await espera(pagina, kPergunta);
           await digita(pagina, 'n');
           await espera(pagina, kPausa);
           await pagina.screenshot({path: path.join(pastaDoBuild, arquivo)});
           await pagina.semProblemas();
         }
       });
});
