// The built site in Debian's chromium, headless, served from 127.0.0.1 and
// opened from file://: the transcripts byte for byte, the terminal as a
// person uses it, and what only chromium's driver can make or read: text
// inserted with no key, a real composition, Ctrl-V from the clipboard, the
// accessibility tree, phones emulated with touch. Every page is checked for
// console errors and failed requests. Screenshots are left in the build
// folder.
import assert from 'node:assert/strict';
import {cp, mkdtemp, readFile, rm, writeFile} from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';
import {pathToFileURL} from 'node:url';
import {chromium} from 'playwright-core';

import {kEncerrado, kPrazoMs, pastaDoBuild, pastaDoSite, prazo, serveOSite, sessoes, texto} from './comum.mjs';
import {comAjudantes} from './no_navegador.mjs';

const kTela = path.join(pastaDoBuild, 'tela.png');
const kOpcao = texto.opcao;
const kPergunta = texto.pergunta;
const kPausa = texto.pausa;

let navegador;
let servidor;
let base;

before(async () => {
  navegador = await chromium.launch({
    executablePath: process.env.ROMANOS_CHROMIUM || '/usr/bin/chromium',
    timeout: prazo(2 * kPrazoMs),
  });
  servidor = await serveOSite();
  base = `http://127.0.0.1:${servidor.address().port}/`;
});

after(async () => {
  await navegador?.close();
  servidor?.close();
});

// A browser context whose waits all have the tests' deadline.
async function contextoNovo(opcoes) {
  const contexto = await navegador.newContext(opcoes);
  contexto.setDefaultTimeout(prazo());
  return contexto;
}

// A page with its problems collected: console errors, uncaught exceptions,
// failed requests, error statuses and requests outside the site. opcoes are
// those of a browser context (its viewport, touch, ...); inicial, a script
// run in the page before its own; site, the address of the site's server
// where it is not the one all tests share.
async function abre(
    url, opcoes = {viewport: {width: 900, height: 700}}, inicial = null, site = base) {
  const contexto = await contextoNovo(opcoes);
  if (inicial) await contexto.addInitScript(inicial);
  const pagina = await contexto.newPage();
  const problemas = [];
  // Nothing may come from outside the site's folder.
  const pasta =
      url.startsWith('file:') ? pathToFileURL(pastaDoSite).href + '/' : site;
  pagina.on('request', (r) => {
    if (!r.url().startsWith(pasta)) problemas.push('outside: ' + r.url());
  });
  pagina.on('console', (m) => {
    if (m.type() === 'error') problemas.push('console: ' + m.text());
  });
  pagina.on('pageerror', (e) => problemas.push('exception: ' + e.message));
  // A load the browser cut short because the test went on to another page
  // (the icon, which the browser fetches when it likes, after the page has
  // loaded) is the test's doing; any other failure is the site's.
  pagina.on('requestfailed', (r) => {
    const erro = r.failure()?.errorText;
    if (erro !== 'net::ERR_ABORTED') problemas.push('failed: ' + r.url() + ' (' + erro + ')');
  });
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
    // The page's script may not have made its session yet.
    const s = window.romanos?.atual?.saida;
    if (!s) return false;
    return s.length > d && String.fromCharCode(...s).endsWith(t);
  }, [texto, desde], {timeout: prazo()});
  pagina.visto = (await saida(pagina)).length;
}

async function ateOFim(pagina) {
  await pagina.waitForFunction(
      () => window.romanos.atual.fim !== null, null, {timeout: prazo()});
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
    // One tab for all of them, as a person reloading the page would, from a
    // server slow with the icon, which the browser fetches after the page
    // has loaded: going on to the next page cuts it short, as a person
    // reloading the page often does, and that is no failure of the site.
    const proprio = await serveOSite(pastaDoSite, {atrasos: {'/favicon.svg': 1000}});
    const endereco = `http://127.0.0.1:${proprio.address().port}/`;
    const pagina = await abre('about:blank', undefined, null, endereco);
    for (const sessao of sessoes()) {
      await pagina.goto(
          endereco +
          '?entrada=' + encodeURIComponent(sessao.entrada.toString('latin1')));
      assert.equal(await ateOFim(pagina), 'terminou', sessao.nome);
      assert.equal(
          await saida(pagina), sessao.saida.toString('latin1'), sessao.nome);
    }
    await pagina.semProblemas();
    proprio.close();
    proprio.closeAllConnections();
  });
});

