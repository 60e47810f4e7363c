// The line editor and pastes in the page, through xterm.js in Debian's
// chromium, headless: pasted text never answers the question however it is
// cut or whatever it holds, a line of any length, the signal keys, and the
// screen showing the line the program holds whatever its characters.
import assert from 'node:assert/strict';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';
import {pathToFileURL} from 'node:url';
import {chromium} from 'playwright-core';

import {kPrazoMs, pastaDoSite, prazo, texto} from './comum.mjs';
import {comAjudantes} from './no_navegador.mjs';

const kOpcao = texto.opcao;
const kPergunta = texto.pergunta;
const kPausa = texto.pausa;
const kInicio = texto.inicioDaColagem;
const kFim = texto.fimDaColagem;

let navegador;

before(async () => {
  navegador = await chromium.launch({
    executablePath: process.env.ROMANOS_CHROMIUM || '/usr/bin/chromium',
    timeout: prazo(2 * kPrazoMs),
  });
});

after(async () => {
  await navegador?.close();
});

// antesDoPrograma: a function run in the page before its own script, given
// argumento.
async function abre(antesDoPrograma = null, argumento = undefined) {
  const pagina = await navegador.newPage({viewport: {width: 900, height: 700}});
  pagina.setDefaultTimeout(prazo());
  if (antesDoPrograma) await pagina.addInitScript(antesDoPrograma, argumento);
  const problemas = [];
  pagina.on('console', (m) => {
    if (m.type() === 'error') problemas.push('console: ' + m.text());
  });
  pagina.on('pageerror', (e) => problemas.push('exception: ' + e.message));
  await pagina.goto(pathToFileURL(path.join(pastaDoSite, 'index.html')).href);
  pagina.visto = 0;
  pagina.semProblemas = async () => {
    await pagina.close();
    assert.deepEqual(problemas, []);
  };
  return pagina;
}

function saida(pagina) {
  return pagina.evaluate(() => {
    const s = window.romanos.atual.saida;
    let texto = '';
    for (let i = 0; i < s.length; i += 8192) {
      texto += String.fromCharCode(...s.slice(i, i + 8192));
    }
    return texto;
  });
}

// Waits until the session's output ends with texto, new since the last
// wait; ms before prazo() scales it.
async function espera(pagina, texto, ms = kPrazoMs) {
  await pagina.waitForFunction(([t, d]) => {
    // The page's script may not have made its session yet.
    const s = window.romanos?.atual?.saida;
    if (!s) return false;
    if (s.length <= d || s.length < t.length) return false;
    for (let i = 0; i < t.length; ++i) {
      if (s[s.length - t.length + i] !== t.charCodeAt(i)) return false;
    }
    return true;
  }, [texto, pagina.visto], {timeout: prazo(ms)});
  pagina.visto = await pagina.evaluate(() => window.romanos.atual.saida.length);
}

// The screen as xterm holds it, one string per row, and the cursor, once
// everything written so far has been drawn.
const tela = (pagina) => pagina.evaluate(comAjudantes(`(async () => {
  const linhas = await tela();
  const b = t.buffer.active;
  return {linhas, cursor: [b.cursorX, b.baseY + b.cursorY]};
})()`));
const noPagina = (pagina, expressao) => pagina.evaluate(comAjudantes(expressao));

// As xterm sends it: a paste, marked as the program asked, or raw bytes.
const cola = (pagina, texto) =>
    pagina.evaluate((t) => window.romanos.terminal.paste(t), texto);
const envia = (pagina, dados) =>
    pagina.evaluate((d) => window.romanos.terminal.input(d), dados);

async function chegaAPergunta(pagina) {
  await espera(pagina, kOpcao);
  await pagina.keyboard.type('1 X V');
  await pagina.keyboard.press('Enter');
  await espera(pagina, kPergunta);
}

