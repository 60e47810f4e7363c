// The page's build of the calculator run in node, with the page's own
// terminal code but no browser: fast checks of the transcripts and of the
// line discipline and key mode behind the page's keyboard.
import assert from 'node:assert/strict';
import {describe, test} from 'node:test';

import {ate, iniciaPrograma, sessoes} from './comum.mjs';

const kOpcao = 'Opcao: ';
const kPergunta = 'Deseja continuar: s ou n (S ou N)?: ';
const kPausa = 'Pressione qualquer tecla para continuar. . . ';
// What the screen ends with after Ctrl-C: the key, and paste marking off.
const kInterrompido = '^C\r\n\x1b[?2004l';

describe('every transcript over a pipe', () => {
  for (const sessao of sessoes()) {
    test(sessao.nome, async () => {
      const programa = iniciaPrograma({entrada: sessao.entrada});
      assert.deepEqual(await programa.fim, {status: 0});
      assert.equal(
          programa.saida().toString('latin1'), sessao.saida.toString('latin1'));
    });
  }
});

// Types texto once the program's output ends with espera, which must be new
// since the last call.
function teclado() {
  const programa = iniciaPrograma();
  let visto = 0;
  programa.quando = async (espera, texto) => {
    await ate(() => {
      const saida = programa.saida().toString('latin1');
      return saida.length > visto && saida.endsWith(espera);
    });
    visto = programa.saida().length;
    programa.console.digita(texto);
  };
  programa.texto = () => programa.saida().toString('latin1');
  return programa;
}

describe('at the keyboard', () => {
  test('the prompt echoes, the question does not', async () => {
    const p = teclado();
    await p.quando(kOpcao, '1 X V\r');
    await p.quando(kPergunta, 's');
    await p.quando(kOpcao, '\x04');
    await p.fim;
    assert.match(p.tela(), /Opcao: 1 X V\r\nDigite o primeiro/);
    assert.ok(
        p.tela().includes(kPergunta + '\r\n\r\n\r\n\r\nDigite a operacao'),
        p.tela());
  });

  test('a line typed ahead never answers the question', async () => {
    const p = teclado();
    await p.quando(kOpcao, '1 I I\r2 X I\r');
    await p.quando(kPergunta, 's');
    await p.quando(kPergunta, 'n');
    await p.quando(kPausa, 'x');
    assert.deepEqual(await p.fim, {status: 0});
    assert.ok(p.texto().includes('O resultado e:  II\n'));
    assert.ok(p.texto().includes('O resultado e:  IX\n'));
    assert.ok(!p.texto().includes('Opcao Invalida'), p.texto());
  });

  test('keys typed with the answer go to the next prompt, edited', async () => {
    const p = teclado();
    await p.quando(kOpcao, '1 I I\r');
    // One burst at the question: s answers it, the rest is the next line.
    // The line end comes after it: a burst that holds one is a paste, and
    // a paste never answers.
    await p.quando(kPergunta, 's1 XX\x7f V');
    await p.quando(kOpcao, '\r');
    await p.quando(kPergunta, 'n');
    await p.quando(kPausa, 'x');
    await p.fim;
    assert.ok(p.texto().includes('O resultado e:  XV\n'), p.texto());
    assert.ok(p.tela().includes('1 XX\b \b V\r\n'), p.tela());
  });

  test('backspace erases a whole UTF-8 character', async () => {
    const p = teclado();
    // Fourteen letters once the a with tilde (two bytes) is erased; one of
    // its bytes left behind would make fifteen and a refusal.
    await p.quando(kOpcao, '1 MMMDCCCLXXXVI\u00e3\x7fI I\r');
    await p.quando(kPergunta, 'n');
    await p.quando(kPausa, 'x');
    await p.fim;
    assert.ok(
        p.texto().includes('O resultado e:  MMMDCCCLXXXVIII\n'), p.texto());
    assert.ok(p.tela().includes('MMMDCCCLXXXVI\u00e3\b \bI I'), p.tela());
  });

  test('an arrow at the question is one key', async () => {
    const p = teclado();
    await p.quando(kOpcao, '1 I I\r');
    await p.quando(kPergunta, '\x1b[A');
    await p.quando(kPergunta, 'n');
    await p.quando(kPausa, 'x');
    await p.fim;
    assert.equal(p.texto().split('Opcao Invalida\n').length, 2, p.texto());
    assert.ok(
        p.texto().endsWith(kPergunta + '\n Fim \n' + kPausa + '\n'), p.texto());
  });

  test('Ctrl-D on an empty line ends the input', async () => {
    const p = teclado();
    await p.quando(kOpcao, '1 X\r');
    await p.quando('(em maiusculo): ', '\x04');
    assert.deepEqual(await p.fim, {status: 0});
    assert.ok(
        p.texto().endsWith(
            'Digite o segundo numero romano (em maiusculo): \n Fim \n'),
        p.texto());
  });

  test('Ctrl-C ends the program at once', async () => {
    const p = teclado();
    await p.quando(kOpcao, '1 X V\r');
    await p.quando(kPergunta, '\x03');
    assert.equal(await p.fim, 'interrompido');
    assert.ok(p.tela().endsWith(kPergunta + kInterrompido), p.tela());
    assert.ok(!p.texto().includes('Fim'), p.texto());
  });

  // Long enough for the program to have gone on, had it been left running:
  // ESC waits this program's 200 ms for the rest of a key.
  const depoisDoFim = () => new Promise((r) => setTimeout(r, 400));

  test('after Ctrl-C the program writes nothing more', async () => {
    // While the question waits for the rest of a key begun with ESC.
    const p = teclado();
    await p.quando(kOpcao, '1 X V\r');
    await p.quando(kPergunta, '\x1b');
    await new Promise((r) => setTimeout(r, 10));
    p.console.digita('\x03');
    assert.equal(await p.fim, 'interrompido');
    await depoisDoFim();
    assert.ok(p.texto().endsWith(kPergunta), p.texto());
    assert.ok(p.tela().endsWith(kPergunta + kInterrompido), p.tela());

    // Before the program has even started.
    const cedo = teclado();
    cedo.console.digita('\x03');
    assert.equal(await cedo.fim, 'interrompido');
    await depoisDoFim();
    assert.equal(cedo.texto(), '');
    // Paste marking was never turned on, so there is none to turn off.
    assert.equal(cedo.tela(), '^C\r\n');
  });

  test('kept keys: Ctrl-W takes a word; Ctrl-D ends the input', async () => {
    const p = teclado();
    await p.quando(kOpcao, '1 X V\r');
    // The first Ctrl-W takes IV and stops at +, the second takes + and XV:
    // what a Linux terminal leaves is 1 I I.
    await p.quando(kPergunta, 's1 XV+IV\x17\x17I I');
    await p.quando(kOpcao, '\r');
    // Ctrl-D with the answer: the end of input at the next prompt.
    await p.quando(kPergunta, 's\x04');
    assert.deepEqual(await p.fim, {status: 0});
    const texto = p.texto();
    const resultados =
        [...texto.matchAll(/O resultado e: {2}(\w+)/g)].map((m) => m[1]);
    assert.deepEqual(resultados, ['XV', 'II'], texto);
    assert.ok(texto.endsWith(kOpcao + '\n Fim \n'), texto);
    assert.ok(!texto.includes('Opcao Invalida'), texto);
    const eco = '1 XV+IV' +
        '\b \b'.repeat(5) + 'I I\r\n';
    assert.ok(p.tela().includes(eco), p.tela());
  });
});