describe('at the keyboard', () => {
  test('a whole cycle: echo at the prompts, none at the question', async () => {
    const pagina = await abre(base);
    assert.equal(
        await pagina.title(), 'Calculadora de n\u00fameros romanos');
    await espera(pagina, kOpcao);
    await digita(pagina, '1\n');
    await espera(pagina, texto.primeiro);
    await digita(pagina, 'XIV\n');
    await espera(pagina, texto.segundo);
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
    assert.ok(linhas.includes(texto.primeiro + 'XIV'));
    assert.ok(linhas.includes(texto.segundo + 'VI'));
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

const kPrimeiro = texto.primeiro;
const kBanner = texto.banner.trimEnd();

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

// Beside the copy button, the last calculation in both notations, from what
// the program tells of it; the button says why when it has nothing to copy.
describe('the last calculation beside the terminal', () => {
  const kSem = 'Copiar: c\u00e1lculo sem resultado';
  const kMostrados = [
    ['1 XIV VI', 'XIV + VI = XX', '14 + 6 = 20', 'Copiar XX'],
    ['2 XX IX', 'XX \u2212 IX = XI', '20 \u2212 9 = 11', 'Copiar XI'],
    ['3 XII XII', 'XII \u00d7 XII = CXLIV', '12 \u00d7 12 = 144', 'Copiar CXLIV'],
    ['4 X III', 'X \u00f7 III = III', '10 \u00f7 3 = 3', 'Copiar III'],
    ['2 X X', 'X \u2212 X: Resultado ZERO. N\u00e3o existe nos romanos!', '10 \u2212 10 = 0', kSem],
    ['2 I X', 'I \u2212 X: Resultado negativo. Nao existe nos romanos!', '1 \u2212 10 = \u22129', kSem],
    ['3 MMM MMM', 'MMM \u00d7 MMM: Resultado maior que 3999. Nao existe nos romanos!',
     '3000 \u00d7 3000 = 9000000', kSem],
    ['4 X A', 'X \u00f7 A: Divisao por ZERO. Impossivel dividir!', '10 \u00f7 0', kSem],
  ];

  const aoLado = (pagina) => pagina.evaluate(() => {
    const texto = (id) => document.getElementById(id).textContent;
    return {
      mostrado: !document.getElementById('calculo').hidden,
      romano: texto('calculo-romano'),
      decimal: texto('calculo-decimal'),
      botao: texto('copia'),
      desligado: document.getElementById('copia').disabled,
    };
  });

  test('each operation and each refusal in both notations, heard in decimal too; the terminal unchanged',
       async () => {
         const pagina = await abre(base + '?leitor=1', {viewport: {width: 1280, height: 800}});
         await espera(pagina, kOpcao);
         assert.deepEqual(await aoLado(pagina), {
           mostrado: false, romano: '', decimal: '',
           botao: 'Copiar: nenhum resultado ainda', desligado: true,
         });
         for (const [linha, romano, decimal, botao] of kMostrados) {
           await digita(pagina, linha + '\n');
           await espera(pagina, kPergunta);
           assert.deepEqual(
               await aoLado(pagina),
               {mostrado: true, romano, decimal, botao, desligado: botao === kSem}, linha);
           // As a screen reader finds it, and as it hears it with the
           // program's words, before the question.
           const arvore = await pagina.locator('#copia-resultado').ariaSnapshot();
           assert.ok(arvore.includes(`button "${botao}"${botao === kSem ? ' [disabled]' : ''}`), arvore);
           assert.ok(arvore.includes(`${romano} ${decimal}`), arvore);
           await pagina.waitForFunction(() => /Deseja/.test(
               document.getElementById('anuncios').lastElementChild?.textContent));
           assert.deepEqual((await entradas(pagina)).slice(-2),
                            [`Em decimal: ${decimal}`, kPergunta.trim()], linha);
           if (linha === '1 XIV VI') {
             await pagina.screenshot({path: path.join(pastaDoBuild, 'tela-calculo.png')});
           }
           if (linha === '2 X X') {
             await pagina.screenshot({path: path.join(pastaDoBuild, 'tela-calculo-recusado.png')});
           }
           await digita(pagina, 's');
           await espera(pagina, kOpcao);
         }
         // An entry refused before any arithmetic is no calculation: what
         // shows is still the last one.
         const antes = await aoLado(pagina);
         await digita(pagina, '1 Xi\n');
         await espera(pagina, kOpcao);
         assert.deepEqual(await aoLado(pagina), antes);
         // Only the page shows the decimals.
         const texto = await saida(pagina);
         assert.doesNotMatch(texto, /14 \+ 6|decimal/, texto);
         // On a phone, under the terminal.
         await pagina.setViewportSize({width: 412, height: 915});
         await pagina.waitForFunction(() => window.romanos.terminal.cols < 80);
         await pagina.screenshot({path: path.join(pastaDoBuild, 'tela-calculo-412x915.png')});
         await pagina.semProblemas();
       });
});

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
         // The calculation in decimal, which the terminal does not show,
         // after the program's words and before the question.
         assert.match(
             texto,
             /O resultado e:\s+XX\s+Em decimal: 14 \+ 6 = 20\s+Deseja continuar: s ou n \(S ou N\)\?:$/,
             texto);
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
           // Every prompt on one row, at 10 px if that is what it takes.
           assert.ok(m.fonte >= 10, JSON.stringify(m));
           assert.ok(m.largura <= m.janela, JSON.stringify(m));
           assert.ok(m.colunas >= 56, JSON.stringify(m));
           await pagina.evaluate(() => document.activeElement.blur());
           await pagina.tap('#terminal');
           assert.ok(await pagina.evaluate(
               () => document.activeElement === window.romanos.terminal.textarea));
           // An on-screen keyboard, one task per key.
           await ajudantes(pagina, `teclado(letras('1\\nMMMDCCCL\\n'))`);
           await espera(pagina, texto.segundo);
           const linhas = await tela(pagina);
           assert.equal(linhas[0], kBanner);
           assert.ok(linhas.includes(kPrimeiro + 'MMMDCCCL'), linhas.join('\n'));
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
           // The echo, once xterm has drawn it, which it does in its own time.
           await pagina.waitForFunction(() => {
             const b = window.romanos.terminal.buffer.active;
             return b.getLine(b.baseY + b.cursorY).translateToString(true).endsWith('CL');
           }, null, {timeout: prazo()});
           const vista = await pagina.evaluate(() => {
             const t = window.romanos.terminal;
             const b = t.buffer.active;
             const tela = t.element.querySelector('.xterm-screen').getBoundingClientRect();
             const cursor = tela.top + (b.cursorY + 0.5) * tela.height / t.rows;
             return {noFim: b.viewportY === b.baseY, cursor, altura: window.innerHeight,
                     linha: b.getLine(b.baseY + b.cursorY).translateToString(true)};
           });
           assert.ok(vista.noFim && vista.cursor < vista.altura, JSON.stringify(vista));
           assert.equal(vista.linha, texto.segundo + 'CL');
           await pagina.semProblemas();
         });
  }

  test('at least 80 columns on a landscape phone and on a desktop, under the heading; screenshots',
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
           // The heading starts where the centred terminal does.
           const [titulo, area] = await pagina.evaluate(() => [
             document.querySelector('h1').getBoundingClientRect().left,
             document.getElementById('terminal').getBoundingClientRect().left]);
           assert.ok(Math.abs(titulo - area) <= 2, `${largura}: ${titulo} ${area}`);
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
           await espera(pagina, texto.segundo);
           await digita(pagina, 'VI\n');
           await espera(pagina, kPergunta);
           await digita(pagina, 'n');
           await espera(pagina, kPausa);
           await pagina.screenshot({path: path.join(pastaDoBuild, arquivo)});
           await pagina.semProblemas();
         }
       });
});