// Sends the pieces pausa ms apart, as a quick link would bring them: while
// they come, a wait of the program's with a limit (the rest of a key, the
// rest of a burst) lasts until something arrives, and once they are all
// in, a wait still open ends as its limit would. So a machine too loaded
// to keep the pauses short cannot show the program a gap the test did not
// put there.
async function emPedacos(p, pedacos, pausa) {
  await p.evaluate(() => {
    const c = window.romanos.atual.console;
    const espera = c.espera.bind(c);
    c.esperaDeVerdade = espera;
    c.espera = (ms) => {
      if (ms <= 0) return espera(ms);
      c.segurada = true;
      return espera(-1).finally(() => (c.segurada = false));
    };
  });
  for (const pedaco of pedacos) {
    await p.evaluate((d) => window.romanos.terminal.input(d), pedaco);
    await new Promise((r) => setTimeout(r, pausa));
  }
  await p.evaluate(() => {
    const c = window.romanos.atual.console;
    c.espera = c.esperaDeVerdade;
    if (c.segurada) c.acordaQuemEspera();
  });
}

describe('pasted at the question', () => {
  const casos = {
    'through xterm': (p) => cola(p, '1 I I\n2 X I\n'),
    'line by line': (p) => emPedacos(p, [kInicio + '1 I I\r', '2 X I\r' + kFim], 20),
    'cut in mid-line':
        (p) => emPedacos(p, [kInicio + '1 I', ' I\r2 X', ' I\r' + kFim], 30),
    'cut in a UTF-8 character':
        (p) => emPedacos(p, [kInicio + '1 I I\r2 X \u00e7', '\x7fI\r' + kFim], 0),
    'cut in a marker':
        (p) => emPedacos(p, ['\x1b[20', '0~1 I I\r2 X I\r\x1b', '[201~'], 30),
  };
  for (const [nome, colagem] of Object.entries(casos)) {
    test(nome + ': its lines answer the prompts, never the question',
         async () => {
           const pagina = await abre();
           await chegaAPergunta(pagina);
           await colagem(pagina);
           await new Promise((r) => setTimeout(r, 100));
           assert.ok(!(await saida(pagina)).includes('Opcao Invalida'));
           for (const numeral of ['II', 'IX']) {
             await pagina.keyboard.type('s');
             await espera(pagina, 'O resultado e:  ' + numeral + '\n' + kPergunta);
           }
           await pagina.keyboard.type('n');
           await espera(pagina, kPausa);
           assert.ok(!(await saida(pagina)).includes('Opcao Invalida'));
           await pagina.semProblemas();
         });
  }
});

// Lines ended by CR LF, as copied from a Windows file: one line end each,
// however the paste reaches the program, so each prompt shows once and
// the empty line among them shows its own once more.
describe('pasted with CR LF line ends', () => {
  const kLinhas = '1 I I\r\n\r\n2 X I\r\n';
  const casos = {
    'through xterm': (p) => cola(p, kLinhas),
    'marked, as sent': (p) => envia(p, kInicio + kLinhas + kFim),
    'unmarked, in one burst': (p) => envia(p, kLinhas),
  };
  for (const [nome, colagem] of Object.entries(casos)) {
    test(nome + ': each line ends once', async () => {
      const pagina = await abre();
      await chegaAPergunta(pagina);
      await colagem(pagina);
      for (const numeral of ['II', 'IX']) {
        await pagina.keyboard.type('s');
        await espera(pagina, 'O resultado e:  ' + numeral + '\n' + kPergunta);
      }
      await pagina.keyboard.type('n');
      await espera(pagina, kPausa);
      const {linhas} = await tela(pagina);
      const quantas = (f) => linhas.filter(f).length;
      assert.equal(quantas((l) => l.startsWith(texto.primeiro)), 3,
                   linhas.join('\n'));
      assert.equal(quantas((l) => l.trimEnd() === kOpcao.trimEnd()), 1,
                   linhas.join('\n'));
      assert.ok(linhas.includes(kOpcao + '2 X I'), linhas.join('\n'));
      assert.ok(!(await saida(pagina)).includes('Opcao Invalida'));
      await pagina.semProblemas();
    });
  }
});

