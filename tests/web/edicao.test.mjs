// The line editor and pastes in the page, through xterm.js in Debian's
// chromium, headless: pasted text never answers the question however it is
// cut, a line of any length, and the signal keys.
import assert from 'node:assert/strict';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';
import {pathToFileURL} from 'node:url';
import {chromium} from 'playwright-core';

import {pastaDoSite} from './comum.mjs';

const kOpcao = 'Opcao: ';
const kPergunta = 'Deseja continuar: s ou n (S ou N)?: ';
const kPausa = 'Pressione qualquer tecla para continuar. . . ';
const kInicio = '\x1b[200~';
const kFim = '\x1b[201~';

let navegador;

before(async () => {
  navegador = await chromium.launch(
      {executablePath: process.env.ROMANOS_CHROMIUM || '/usr/bin/chromium'});
});

after(async () => {
  await navegador?.close();
});

async function abre() {
  const pagina = await navegador.newPage({viewport: {width: 900, height: 700}});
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
// wait.
async function espera(pagina, texto, timeout = 20000) {
  await pagina.waitForFunction(([t, d]) => {
    const s = window.romanos.atual.saida;
    if (s.length <= d || s.length < t.length) return false;
    for (let i = 0; i < t.length; ++i) {
      if (s[s.length - t.length + i] !== t.charCodeAt(i)) return false;
    }
    return true;
  }, [texto, pagina.visto], {timeout});
  pagina.visto = await pagina.evaluate(() => window.romanos.atual.saida.length);
}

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

describe('pasted at the question', () => {
  const casos = {
    'through xterm': async (p) => cola(p, '1 I I\n2 X I\n'),
    'line by line': async (p) => {
      await envia(p, kInicio + '1 I I\r');
      await new Promise((r) => setTimeout(r, 20));
      await envia(p, '2 X I\r' + kFim);
    },
    'cut in mid-line': async (p) => {
      for (const pedaco of [kInicio + '1 I', ' I\r2 X', ' I\r' + kFim]) {
        await envia(p, pedaco);
        await new Promise((r) => setTimeout(r, 30));
      }
    },
    'cut in a UTF-8 character': async (p) => {
      await envia(p, kInicio + '1 I I\r2 X \u00e7');
      await envia(p, '\x7fI\r' + kFim);
    },
    'cut in a marker': async (p) => {
      for (const pedaco of ['\x1b[20', '0~1 I I\r2 X I\r\x1b', '[201~']) {
        await envia(p, pedaco);
        await new Promise((r) => setTimeout(r, 30));
      }
    },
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

test('a 200 K line pasted at the question goes whole to the next prompt',
     async () => {
       const pagina = await abre();
       await chegaAPergunta(pagina);
       await cola(pagina, '1' + ' '.repeat(200000) + 'X V');
       await pagina.keyboard.type('s');
       await espera(pagina, kOpcao);
       await pagina.keyboard.press('Enter');
       await espera(pagina, 'O resultado e:  XV\n' + kPergunta, 60000);
       await pagina.semProblemas();
     });

// The page goes on while a long paste is taken in: Ctrl-C ends it long
// before the last line would have been read.
test('Ctrl-C ends the program in the middle of a long paste', async () => {
  const pagina = await abre();
  await espera(pagina, kOpcao);
  const linhas = 50000;
  await cola(pagina, 'x\n'.repeat(linhas));
  await pagina.waitForFunction(
      () => window.romanos.atual.saida.length > 5000, null, {timeout: 20000});
  await pagina.keyboard.press('Control+c');
  await pagina.waitForFunction(
      () => window.romanos.atual.fim !== null, null, {timeout: 5000});
  assert.equal(await pagina.evaluate(() => window.romanos.atual.fim),
               'interrompido');
  // Fewer bytes than the refusals of every line would have taken.
  const {escritos, menu} = await pagina.evaluate(() => ({
    escritos: window.romanos.atual.escritos,
    menu: String.fromCharCode(...window.romanos.atual.saida.slice(0, 400))
              .split('\n').slice(1).join('\n').split('Opcao: ')[0] + 'Opcao: ',
  }));
  const todas = linhas * ('Opcao Invalida\n'.length + menu.length);
  assert.ok(escritos < todas, `${escritos} of ${todas}`);
  await pagina.semProblemas();
});

test('Ctrl-\\ ends the program as Ctrl-C does', async () => {
  const pagina = await abre();
  await espera(pagina, kOpcao);
  await pagina.keyboard.type('1 X');
  await envia(pagina, '\x1c');
  await pagina.waitForFunction(
      () => window.romanos.atual.fim !== null, null, {timeout: 5000});
  assert.equal(await pagina.evaluate(() => window.romanos.atual.fim),
               'interrompido');
  await pagina.semProblemas();
});