// What the page shows at one size, measured in the page: the boxes of the
// terminal and the side column, the rows the restart text takes, and every
// word of the page's own texts that the browser broke across two rows.
function vistaDaPagina() {
  const r = (e) => e?.getBoundingClientRect().toJSON() ?? null;
  const t = window.romanos.terminal;
  const b = t.buffer.active;
  const linhas = [];
  for (let i = 0; i < b.length; ++i) linhas.push(b.getLine(i).translateToString(true));
  const fim = linhas.findLastIndex((l) => l.startsWith('Programa encerrado'));
  const partidas = [];
  const textos = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let no = textos.nextNode(); no; no = textos.nextNode()) {
    if (no.parentElement.closest('#terminal, #anuncios, noscript, script')) continue;
    for (const palavra of no.data.matchAll(/\S+/g)) {
      const trecho = document.createRange();
      trecho.setStart(no, palavra.index);
      trecho.setEnd(no, palavra.index + palavra[0].length);
      const tops = new Set([...trecho.getClientRects()].filter((q) => q.width > 0)
                               .map((q) => Math.round(q.top)));
      if (tops.size > 1) partidas.push(palavra[0]);
    }
  }
  const regua = document.querySelector('.xterm-decoration-overview-ruler');
  const ajuda = document.getElementById('ajuda');
  // The blocks of the rules that their box's bottom edge cuts across, where
  // the box scrolls.
  const regras = document.getElementById('regras');
  const borda = regras.getBoundingClientRect().bottom;
  const cortados = [...regras.querySelectorAll('h2, h3, p, li, dt, dd, #letras > div')]
                       .filter((e) => {
                         const q = e.getBoundingClientRect();
                         return q.height > 0 && q.top < borda - 0.5 && q.bottom > borda + 0.5;
                       })
                       .map((e) => e.textContent.trim().slice(0, 40));
  return {
    colunas: t.cols,
    janela: {largura: window.innerWidth, altura: window.innerHeight},
    rolagem: document.documentElement.scrollWidth,
    area: r(document.getElementById('terminal')),
    lado: r(document.getElementById('lado')),
    titulo: r(document.getElementById('titulo-das-regras')),
    cabecalho: r(document.querySelector('h1')),
    regras: {rolagem: regras.scrollHeight, altura: regras.clientHeight,
             mostradas: getComputedStyle(regras).display !== 'none'},
    cortados,
    esquema: getComputedStyle(document.documentElement).colorScheme,
    regua: regua ? r(regua).width : 0,
    ajuda: {altura: r(ajuda).height, linha: parseFloat(getComputedStyle(ajuda).lineHeight) ||
            1.2 * parseFloat(getComputedStyle(ajuda).fontSize),
            tab: /Tab/.test(ajuda.innerText)},
    recomeco: linhas.slice(fim).map((l) => l.trim()).filter((l) => l),
    partidas,
  };
}