test('a 200 K line pasted at the question goes whole to the next prompt',
     async () => {
       const pagina = await abre();
       await chegaAPergunta(pagina);
       await cola(pagina, '1' + ' '.repeat(200000) + 'X V');
       await pagina.keyboard.type('s');
       await espera(pagina, kOpcao);
       await pagina.keyboard.press('Enter');
       await espera(pagina, 'O resultado e:  XV\n' + kPergunta, 2 * kPrazoMs);
       await pagina.semProblemas();
     });

// The page goes on while a long paste is taken in: Ctrl-C ends it long
// before the last line would have been read. The key is pressed from a
// timer of the page's own, once 5000 bytes are out, so it comes at the
// first turn the program leaves the page, however loaded the machine:
// the key must come in well before the paste is over, and what the
// program writes after it must be far less than the rest of the paste
// would have made it write.
test('Ctrl-C ends the program in the middle of a long paste', async (t) => {
  const linhas = 50000;
  const pagina = await abre(() => {
    window.addEventListener('keydown', (e) => {
      if (e.ctrlKey && e.key === 'c') window.escritosNaTecla = window.romanos.atual.escritos;
    }, true);
    const vigia = setInterval(() => {
      if (!(window.romanos?.atual?.saida?.length > 5000)) return;
      clearInterval(vigia);
      document.querySelector('.xterm-helper-textarea').dispatchEvent(new KeyboardEvent(
          'keydown',
          {key: 'c', code: 'KeyC', keyCode: 67, ctrlKey: true, bubbles: true, cancelable: true}));
    }, 0);
  });
  await espera(pagina, kOpcao);
  await cola(pagina, 'x\n'.repeat(linhas));
  await pagina.waitForFunction(
      () => window.romanos.atual.fim !== null, null, {timeout: prazo()});
  assert.equal(await pagina.evaluate(() => window.romanos.atual.fim),
               'interrompido');
  const {escritos, naTecla} = await pagina.evaluate(() => ({
    escritos: window.romanos.atual.escritos,
    naTecla: window.escritosNaTecla,
  }));
  // One refused line's output: from one refusal to the next.
  const texto = await saida(pagina);
  const ultima = texto.lastIndexOf('Opcao Invalida');
  const porLinha = ultima - texto.lastIndexOf('Opcao Invalida', ultima - 1);
  await pagina.semProblemas();
  assert.ok(porLinha > 0 && naTecla !== undefined, `${porLinha} bytes a line, ${naTecla} at the key`);
  const todas = linhas * porLinha;
  t.diagnostic(`${naTecla} bytes before the key, ${escritos - naTecla} after, of ${todas}`);
  assert.ok(naTecla < todas / 2,
            `the page let the key in only after ${naTecla} bytes, of ${todas}`);
  assert.ok(escritos - naTecla < todas / 2,
            `${escritos - naTecla} bytes after the key, of ${todas} for the whole paste`);
});

test('Ctrl-\\ ends the program as Ctrl-C does', async () => {
  const pagina = await abre();
  await espera(pagina, kOpcao);
  await pagina.keyboard.type('1 X');
  await envia(pagina, '\x1c');
  await pagina.waitForFunction(
      () => window.romanos.atual.fim !== null, null, {timeout: prazo()});
  assert.equal(await pagina.evaluate(() => window.romanos.atual.fim),
               'interrompido');
  await pagina.semProblemas();
});