describe('a layout for every screen', () => {
  const kTamanhos = [
    ['1920x1080', {viewport: {width: 1920, height: 1080}}],
    ['1280x800', {viewport: {width: 1280, height: 800}}],
    ['412x915', kPixel],
    // The same phone with its keyboard up: the page opened, then the
    // window shrunk to what the keyboard leaves, the screen as tall as ever.
    ['412x500', kPixel, {width: 412, height: 500}],
    ['360x640', {...kPixel, viewport: {width: 360, height: 640}, deviceScaleFactor: 3}],
  ];
  for (const [nome, opcoes, teclado] of kTamanhos) {
    const telefone = opcoes.hasTouch === true;
    test(`${nome}: ${telefone ? '56 columns or more, help in one line' :
                               '80 columns, centred, the rules whole, the heading aligned'}, ${
             teclado ? 'the rules out of the way' : 'the rules in sight and never cut across a row'}, dark, nothing sideways, no word split; a screenshot`,
         async () => {
           const pagina = await abre(base, opcoes);
           await espera(pagina, kOpcao);
           let cdp = null;
           if (teclado) {
             const filas = await pagina.evaluate(() => window.romanos.terminal.rows);
             // Playwright's own resize would make the screen as small.
             cdp = await pagina.context().newCDPSession(pagina);
             await cdp.send('Emulation.setDeviceMetricsOverride', {
               ...teclado, deviceScaleFactor: opcoes.deviceScaleFactor, mobile: true,
               screenWidth: opcoes.viewport.width, screenHeight: opcoes.viewport.height,
             });
             await pagina.waitForFunction(
                 (antes) => window.romanos.terminal.rows < antes, filas);
           }
           // The terminal's field, named in the page's language.
           assert.equal(await pagina.getByRole('textbox', {name: 'Entrada da calculadora',
                                                           exact: true}).count(), 1);
           assert.equal(await pagina.getByRole('textbox', {name: 'Terminal input'}).count(), 0);
           await digita(pagina, '1\nMCM\nXCIV\n');
           await espera(pagina, kPergunta);
           await digita(pagina, 'n');
           await espera(pagina, kPausa);
           await digita(pagina, 'x');
           assert.equal(await ateOFim(pagina), 'terminou');
           await tela(pagina);
           const v = await pagina.evaluate(vistaDaPagina);
           const diz = JSON.stringify(v);
           if (telefone) {
             assert.ok(v.colunas >= 56, diz);
             assert.ok(v.ajuda.altura < 1.5 * v.ajuda.linha && !v.ajuda.tab, diz);
           } else {
             assert.equal(v.colunas, 80, diz);
             // The terminal and the rules beside it, the two in the middle.
             assert.ok(v.lado?.left >= v.area.right, diz);
             const esquerda = v.area.left;
             const direita = v.janela.largura - v.lado?.right;
             assert.ok(Math.abs(esquerda - direita) <= 2, diz);
             // The heading starts where the terminal does.
             assert.ok(Math.abs(v.cabecalho.left - v.area.left) <= 2, diz);
             // All the rules show, none of them behind a scroll.
             assert.ok(v.regras.rolagem <= v.regras.altura + 1, diz);
           }
           if (teclado) {
             // The keyboard up, the rules give their room to the terminal.
             assert.ok(!v.regras.mostradas, diz);
             assert.ok(v.area.height >= 0.7 * v.janela.altura, diz);
           } else {
             assert.ok(v.titulo?.height > 0 && v.titulo.top >= 0 &&
                       v.titulo.bottom <= v.janela.altura, diz);
             assert.deepEqual(v.cortados, [], diz);
           }
           // A dark page, with dark scrollbars.
           assert.equal(v.esquema, 'dark', diz);
           assert.ok(v.rolagem <= v.janela.largura, diz);
           assert.equal(v.regua, 0, diz);
           // The page's own restart text, broken between words only.
           assert.equal(v.recomeco.join(' '), kEncerrado.trim(), diz);
           assert.deepEqual(v.partidas, [], diz);
           const foto = path.join(pastaDoBuild, `tela-${nome}.png`);
           if (cdp) {
             // Playwright's screenshot would put its own size back first.
             const {data} = await cdp.send('Page.captureScreenshot', {format: 'png'});
             await writeFile(foto, Buffer.from(data, 'base64'));
           } else {
             await pagina.screenshot({path: foto});
           }
           await pagina.semProblemas();
         });
  }

  // Without JavaScript only what works shows, as a page: the message and
  // the rules in one column, each sentence once, nothing of the terminal (its
  // help line, the screen-reader box), no box that scrolls inside the page.
  for (const [nome, opcoes, arquivo] of [
           ['1280x800', {viewport: {width: 1280, height: 800}}, 'tela-sem-javascript.png'],
           ['412x915', kPixel, 'tela-sem-javascript-412x915.png']]) {
    test(`without JavaScript, ${nome}: the message, where the program is, and the rules, as a page`,
         async () => {
           const pagina = await abre(base, {...opcoes, javaScriptEnabled: false});
           const aviso = pagina.locator('#sem-javascript');
           assert.ok(await aviso.isVisible());
           const texto = await aviso.textContent();
           assert.match(texto, /precisa de JavaScript/);
           assert.match(texto, /Linux.*Windows/);
           // A word with a hyphen stays whole.
           assert.deepEqual(await pagina.evaluate(() => [...document.querySelectorAll(
               '#sem-javascript .inteira')].map((e) => e.getClientRects().length)), [1]);
           for (const seletor of ['#terminal', '#copia', '#ajuda', '#leitor']) {
             assert.ok(!(await pagina.locator(seletor).isVisible()), seletor);
           }
           assert.ok(await pagina.getByRole('heading', {name: 'Regras'}).isVisible());
           const v = await pagina.evaluate(() => {
             const r = (s) => document.querySelector(s).getBoundingClientRect();
             // Where an element's text starts.
             const inicio = (s) => {
               const trecho = document.createRange();
               trecho.selectNodeContents(document.querySelector(s));
               return [...trecho.getClientRects()].find((q) => q.width > 0).left;
             };
             const regras = document.getElementById('regras');
             const conteudo = (s) => {
               const e = document.querySelector(s);
               const estilo = getComputedStyle(e);
               return e.clientWidth - parseFloat(estilo.paddingLeft) -
                   parseFloat(estilo.paddingRight);
             };
             const frases = document.body.innerText.split(/(?<=[.!?])\s+/)
                                .map((f) => f.trim())
                                .filter((f) => f.split(/\s+/).length >= 6);
             return {
               esquerdas: ['h1', '#sem-javascript', '#titulo-das-regras', '#letras']
                              .map((s) => Math.round(inicio(s))),
               larguras: [conteudo('#sem-javascript'), conteudo('#regras')],
               regras: {rolagem: regras.scrollHeight, altura: regras.clientHeight,
                        fim: r('#regras').bottom + window.scrollY},
               pagina: document.scrollingElement.scrollHeight,
               repetidas: frases.filter((f, i) => frases.indexOf(f) !== i),
             };
           });
           const diz = JSON.stringify(v);
           // One column: the heading, the message and the rules start
           // together, the message and the rules as wide.
           assert.equal(new Set(v.esquerdas).size, 1, diz);
           assert.ok(Math.abs(v.larguras[0] - v.larguras[1]) <= 1, diz);
           // The rules are the page's own text, which the page scrolls: no
           // box of them that scrolls, and no empty page after them.
           assert.ok(v.regras.rolagem <= v.regras.altura + 1, diz);
           assert.ok(v.pagina - v.regras.fim < 48, diz);
           assert.deepEqual(v.repetidas, [], diz);
           await pagina.screenshot({path: path.join(pastaDoBuild, arquivo), fullPage: true});
           await pagina.semProblemas();
         });
  }
});

// --- a long visit, screen readers under a long paste, loading, offline ---

// Pastes `linhas` lines of x at the menu and ends the input after them with
// Ctrl-D, which the program reads only once it has refused them all.
async function colaEFecha(pagina, linhas) {
  await pagina.evaluate(
      (n) => window.romanos.terminal.paste('x\n'.repeat(n)), linhas);
  await pagina.keyboard.press('Control+d');
  await pagina.waitForFunction(
      () => window.romanos.atual.fim !== null, null, {timeout: prazo(2 * kPrazoMs)});
  return pagina.evaluate(() => window.romanos.atual.fim);
}

// Starts the next session with a key and waits for its first prompt.
async function recomeca(pagina) {
  const antes = await pagina.evaluate(() => window.romanos.atual);
  await digita(pagina, 'x');
  await pagina.waitForFunction(
      (a) => window.romanos.atual !== a && window.romanos.atual.prontaEm, antes);
  pagina.visto = 0;
  await espera(pagina, kOpcao);
}

// The heap in use, once the terminal has drawn all it was given and the
// garbage is collected.
async function heapDepoisDoGc(pagina, cdp) {
  await pagina.evaluate(
      () => new Promise((desenhado) => window.romanos.terminal.write('', desenhado)));
  for (let i = 0; i < 3; ++i) await cdp.send('HeapProfiler.collectGarbage');
  return (await cdp.send('Runtime.getHeapUsage')).usedSize;
}

const emMb = (bytes) => bytes / (1 << 20);

describe('a long visit', () => {
  test('two sessions of 50,000 pasted lines leave the heap as on a fresh page',
       async () => {
         const pagina = await abre(base);
         const cdp = await pagina.context().newCDPSession(pagina);
         await espera(pagina, kOpcao);
         const fresca = await heapDepoisDoGc(pagina, cdp);
         const depois = [];
         for (let i = 0; i < 2; ++i) {
           assert.equal(await colaEFecha(pagina, 50000), 'terminou');
           await recomeca(pagina);
           depois.push(await heapDepoisDoGc(pagina, cdp));
         }
         // The terminal still holds the end of it.
         const linhas = await tela(pagina);
         assert.ok(linhas.includes(' Fim '), linhas.slice(-20).join('\n'));
         // The second session cost nothing the first had not.
         const aMais = emMb(depois[1] - depois[0]);
         assert.ok(aMais < 2, `the second session added ${aMais.toFixed(1)} MB`);
         // What is left is the terminal's scrollback, as full after one long
         // session as after any number; without it, the page is as fresh.
         await pagina.evaluate(() => window.romanos.terminal.clear());
         const cresceu = emMb(await heapDepoisDoGc(pagina, cdp) - fresca);
         assert.ok(cresceu < 4, `the heap grew by ${cresceu.toFixed(1)} MB`);
         await cdp.detach();
         await pagina.semProblemas();
       });

  test('the current session keeps the end of what it wrote, and its count',
       async () => {
         const pagina = await abre(base);
         await espera(pagina, kOpcao);
         const menu = (await saida(pagina)).slice(kBanner.length + 1);
         const linhas = 20000;
         await colaEFecha(pagina, linhas);
         const {escritos, guardados, fim} = await pagina.evaluate(() => ({
           escritos: window.romanos.atual.escritos,
           guardados: window.romanos.atual.saida.length,
           fim: String.fromCharCode(...window.romanos.atual.saida.slice(-64)),
         }));
         assert.equal(
             escritos,
             kBanner.length + 1 + menu.length +
                 linhas * ('Opcao Invalida\n'.length + menu.length) +
                 '\n Fim \n'.length);
         assert.ok(guardados < escritos && guardados >= 1 << 20, String(guardados));
         assert.ok(fim.endsWith(kOpcao + '\n Fim \n'), fim);
         await pagina.semProblemas();
       });
});