// With the cursor inside a line that takes several rows, the signal key's
// ^C goes at the line's end and the page's own words below it; the line
// stays as the program drew it.
test('Ctrl-C inside a wrapped line ends at the end of the whole line', async () => {
  const pagina = await abre();
  await espera(pagina, kOpcao);
  const linha = '1 ' + 'I'.repeat(300);
  await pagina.keyboard.type(linha);
  await pagina.keyboard.press('Home');
  // The cursor back at the line's start: the program has taken every key.
  await pagina.waitForFunction((prompt) => {
    const b = window.romanos.terminal.buffer.active;
    return b.cursorX === prompt.length &&
        b.getLine(b.baseY + b.cursorY).translateToString().startsWith(prompt);
  }, kOpcao, {timeout: prazo()});
  await pagina.keyboard.press('Control+c');
  await pagina.waitForFunction(
      () => window.romanos.atual.fim !== null, null, {timeout: prazo()});
  const {linhas} = await tela(pagina);
  const primeira = linhas.findLastIndex((l) => l.startsWith(kOpcao));
  const sinal = linhas.findIndex((l, i) => i >= primeira && l.endsWith('^C'));
  assert.ok(sinal > primeira, linhas.join('\n'));
  assert.equal(linhas.slice(primeira, sinal + 1).join(''),
               kOpcao + linha + '^C', linhas.join('\n'));
  await pagina.semProblemas();
});

// xterm passes on whatever a paste holds inside the markers it puts around
// it; none of it may end the paste, keep it open, or answer the question.
describe('a paste holding markers or Esc', () => {
  const casos = {
    'an end marker, then an answer': '1 X I\n' + kFim + 'n',
    'a start marker': kInicio + '1 X I\nn',
    'an end marker cut short at its end': '1 X I\n\x1b[201',
    'a lone Esc at its end': '1 X I\n\x1b',
    'a marker made of two': '1 X I\n\x1b[20' + kFim + '1~n',
  };
  for (const [nome, texto] of Object.entries(casos)) {
    test(nome + ': the line is computed, and only a typed key answers',
         async () => {
           const pagina = await abre();
           await espera(pagina, kOpcao);
           await cola(pagina, texto);
           await espera(pagina, 'O resultado e:  XI\n' + kPergunta);
           await new Promise((r) => setTimeout(r, 300));
           assert.equal(await pagina.evaluate(() => window.romanos.atual.fim),
                        null);
           assert.ok(!(await saida(pagina)).includes(' Fim '));
           await pagina.keyboard.type('n');
           await espera(pagina, kPausa);
           await pagina.semProblemas();
         });
  }
});

// The program counts each character's columns and moves the cursor by
// them; the screen must draw each as wide, or a person reads one numeral
// and the program computes another. Emoji and kana come as an emoji panel
// or an input method gives them: text with no key.
const kFamilia = '\u{1F468}\u200D\u{1F469}\u200D\u{1F467}\u200D\u{1F466}';

describe('the screen shows the line the program holds', () => {
  const tecla = (nome) => async (p) => p.keyboard.press(nome);
  const digitado = (texto) => async (p) => p.keyboard.type(texto);
  const semTecla = (texto, substitui = 0) => async (p) => noPagina(
      p, `semTecla('insertText', ${JSON.stringify(texto)}, ${substitui})`);
  const substitui = (texto, quantos) => async (p) => noPagina(
      p, `semTecla('insertReplacementText', ${JSON.stringify(texto)}, ${quantos})`);
  const casos = [
    {
      nome: 'an emoji erased by Backspace',
      passos: [digitado('1 XV'), semTecla('\u{1F600}'), tecla('Backspace'),
               digitado(' I')],
      linha: '1 XV I',
      resultado: 'XVI',
    },
    {
      nome: 'kana erased by Backspace',
      passos: [digitado('1 XV'), semTecla('\u30AB\u30CA'), tecla('Backspace'),
               tecla('Backspace'), digitado(' I')],
      linha: '1 XV I',
      resultado: 'XVI',
    },
    {
      nome: 'Left over an emoji, then Backspace',
      passos: [digitado('1 X'), semTecla('\u{1F600}'), digitado(' V'),
               tecla('ArrowLeft'), tecla('ArrowLeft'), tecla('Backspace'),
               tecla('End'), digitado('I')],
      linha: '1 X VI',
      resultado: 'XVI',
    },
    {
      nome: 'Ctrl-U after an emoji keeps the prompt',
      passos: [digitado('1 XV'), semTecla('\u{1F600}'), tecla('Control+u'),
               digitado('2 X V')],
      linha: '2 X V',
      resultado: 'V',
    },
    {
      // Drawn one column wide by xterm's own tables.
      nome: 'a check mark erased by Backspace',
      passos: [digitado('1 XV'), semTecla('\u2705'), tecla('Backspace'),
               digitado(' I')],
      linha: '1 XV I',
      resultado: 'XVI',
    },
    {
      nome: 'a family of emoji joined by ZWJ, erased by one Backspace',
      passos: [digitado('1 XV'), semTecla(kFamilia), tecla('Backspace'),
               digitado(' I')],
      linha: '1 XV I',
      resultado: 'XVI',
    },
    {
      nome: 'a letter and its mark, passed over and erased as one',
      passos: [digitado('1 X'), semTecla('e\u0301'), digitado(' V'),
               tecla('ArrowLeft'), tecla('ArrowLeft'), tecla('Backspace'),
               tecla('End'), digitado('I')],
      linha: '1 X VI',
      resultado: 'XVI',
    },
    {
      // Joined to a narrow letter, the emoji still takes its two columns,
      // as terminals draw it.
      nome: 'an emoji joined to a letter, then erased with it',
      passos: [digitado('1 XV'), semTecla('e\u200D\u{1F600}'),
               tecla('Backspace'), digitado(' I')],
      linha: '1 XV I',
      resultado: 'XVI',
    },
    {
      // The mark taken away alone: the letter it sat on goes with it in
      // the program, and comes back.
      nome: 'a mark taken away with no key',
      passos: [semTecla('1 X Ve\u0301'), substitui('', 1), tecla('Backspace'),
               digitado('I')],
      linha: '1 X VI',
      resultado: 'XVI',
    },
    {
      // Each of its four emoji in two columns of its own, as terminals draw
      // them, and still one step of the cursor.
      nome: 'a family of emoji in eight columns, the cursor past it',
      passos: [semTecla(kFamilia), digitado(' X'), tecla('Home'),
               tecla('ArrowRight'), digitado('I')],
      linha: kFamilia + 'I X',
      coluna: kOpcao.length + 9,
      // Then a line that computes.
      refeita: [tecla('Control+u'), digitado('1 X V')],
      linhaFinal: '1 X V',
      resultado: 'XV',
    },
    {
      nome: 'text with no key replacing a family of emoji',
      passos: [semTecla('1 X' + kFamilia), substitui('V', kFamilia.length),
               digitado(' I')],
      linha: '1 XV I',
      resultado: 'XVI',
    },
    {
      // Deletions counted in UTF-16 units would take the X too.
      nome: 'text with no key replacing an emoji',
      passos: [semTecla('1 X\u{1F600}'), substitui('V', 2), digitado(' I')],
      linha: '1 XV I',
      resultado: 'XVI',
    },
  ];
  // coluna: where the cursor is, if not at the end of an ASCII line;
  // refeita: keys that then make the line linhaFinal.
  for (const {nome, passos, linha, resultado, coluna: naColuna, refeita = [],
              linhaFinal = linha} of casos) {
    test(nome, async () => {
      const pagina = await abre();
      await espera(pagina, kOpcao);
      for (const passo of passos) {
        await passo(pagina);
        await new Promise((r) => setTimeout(r, 20));
      }
      const antes = await tela(pagina);
      const [coluna, linhaDoCursor] = antes.cursor;
      // Spaces the editor wrote over what it erased are no text.
      assert.equal(antes.linhas[linhaDoCursor].trimEnd(), kOpcao + linha);
      assert.equal(coluna, naColuna ?? (kOpcao + linha).length);
      for (const passo of refeita) await passo(pagina);
      await pagina.keyboard.press('Enter');
      await espera(pagina, kPergunta);
      assert.ok((await saida(pagina))
                    .includes('O resultado e:  ' + resultado + '\n' + kPergunta));
      assert.ok((await tela(pagina))
                    .linhas.map((l) => l.trimEnd())
                    .includes(kOpcao + linhaFinal));
      await pagina.semProblemas();
    });
  }
});