// The log's entries, oldest first.
const entradas = (pagina) => pagina.evaluate(
    () => [...document.getElementById('anuncios').children].map((p) => p.textContent));

describe('screen-reader mode under a long paste', () => {
  test('one entry per line, a long paste by its count, then the prompt it waits at',
       async () => {
         const pagina = await abre(base + '?leitor=1');
         await espera(pagina, kOpcao);
         await digita(pagina, '1\nXIV\nVI\n');
         await espera(pagina, kPergunta);
         await pagina.waitForFunction(() => /Deseja/.test(
             document.getElementById('anuncios').lastElementChild?.textContent));
         assert.deepEqual(
             (await entradas(pagina)).slice(-4),
             [kPrimeiro.trim(), texto.segundo.trim(),
              'O resultado e:  XX', 'Em decimal: 14 + 6 = 20', kPergunta.trim()].slice(-4));
         await digita(pagina, 's');
         await espera(pagina, kOpcao);
         await pagina.evaluate(
             () => window.romanos.terminal.paste('x\n'.repeat(50000)));
         await pagina.waitForFunction(() => {
           const log = document.getElementById('anuncios');
           return log.lastElementChild?.textContent === 'Opcao:' &&
               log.textContent.includes('coladas');
         }, null, {timeout: prazo(2 * kPrazoMs)});
         const log = await entradas(pagina);
         assert.deepEqual(log.slice(-2), ['50 000 linhas coladas', 'Opcao:']);
         assert.ok(log.length <= 20, String(log.length));
         assert.ok(log.every((e) => !e.includes('\n') && e.length < 100), log.join('|'));
         // The next line is heard again as typed.
         await digita(pagina, '3 X X\n');
         await pagina.waitForFunction(() => /Deseja/.test(
             document.getElementById('anuncios').lastElementChild?.textContent));
         assert.deepEqual(
             (await entradas(pagina)).slice(-3),
             ['O resultado e:  C', 'Em decimal: 10 \u00d7 10 = 100', kPergunta.trim()]);
         await pagina.semProblemas();
       });

  test('a 20,000-line paste takes at most 1.5 times as long as with the mode off',
       async () => {
         // Each mode at least three times, interleaved, and the fastest of
         // each: the machine is shared. Where other work slowed the one
         // more than the other, up to three more of each tell that apart
         // from a mode that is slow every time.
         const tempos = {0: [], 1: []};
         const proporcao = () => Math.min(...tempos[1]) / Math.min(...tempos[0]);
         for (let vez = 0; vez < 6 && (vez < 3 || proporcao() > 1.5); ++vez) {
           for (const leitor of ['0', '1']) {
             const pagina = await abre(base + '?leitor=' + leitor);
             await espera(pagina, kOpcao);
             const inicio = Date.now();
             assert.equal(await colaEFecha(pagina, 20000), 'terminou');
             tempos[leitor].push(Date.now() - inicio);
             await pagina.semProblemas();
           }
         }
         assert.ok(proporcao() <= 1.5, JSON.stringify(tempos));
       });
});

describe('loading', () => {
  // The page's scripts (xterm.js among them, in one file) held back by the
  // server this long, far longer than the page takes to be painted or to
  // fetch the program, however busy the machine.
  const kScripts = '/romanos-pagina.js';
  const kAtrasoDosScripts = prazo(5000);
  const kTiposDoWasm = [
    ['application/wasm', 'compiled as it streams'],
    ['application/octet-stream', 'a server that does not know the type'],
  ];
  for (const [tipo, nome] of kTiposDoWasm) {
    test(`over http the WebAssembly is a file of its own: ${nome}`, async () => {
      const proprio = await serveOSite(pastaDoSite, {outrosTipos: {'.wasm': tipo}});
      try {
        const endereco = `http://127.0.0.1:${proprio.address().port}/`;
        const contexto = await contextoNovo();
        const pagina = await contexto.newPage();
        const pedidos = [];
        pagina.on('request', (r) => pedidos.push(new URL(r.url()).pathname));
        const problemas = [];
        pagina.on('console', (m) => {
          if (m.type() === 'error') problemas.push(m.text());
        });
        await pagina.goto(endereco);
        await espera(pagina, kOpcao);
        await digita(pagina, '4 M X\n');
        await espera(pagina, kPergunta);
        assert.ok((await saida(pagina)).includes(' O resultado e:  C\n'));
        assert.ok(pedidos.includes('/romanos.wasm'), pedidos.join(' '));
        assert.ok(!pedidos.includes('/romanos-wasm.js'), pedidos.join(' '));
        // A new session needs nothing fetched again.
        const antes = pedidos.length;
        await pagina.keyboard.press('Control+c');
        await recomeca(pagina);
        assert.deepEqual(pedidos.slice(antes).filter((p) => p.includes('wasm')), []);
        await contexto.close();
        assert.deepEqual(problemas, []);
      } finally {
        proprio.close();
      }
    });
  }

  test('the page is painted before its scripts have come', async () => {
    const proprio =
        await serveOSite(pastaDoSite, {atrasos: {[kScripts]: kAtrasoDosScripts}});
    try {
      const contexto = await contextoNovo();
      const pagina = await contexto.newPage();
      await pagina.goto(`http://127.0.0.1:${proprio.address().port}/`);
      await espera(pagina, kOpcao);
      // In the page's own clock: the first paint against the arrival of
      // the script held back, not against a time a busy machine can pass.
      const {pintura, scripts} = await pagina.evaluate((kScripts) => ({
        pintura: performance.getEntriesByName('first-contentful-paint')[0]?.startTime,
        scripts: performance.getEntriesByType('resource')
                     .find((e) => new URL(e.name).pathname === kScripts)
                     ?.responseEnd,
      }), kScripts);
      assert.ok(pintura < scripts, `first paint at ${pintura} ms, the scripts at ${scripts} ms`);
      assert.equal(
          await pagina.locator('meta[name=description]').getAttribute('content') !== '',
          true);
      await contexto.close();
    } finally {
      proprio.close();
    }
  });
  test('the program downloads while the page\'s scripts are still coming', async () => {
    const proprio =
        await serveOSite(pastaDoSite, {atrasos: {[kScripts]: kAtrasoDosScripts}});
    try {
      const contexto = await contextoNovo();
      const pagina = await contexto.newPage();
      const quando = {};
      pagina.on('request', (r) => {
        quando[new URL(r.url()).pathname] ??= Date.now();
      });
      pagina.on('requestfinished', (r) => {
        quando['fim ' + new URL(r.url()).pathname] ??= Date.now();
      });
      await pagina.goto(`http://127.0.0.1:${proprio.address().port}/`);
      await espera(pagina, kOpcao);
      assert.ok(quando['fim /romanos.wasm'] < quando['fim ' + kScripts],
                JSON.stringify(quando));
      await contexto.close();
    } finally {
      proprio.close();
    }
  });

  test('a page opened hidden starts, and fits the terminal once shown', async () => {
    const pagina = await abre(base, undefined, () => {
      document.addEventListener('readystatechange', () => {
        const estilo = document.createElement('style');
        estilo.id = 'esconde';
        estilo.textContent = '#terminal { display: none; }';
        document.head.append(estilo);
      }, {once: true});
    });
    await espera(pagina, kOpcao);
    assert.equal(await pagina.evaluate(
        () => getComputedStyle(document.getElementById('terminal')).display), 'none');
    await pagina.evaluate(() => document.getElementById('esconde').remove());
    await pagina.waitForFunction(() => window.romanos.terminal.cols >= 80, null,
                                 {timeout: prazo()});
    // Nothing hidden takes the focus: the visitor taps the terminal.
    await pagina.click('#terminal');
    await digita(pagina, '1 X V\n');
    await espera(pagina, kPergunta);
    assert.ok((await saida(pagina)).includes(' O resultado e:  XV\n'));
    await pagina.semProblemas();
  });

  // Each change of the terminal's size or font costs it a full measure and
  // a redraw, and each character it draws for the first time a layout of
  // the page: the terminal is made at the size it is then fitted to, and
  // what the program writes is measured before it is drawn.
  const kTelas = [
    ['a phone', {viewport: {width: 412, height: 915}, deviceScaleFactor: 2.625}],
    ['a small phone', {viewport: {width: 360, height: 640}, deviceScaleFactor: 3}],
    ['a desktop', {viewport: {width: 1280, height: 800}}],
    ['a zoomed window', {viewport: {width: 800, height: 600}, deviceScaleFactor: 1.5}],
  ];
  for (const [nome, opcoes] of kTelas) {
    test(`the terminal starts at the size it keeps: ${nome}`, async () => {
      const pagina = await abre(base, opcoes, () => {
        // The page's Terminal, as xterm.js defines it, seen being made.
        window.feitos = [];
        let Original;
        Object.defineProperty(window, 'Terminal', {
          configurable: true,
          get: () => Original,
          set(Classe) {
            Original = class extends Classe {
              constructor(opcoes) {
                super(opcoes);
                const feito = {opcoes: {...opcoes}, mudancas: 0};
                window.feitos.push(feito);
                this.onResize(() => ++feito.mudancas);
              }
            };
          },
        });
      });
      await espera(pagina, kOpcao);
      const visto = await pagina.evaluate(() => {
        const t = window.romanos.terminal;
        const cache = t._core._renderService._renderer.value._widthCache;
        const ascii = [];
        for (let c = 0x20; c < 0x7f; ++c) ascii.push(cache._flat[c]);
        return {
          feitos: window.feitos,
          cols: t.cols,
          rows: t.rows,
          fonte: t.options.fontSize,
          semMedida: ascii.filter((l) => !(l > 0)).length,
        };
      });
      assert.equal(visto.feitos.length, 1);
      const [{opcoes: feito, mudancas}] = visto.feitos;
      assert.deepEqual(
          {cols: feito.cols, rows: feito.rows, fonte: feito.fontSize, mudancas},
          {cols: visto.cols, rows: visto.rows, fonte: visto.fonte, mudancas: 0});
      // xterm's private cache, which the page fills: a newer xterm that moved
      // it only makes the page slower, and this says so.
      assert.equal(visto.semMedida, 0);
      await pagina.semProblemas();
    });
  }
});