// Run in the page before its script: types teclas once the page's script
// has made the terminal and its session, the program not yet ready.
function digitaAntesDoPrograma(teclas) {
  let estado;
  Object.defineProperty(window, 'romanos', {
    configurable: true,
    get: () => estado,
    set: (valor) => {
      estado = valor;
      queueMicrotask(() => valor.terminal.input(teclas));
    },
  });
}

// What is typed before the program is ready waits for it; what is typed
// just after must not jump ahead of it.
test('keys typed as the program gets ready keep their order', async () => {
  const pagina = await abre(() => {
    let estado;
    Object.defineProperty(window, 'romanos', {
      configurable: true,
      get: () => estado,
      set: (valor) => {
        estado = valor;
        const t = valor.terminal;
        // Once the page's script has run: the session is there, the program
        // not yet ready.
        queueMicrotask(() => t.input('1 X'));
        const escreve = t.write.bind(t);
        let primeira = true;
        t.write = (...args) => {
          if (primeira) {
            primeira = false;
            // Right after the program's first output, before the held keys
            // are given.
            queueMicrotask(() => t.input(' V\r'));
          }
          return escreve(...args);
        };
      },
    });
  });
  await espera(pagina, 'O resultado e:  XV\n' + kPergunta);
  assert.ok(!(await saida(pagina)).includes('Opcao Invalida'));
  await pagina.semProblemas();
});

// The keys held until the program is ready are handed over once: every key
// typed after them goes to the program as it comes.
test('keys typed after the held ones reach the program', async () => {
  const pagina = await abre(digitaAntesDoPrograma, '1 X V\r');
  await espera(pagina, 'O resultado e:  XV\n' + kPergunta);
  await pagina.keyboard.type('n');
  await espera(pagina, kPausa);
  await pagina.semProblemas();
});

// Ctrl-C typed while the page's first program is still loading, before any
// program has said its signal keys: it ends the session as it starts, with
// nothing written, and what was typed before it is dropped.
test('Ctrl-C typed before the program is ready ends it before it writes', async () => {
  const pagina = await abre(digitaAntesDoPrograma, '1 X\x03');
  await pagina.waitForFunction(
      () => window.romanos.atual.fim !== null, null, {timeout: prazo()});
  assert.equal(await pagina.evaluate(() => window.romanos.atual.fim),
               'interrompido');
  assert.equal(await saida(pagina), '');
  await pagina.semProblemas();
});