// Waits for the site's worker to have kept its copy, failing if it never
// does.
async function comCopia(pagina) {
  assert.equal(await pagina.evaluate((ms) => Promise.race([
    navigator.serviceWorker.ready.then((r) => !!r.active),
    new Promise((r) => setTimeout(() => r(false), ms)),
  ]), prazo()), true, 'no service worker became active');
}

describe('offline and installable', () => {
  // The version the build was configured with, as CMake's project() gives it.
  async function versaoDoBuild() {
    const cache = await readFile(path.join(pastaDoBuild, 'CMakeCache.txt'), 'utf8');
    return cache.match(/^CMAKE_PROJECT_VERSION:STATIC=(.*)$/m)[1];
  }

  test('installable: its manifest, and chromium finds nothing missing', async () => {
    // Not in a private window, where nothing is installed.
    const perfil = await mkdtemp(path.join(os.tmpdir(), 'romanos-perfil-'));
    const contexto = await chromium.launchPersistentContext(perfil, {
      executablePath: process.env.ROMANOS_CHROMIUM || '/usr/bin/chromium',
      timeout: prazo(2 * kPrazoMs),
    });
    contexto.setDefaultTimeout(prazo());
    const pagina = contexto.pages()[0] || await contexto.newPage();
    const problemas = [];
    pagina.on('console', (m) => {
      if (m.type() === 'error') problemas.push(m.text());
    });
    await pagina.goto(base);
    await espera(pagina, kOpcao);
    await comCopia(pagina);
    const cdp = await pagina.context().newCDPSession(pagina);
    const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const manifesto = await pagina.evaluate(async () => {
      const link = document.querySelector('link[rel=manifest]');
      return (await fetch(link.href)).json();
    });
    assert.equal(manifesto.display, 'standalone');
    assert.ok(manifesto.name && manifesto.short_name && manifesto.theme_color);
    assert.equal(new URL(manifesto.start_url, base).href, base);
    assert.ok(manifesto.icons.some((i) => i.purpose === 'maskable'));
    // Every icon it names is there, of the size it says.
    for (const icone of manifesto.icons) {
      const medida = await pagina.evaluate(async (src) => {
        const img = new Image();
        img.src = src;
        await img.decode();
        return `${img.naturalWidth}x${img.naturalHeight}`;
      }, icone.src);
      if (icone.sizes !== 'any') assert.equal(medida, icone.sizes, icone.src);
    }
    await contexto.close();
    await rm(perfil, {recursive: true, force: true});
    assert.deepEqual(problemas, []);
  });

  test('the copy is named by the release; a new release replaces it, offline too',
       async () => {
         const pasta = await mkdtemp(path.join(os.tmpdir(), 'romanos-site-'));
         await cp(pastaDoSite, pasta, {recursive: true});
         let proprio = await serveOSite(pasta);
         const porta = proprio.address().port;
         const endereco = `http://127.0.0.1:${porta}/`;
         const contexto = await contextoNovo();
         const pagina = await contexto.newPage();
         const caches = () => pagina.evaluate(() => caches.keys());
         try {
           await pagina.goto(endereco);
           await espera(pagina, kOpcao);
           await comCopia(pagina);
           assert.deepEqual(await caches(), ['romanos-' + await versaoDoBuild()]);
           // The next release: another version, another page. Named after
           // this one, so that no shipped file names a version of its own.
           const seguinte = 'romanos-' + await versaoDoBuild() + '-seguinte';
           const sw = path.join(pasta, 'sw.js');
           await writeFile(sw, (await readFile(sw, 'utf8'))
                                   .replace(/romanos-[0-9.]+/, seguinte));
           const indice = path.join(pasta, 'index.html');
           await writeFile(indice, (await readFile(indice, 'utf8'))
                                       .replace('<h1>', '<h1 data-versao="99">'));
           await pagina.reload();
           for (const limite = Date.now() + prazo();
                (await caches()).join() !== seguinte;) {
             assert.ok(Date.now() < limite, (await caches()).join());
             await new Promise((r) => setTimeout(r, 100));
           }
           assert.equal(await pagina.locator('h1').getAttribute('data-versao'), '99');
           proprio.close();
           proprio.closeAllConnections();
           proprio = null;
           await pagina.reload();
           pagina.visto = 0;
           await espera(pagina, kOpcao);
           assert.equal(await pagina.locator('h1').getAttribute('data-versao'), '99');
           await digita(pagina, '2 L X\n');
           await espera(pagina, kPergunta);
           assert.ok((await saida(pagina)).includes(' O resultado e:  XL\n'));
         } finally {
           await contexto.close();
           proprio?.close();
           await rm(pasta, {recursive: true, force: true});
         }
       });
});