// A phone turned from landscape to portrait and back, with a line longer
// than a row: the prompt and the line are drawn whole again at once at the
// new width, with no key pressed, once, below the rows above them.
test('a width change redraws the line being edited at once', async () => {
  const pagina = await abre();
  await espera(pagina, kOpcao);
  const linha = '1 ' + 'X'.repeat(49) + ' ' + 'I'.repeat(49);
  await pagina.keyboard.type(linha);
  const esperado = kOpcao + linha;
  const mostraALinha = async (largura) => {
    const antes = await pagina.evaluate(() => window.romanos.terminal.cols);
    await pagina.setViewportSize({width: largura, height: 700});
    await pagina.waitForFunction(
        (c) => window.romanos.terminal.cols !== c, antes);
    const colunas = await pagina.evaluate(() => window.romanos.terminal.cols);
    let vista;
    const limite = Date.now() + prazo();
    for (;;) {
      vista = await tela(pagina);
      const {linhas, cursor} = vista;
      const primeira = linhas.findLastIndex((l) => l.startsWith(kOpcao));
      const rows = linhas.slice(primeira);
      const certo = rows.join('') === esperado &&
          rows.slice(0, -1).every((l) => l.length === colunas) &&
          cursor[1] === linhas.length - 1 &&
          linhas.filter((l) => l.startsWith(kOpcao)).length === 1 &&
          linhas[primeira - 1] === '4 - Divisao';
      if (certo) return;
      if (Date.now() > limite) break;
      await new Promise((r) => setTimeout(r, 50));
    }
    assert.fail(`at ${colunas} columns:\n${vista.linhas.join('\n')}\n` +
                `cursor ${vista.cursor}`);
  };
  await mostraALinha(412);
  await mostraALinha(900);
  await pagina.keyboard.press('Control+u');
  await pagina.keyboard.type('1 X V');
  await pagina.keyboard.press('Enter');
  await espera(pagina, 'O resultado e:  XV\n' + kPergunta);
  await pagina.semProblemas();
});

// 10,000 characters take many more rows than the page's terminal has: the
// screen is a window onto them, Home shows the first (the prompt's among
// them), and a letter typed there shows at the cursor, every row of the
// screen the line's as it should be.
test('a line taller than the screen is seen through a window', async () => {
  const pagina = await abre();
  await espera(pagina, kOpcao);
  await pagina.keyboard.type('1');
  await pagina.keyboard.press('Enter');
  await espera(pagina, texto.primeiro);
  let linha = 'I'.repeat(10000);
  await cola(pagina, linha);
  const mostra = async (cursor, oQue) => {
    const tudo = texto.primeiro + linha;
    let vista;
    const limite = Date.now() + prazo();
    for (;;) {
      vista = await pagina.evaluate(comAjudantes(`(async () => {
        const linhas = await tela();
        const b = t.buffer.active;
        return {linhas, x: b.cursorX, y: b.cursorY, topo: b.baseY,
                colunas: t.cols, altura: t.rows};
      })()`));
      const {linhas, x, y, topo, colunas, altura} = vista;
      const celula = texto.primeiro.length + cursor;
      const naLinha = Math.floor(celula / colunas);
      let certo = altura * colunas < tudo.length &&
          x === celula % colunas && naLinha >= y;
      for (let l = 0; certo && l < altura; ++l) {
        const inicio = (naLinha - y + l) * colunas;
        certo = (linhas[topo + l] || '').trimEnd() ===
            tudo.slice(inicio, inicio + colunas).trimEnd();
      }
      if (certo) return vista;
      if (Date.now() > limite) break;
      await new Promise((r) => setTimeout(r, 50));
    }
    assert.fail(`the screen never showed ${oQue}:\n` +
                vista.linhas.slice(vista.topo).join('\n') +
                `\ncursor ${vista.x}, ${vista.y}`);
  };
  await mostra(linha.length, 'the paste\'s last rows');
  await pagina.keyboard.press('Home');
  const noInicio = await mostra(0, 'the line\'s first rows');
  assert.ok(noInicio.linhas[noInicio.topo].startsWith(
                texto.primeiro.slice(0, noInicio.colunas).trimEnd()),
            noInicio.linhas[noInicio.topo]);
  await pagina.keyboard.type('V');
  linha = 'V' + linha;
  await mostra(1, 'the V at the cursor');
  await pagina.keyboard.press('End');
  await mostra(linha.length, 'the line\'s last rows');
  await pagina.keyboard.press('Backspace');
  linha = linha.slice(0, -1);
  await mostra(linha.length, 'the last I erased');
  await pagina.keyboard.press('Enter');
  // V and 9,999 I: more letters than a numeral has.
  await espera(pagina, texto.longo + texto.menu);
  await pagina.semProblemas();
});
