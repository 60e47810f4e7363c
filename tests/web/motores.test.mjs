// One table of browser tests, run in chromium, firefox and WebKit (the
// engines ROMANOS_MOTORES names; all three by default): the transcripts byte
// for byte, the terminal at the keyboard, and every way text reaches the
// page, in both screen-reader modes, each reaching the program exactly once
// and in order. The site is served from 127.0.0.1.
import assert from 'node:assert/strict';
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import {after, before, describe, test} from 'node:test';

import {
  comPrazo,
  kEncerrado,
  pastaDoBuild,
  pastaDoSite,
  prazo,
  prazoDito,
  retencao,
  serveOSite,
  sessoes,
  texto,
} from './comum.mjs';
import {abreMotor, motoresPedidos} from './motores.mjs';
import {comAjudantes} from './no_navegador.mjs';

const kOpcao = texto.opcao;
const kPrimeiro = texto.primeiro;
const kSegundo = texto.segundo;
const kPergunta = texto.pergunta;
const kPausa = texto.pausa;
const kBanner = texto.banner.trimEnd();

let servidor;
let base;
before(async () => {
  servidor = await serveOSite();
  base = `http://127.0.0.1:${servidor.address().port}/`;
});
after(() => servidor?.close());

// Waits until the current session's output ends with texto, new since the
// last wait on that page.
async function espera(pagina, texto) {
  const limite = Date.now() + prazo();
  for (;;) {
    const s = await pagina.avalia(comAjudantes('saida()'));
    if (s.length > (pagina.visto || 0) && s.endsWith(texto)) {
      pagina.visto = s.length;
      return s;
    }
    if (Date.now() > limite) {
      throw new Error(
          `timed out waiting for ${JSON.stringify(texto)} (${prazoDito()}); ` +
          `output so far:\n${s}`);
    }
    await new Promise((r) => setTimeout(r, 20));
  }
}

async function ateOFim(pagina) {
  const limite = Date.now() + prazo();
  for (;;) {
    const fim = await pagina.avalia('window.romanos.atual.fim');
    if (fim !== null) return fim;
    if (Date.now() > limite) {
      throw new Error(`timed out waiting for the end: ${prazoDito()}`);
    }
    await new Promise((r) => setTimeout(r, 20));
  }
}

const saida = (pagina) => pagina.avalia(comAjudantes('saida()'));
const tela = (pagina) => pagina.avalia(comAjudantes('tela()'));
const noPagina = (pagina, expressao) => pagina.avalia(comAjudantes(expressao));

async function pronta(pagina) {
  for (const limite = Date.now() + prazo(); Date.now() < limite;) {
    if (await pagina.avalia('!!(window.romanos && window.romanos.terminal)'))
      return;
    await new Promise((r) => setTimeout(r, 20));
  }
  throw new Error(`the page never started: ${prazoDito()}`);
}

// Every way text reaches the page, each giving the line at the first prompt
// (or the key at the question) as the program must get it.
const kCaminhos = [
  {
    nome: 'keys',
    faz: (p) => p.digita('1 XIV VI'),
    linha: '1 XIV VI',
    resultado: 'XX',
  },
  {
    nome: 'insertText with no key event (dictation)',
    faz: (p) => noPagina(p, `semTecla('insertText', '1 X V')`),
    linha: '1 X V',
    resultado: 'XV',
  },
  {
    nome: 'insertReplacementText (an autocorrect)',
    faz: (p) => noPagina(p, `(async () => {
      await semTecla('insertText', '1 X VI');
      await semTecla('insertReplacementText', 'IV', 2);
    })()`),
    linha: '1 X IV',
    resultado: 'XIV',
  },
  {
    nome: 'on-screen keyboard: keyCode 229, beforeinput, input',
    faz: (p) => noPagina(p, `teclado(letras('2 L X'))`),
    linha: '2 L X',
    resultado: 'XL',
  },
  {
    nome: 'deleteContentBackward as Backspace, also with nothing left in the textarea',
    faz: (p) => noPagina(p, `(async () => {
      await colaDoMenu('3 X VX');
      await teclado([['deleteContentBackward', null]]);
      await teclado(letras('I'));
      await teclado([['deleteContentBackward', null], ['deleteContentBackward', null]]);
      await teclado(letras('II'));
    })()`),
    linha: '3 X II',
    resultado: 'XX',
  },
  {
    nome: 'composition that prediction rewrites while it lasts',
    faz: (p) => noPagina(p, `(async () => {
      await teclado(letras('1 '));
      await compoe(['x', 'xi', 'XII']);
      await teclado(letras(' '));
      await compoe(['I', 'II', 'III', 'IV']);
    })()`),
    linha: '1 XII IV',
    resultado: 'XVI',
  },
  {
    nome: 'composition that takes up a word already given and rewrites it',
    faz: (p) => noPagina(p, `(async () => {
      await teclado(letras('1 X XVI'));
      await compoe(['XIV'], 3);
    })()`),
    linha: '1 X XIV',
    resultado: 'XXIV',
  },
  {
    nome: 'one composition ending as the next begins, the second rewritten',
    faz: (p) => noPagina(p, `(async () => {
      await teclado(letras('1 V '));
      await compoe(['X'], 0, false);
      await compoe(['I', 'IV']);
    })()`),
    linha: '1 V XIV',
    resultado: 'XIX',
  },
  {
    nome: 'paste from the keyboard: Ctrl-V of what Ctrl-C copied',
    faz: async (p) => {
      await p.avalia(`(() => {
        const copia = document.createElement('textarea');
        copia.id = 'copia';
        copia.value = '4 X V';
        document.body.append(copia);
        copia.focus();
        copia.select();
      })()`);
      await p.tecla('Control+c');
      await p.avalia(`(() => {
        document.getElementById('copia').remove();
        window.romanos.terminal.focus();
      })()`);
      await p.tecla('Control+v');
    },
    linha: '4 X V',
    resultado: 'II',
  },
  {
    nome: 'paste from the context menu',
    faz: (p) => noPagina(p, `colaDoMenu('4 X V')`),
    linha: '4 X V',
    resultado: 'II',
  },
];

for (const motor of motoresPedidos()) {
  describe(motor, () => {
    let navegador;
    before(async () => {
      navegador = await abreMotor(motor);
    });
    after(async () => {
      await navegador?.fecha();
    });

    async function abre(caminho = '', tamanho) {
      const pagina = await navegador.abre(tamanho);
      await pagina.vai(base + caminho);
      await pronta(pagina);
      pagina.semProblemas = async () => {
        const problemas = pagina.problemas();
        await pagina.fecha();
        assert.deepEqual(problemas, []);
      };
      return pagina;
    }

    test('every transcript: same bytes as the Linux build over a pipe',
         async () => {
           const pagina = await navegador.abre();
           for (const sessao of sessoes()) {
             await pagina.vai(
                 base + '?entrada=' +
                 encodeURIComponent(sessao.entrada.toString('latin1')));
             await pronta(pagina);
             assert.equal(await ateOFim(pagina), 'terminou', sessao.nome);
             assert.equal(
                 await saida(pagina), sessao.saida.toString('latin1'),
                 sessao.nome);
           }
           const problemas = pagina.problemas();
           await pagina.fecha();
           assert.deepEqual(problemas, []);
         });

    test('a whole cycle at the keyboard: echo at the prompts, none at the question',
         async () => {
           const pagina = await abre();
           await espera(pagina, kOpcao);
           await pagina.digita('1\n');
           await espera(pagina, kPrimeiro);
           await pagina.digita('XIV\n');
           await espera(pagina, kSegundo);
           await pagina.digita('VI\n');
           await espera(pagina, kPergunta);
           await pagina.digita('s');
           await espera(pagina, kOpcao);
           await pagina.digita('2\nX\nX\n');
           await espera(pagina, kPergunta);
           await pagina.digita('n');
           await espera(pagina, kPausa);
           await pagina.digita('x');
           assert.equal(await ateOFim(pagina), 'terminou');
           const linhas = await tela(pagina);
           assert.equal(linhas[0], kBanner);
           assert.ok(linhas.includes('Opcao: 1'), linhas.join('\n'));
           assert.ok(linhas.includes(kPrimeiro + 'XIV'));
           assert.ok(linhas.includes(kSegundo + 'VI'));
           assert.ok(linhas.includes(' O resultado e:  XX'));
           assert.deepEqual(
               linhas.filter((l) => l.startsWith('Deseja')),
               [kPergunta, kPergunta]);
           assert.ok(linhas.includes(
               'Resultado ZERO. N\u00e3o existe nos romanos!'));
           assert.equal(linhas[linhas.length - 1], kEncerrado);
           await pagina.semProblemas();
         });

    test('type-ahead: lines typed ahead answer the prompts, never the question; a paste gives its cycles',
         async () => {
           const pagina = await abre();
           await espera(pagina, kOpcao);
           await pagina.avalia(
               `window.romanos.terminal.input('1 I I\\r2 X I\\r', true)`);
           await espera(pagina, kPergunta);
           await pagina.digita('s');
           await espera(pagina, kPergunta);
           await pagina.digita('s');
           await espera(pagina, kOpcao);
           await pagina.avalia(
               `window.romanos.terminal.paste('3 II III\\n4 X II\\n1 M M\\n')`);
           for (const tecla of ['s', 's', 'n']) {
             await espera(pagina, kPergunta);
             await pagina.digita(tecla);
           }
           const texto = await espera(pagina, kPausa);
           const resultados =
               [...texto.matchAll(/O resultado e: {2}(\w+)/g)].map((m) => m[1]);
           assert.deepEqual(resultados, ['II', 'IX', 'VI', 'V', 'MM']);
           assert.ok(!texto.includes('Opcao Invalida'), texto);
           await pagina.semProblemas();
         });

    test('a paste with CR LF line ends: each line once, at its prompt',
         async () => {
           const pagina = await abre();
           await espera(pagina, kOpcao);
           await noPagina(pagina, `colaDoMenu('1 I I\\r\\n2 X I\\r\\n')`);
           await espera(pagina, kPergunta);
           await pagina.digita('s');
           await espera(pagina, kPergunta);
           await pagina.digita('n');
           const texto = await espera(pagina, kPausa);
           const resultados =
               [...texto.matchAll(/O resultado e: {2}(\w+)/g)].map((m) => m[1]);
           assert.deepEqual(resultados, ['II', 'IX']);
           const linhas = await tela(pagina);
           assert.equal(
               linhas.filter((l) => l.startsWith(kPrimeiro)).length, 2,
               linhas.join('\n'));
           assert.ok(
               !linhas.some((l) => l.trimEnd() === kOpcao.trimEnd()),
               linhas.join('\n'));
           assert.ok(linhas.includes(kOpcao + '2 X I'), linhas.join('\n'));
           await pagina.semProblemas();
         });

    test('an Enter too many shows the prompt again; an answer bunched with the option goes on',
         async () => {
           const pagina = await abre();
           await espera(pagina, kOpcao);
           await pagina.digita('\n');
           await espera(pagina, kOpcao);
           const linhas = await tela(pagina);
           assert.deepEqual(
               linhas.slice(-2).map((l) => l.trimEnd()),
               [kOpcao.trimEnd(), kOpcao.trimEnd()], linhas.join('\n'));
           await pagina.digita('1 X V\n');
           await espera(pagina, kPergunta);
           // As a link that bunches keystrokes gives "s", "3" and Enter:
           // one piece of input.
           await pagina.avalia(
               `window.romanos.terminal.input('s3 X II\\r', true)`);
           const texto = await espera(pagina, kPergunta);
           assert.ok(texto.endsWith('O resultado e:  XX\n' + kPergunta), texto);
           assert.ok((await tela(pagina)).includes(kOpcao + '3 X II'));
           await pagina.digita('n');
           await espera(pagina, kPausa);
           await pagina.semProblemas();
         });

    test('Backspace edits the line; an arrow at the question is one key',
         async () => {
           const pagina = await abre();
           await espera(pagina, kOpcao);
           await pagina.digita('1 MMMDCCCLXXXVIX');
           await pagina.tecla('Backspace');
           await pagina.digita('I I\n');
           await espera(pagina, kPergunta);
           assert.ok(
               (await saida(pagina)).includes('O resultado e:  MMMDCCCLXXXVIII\n'));
           assert.ok((await tela(pagina)).includes('Opcao: 1 MMMDCCCLXXXVII I'));
           await pagina.tecla('ArrowUp');
           await espera(pagina, 'Opcao Invalida\n' + kPergunta);
           await pagina.digita('n');
           await espera(pagina, kPausa);
           assert.equal((await saida(pagina)).split('Opcao Invalida').length, 2);
           await pagina.semProblemas();
         });

    test('Ctrl-D ends the input, Ctrl-C the program; a key starts anew',
         async () => {
           const pagina = await abre();
           await espera(pagina, kOpcao);
           await pagina.tecla('Control+d');
           assert.equal(await ateOFim(pagina), 'terminou');
           assert.ok((await saida(pagina)).endsWith(kOpcao + '\n Fim \n'));
           await pagina.digita('x');
           pagina.visto = 0;
           await espera(pagina, kOpcao);
           assert.equal(await pagina.avalia('window.romanos.sessoes.length'), 2);
           await pagina.digita('1 X V\n');
           await espera(pagina, kPergunta);
           await pagina.tecla('Control+c');
           assert.equal(await ateOFim(pagina), 'interrompido');
           const linhas = await tela(pagina);
           assert.equal(linhas[linhas.length - 3], kPergunta + '^C');
           assert.equal(linhas[linhas.length - 1], kEncerrado);
           await pagina.digita('x');
           pagina.visto = 0;
           await espera(pagina, kOpcao);
           await pagina.semProblemas();
         });

    test('keys typed before the program is ready wait for its first read, unechoed',
         async () => {
           const pagina = await abre('?entrada=');
           assert.equal(await ateOFim(pagina), 'terminou');
           // The key that starts a new session and a line at once: the
           // program is still loading when the line comes.
           await pagina.avalia(`(() => {
             const t = window.romanos.terminal;
             t.input('x', true);
             t.input('1 X V\\r', true);
           })()`);
           pagina.visto = 0;
           await espera(pagina, kPergunta);
           const linhas = await tela(pagina);
           const inicio = linhas.lastIndexOf(kEncerrado);
           assert.deepEqual(
               linhas.slice(inicio + 1, inicio + 3), ['', kBanner],
               linhas.join('\n'));
           assert.ok(linhas.includes('Opcao: 1 X V'), linhas.join('\n'));
           assert.equal(linhas.filter((l) => l.includes('1 X V')).length, 1);
           assert.ok((await saida(pagina)).includes(' O resultado e:  XV\n'));
           await pagina.semProblemas();
         });

    // Where the focus is: 'terminal', or the id or tag of what has it.
    const foco = (pagina) => pagina.avalia(`(() => {
      const a = document.activeElement;
      if (a === window.romanos.terminal.textarea) return 'terminal';
      return a ? a.id || a.tagName : '';
    })()`);

    // What the log has said, once it says something that matches padrao.
    const anunciou = (pagina, padrao) => pagina.avalia(`(async () => {
      const log = document.getElementById('anuncios');
      for (const limite = Date.now() + ${prazo()};
           !${padrao}.test(log.textContent) && Date.now() < limite;)
        await new Promise((r) => setTimeout(r, 20));
      return [...log.children].map((e) => e.textContent).join('\\n');
    })()`);

    test('Tab and Shift+Tab leave the terminal and come back; the reader box keeps the focus, and Tab gives the keys back',
         async () => {
           const pagina = await abre();
           await espera(pagina, kOpcao);
           assert.match(
               await pagina.avalia(`document.getElementById('ajuda').textContent`),
               /Tab e Shift\+Tab saem do terminal/);
           assert.equal(await foco(pagina), 'terminal');
           await pagina.digita('1 X');
           await pagina.tecla('Shift+Tab');
           assert.equal(await foco(pagina), 'leitor');
           await pagina.tecla('Tab');
           assert.equal(await foco(pagina), 'terminal');
           await pagina.tecla('Shift+Tab');
           assert.equal(await foco(pagina), 'leitor');
           // Ticked from the keyboard, the box keeps the focus, as every
           // checkbox does; Tab, as the help line says, goes back to the
           // terminal, and what the program says from then on is heard.
           await pagina.tecla(' ');
           assert.equal(
               await pagina.avalia('window.romanos.terminal.options.screenReaderMode'),
               true);
           assert.equal(await foco(pagina), 'leitor');
           await pagina.tecla('Tab');
           assert.equal(await foco(pagina), 'terminal');
           await pagina.digita(' V\n');
           const texto = await espera(pagina, kPergunta);
           assert.ok(texto.includes(' O resultado e:  XV\n'), texto);
           const ouvido = await anunciou(pagina, '/Deseja continuar/');
           assert.match(ouvido, /O resultado e:\s+XV\s+Em decimal: 10 \+ 5 = 15\s+Deseja continuar/, ouvido);
           // No tab reached the line.
           const linhas = await tela(pagina);
           assert.ok(linhas.includes(kOpcao + '1 X V'), linhas.join('\n'));
           // A click on the box, the same: the focus stays on it.
           await pagina.clica('#leitor');
           assert.equal(
               await pagina.avalia('window.romanos.terminal.options.screenReaderMode'),
               false);
           assert.equal(await foco(pagina), 'leitor');
           await pagina.tecla('Tab');
           assert.equal(await foco(pagina), 'terminal');
           await pagina.digita('s');
           await espera(pagina, kOpcao);
           // Past the terminal the page ends, and the browser takes the
           // focus (or starts the page over); Shift+Tab comes back into the
           // page, to the terminal or, in firefox, to the box before it.
           await pagina.tecla('Tab');
           assert.notEqual(await foco(pagina), 'terminal');
           await pagina.tecla('Shift+Tab');
           const volta = await foco(pagina);
           assert.ok(['terminal', 'leitor'].includes(volta), volta);
           if (volta === 'leitor') await pagina.tecla('Tab');
           assert.equal(await foco(pagina), 'terminal');
           await pagina.semProblemas();
         });

    // What the clipboard holds, as Ctrl-V pastes it into a field of the
    // page: every driver lets a page paste what a key or a click copied.
    // The field stands over the page, so that the terminal keeps its size
    // (a terminal resized drops its selection).
    async function colado(pagina) {
      await pagina.avalia(`(() => {
        const campo = document.createElement('textarea');
        campo.id = 'campo';
        campo.style.position = 'fixed';
        campo.style.top = '0';
        document.body.append(campo);
        campo.focus();
      })()`);
      await pagina.tecla('Control+v');
      return pagina.avalia(`(async () => {
        const campo = document.getElementById('campo');
        for (const limite = Date.now() + ${prazo()};
             campo.value === '' && Date.now() < limite;)
          await new Promise((r) => setTimeout(r, 20));
        campo.remove();
        window.romanos.terminal.focus();
        return campo.value;
      })()`);
    }

    // Selects texto where it last shows on the screen, as a double click
    // or a drag would; the screen once xterm has drawn all it was given,
    // which it does later, in its own time.
    const seleciona = (pagina, texto) => pagina.avalia(`(async () => {
      const t = window.romanos.terminal;
      await new Promise((desenhado) => t.write('', desenhado));
      const b = t.buffer.active;
      for (let i = b.length - 1; i >= 0; --i) {
        const coluna = b.getLine(i).translateToString(true).lastIndexOf(${
            JSON.stringify(texto)});
        if (coluna >= 0) {
          t.select(coluna, i, ${texto.length});
          return t.getSelection();
        }
      }
      return null;
    })()`);

    // The log emptied, then what the page next says in it.
    const calaOLog = (pagina) =>
        pagina.avalia(`document.getElementById('anuncios').replaceChildren()`);
    const ultimoAnuncio = (pagina) => pagina.avalia(`(async () => {
      const log = document.getElementById('anuncios');
      for (const limite = Date.now() + ${prazo()}; !log.lastElementChild &&
           Date.now() < limite;)
        await new Promise((r) => setTimeout(r, 20));
      return log.lastElementChild?.textContent ?? '';
    })()`);

    test('with text selected Ctrl-C, Ctrl-Shift-C, Ctrl-Insert and Cmd-C copy it and the program goes on; without, Ctrl-C ends it',
         async () => {
           const pagina = await abre();
           await espera(pagina, kOpcao);
           await pagina.digita('3 XII XII\n');
           await espera(pagina, kPergunta);
           for (const [tecla, texto] of [['Control+c', 'CXLIV'],
                                         ['Control+Shift+C', 'Multiplicacao'],
                                         ['Control+Insert', 'XII'],
                                         ['Meta+c', 'Divisao']]) {
             assert.equal(await seleciona(pagina, texto), texto);
             await calaOLog(pagina);
             await pagina.tecla(tecla);
             assert.equal(await pagina.avalia('window.romanos.atual.fim'), null, tecla);
             assert.equal(
                 await pagina.avalia('window.romanos.terminal.getSelection()'), texto, tecla);
             assert.match(await ultimoAnuncio(pagina), /copiado para a área de transferência/);
             assert.equal(await colado(pagina), texto, tecla);
           }
           // The question is still waiting, and took none of those keys.
           await pagina.digita('s');
           const texto = await espera(pagina, kOpcao);
           assert.ok(!texto.includes('Opcao Invalida'), texto);
           await pagina.avalia('window.romanos.terminal.clearSelection()');
           await pagina.tecla('Control+c');
           assert.equal(await ateOFim(pagina), 'interrompido');
           const linhas = await tela(pagina);
           assert.equal(linhas[linhas.length - 3], kOpcao + '^C');
           await pagina.semProblemas();
         });

    // The copy button and the calculation beside it, as the page shows them.
    const aoLado = (pagina) => pagina.avalia(`(() => {
      const b = document.getElementById('copia');
      const c = document.getElementById('calculo');
      return {botao: b.textContent, desligado: b.disabled,
              calculo: !c || c.hidden ? null : [document.getElementById('calculo-romano').textContent,
                                          document.getElementById('calculo-decimal').textContent]};
    })()`);
    const kNenhum = {botao: 'Copiar: nenhum resultado ainda', desligado: true, calculo: null};

    test('the button offers the session\'s last result, none after a refusal or in a new session; one click copies it, heard, the keys left with the terminal',
         async () => {
           const pagina = await abre();
           await espera(pagina, kOpcao);
           assert.deepEqual(await aoLado(pagina), kNenhum);
           await pagina.digita('1 MCM XCIV\n');
           await espera(pagina, kPergunta);
           assert.deepEqual(await aoLado(pagina), {
             botao: 'Copiar MCMXCIV', desligado: false,
             calculo: ['MCM + XCIV = MCMXCIV', '1900 + 94 = 1994'],
           });
           await pagina.digita('s');
           await espera(pagina, kOpcao);
           // A zero has no numeral: nothing to copy, and the button says so.
           await pagina.digita('2 X X\n');
           await espera(pagina, kPergunta);
           assert.deepEqual(await aoLado(pagina), {
             botao: 'Copiar: c\u00e1lculo sem resultado', desligado: true,
             calculo: ['X \u2212 X: Resultado ZERO. N\u00e3o existe nos romanos!', '10 \u2212 10 = 0'],
           });
           await pagina.digita('s');
           await espera(pagina, kOpcao);
           await pagina.digita('3 XII XII\n');
           await espera(pagina, kPergunta);
           assert.equal((await aoLado(pagina)).botao, 'Copiar CXLIV');
           await calaOLog(pagina);
           await pagina.clica('#copia');
           assert.equal(await foco(pagina), 'terminal');
           assert.match(await ultimoAnuncio(pagina),
                        /^CXLIV copiado para a área de transferência/);
           assert.equal(await colado(pagina), 'CXLIV');
           // The terminal still has the keys: the question takes this one.
           await pagina.digita('n');
           await espera(pagina, kPausa);
           await pagina.digita('x');
           assert.equal(await ateOFim(pagina), 'terminou');
           // A new session is a new program: it has no result yet.
           await pagina.digita('x');
           await pagina.avalia(`(async () => {
             for (const limite = Date.now() + ${prazo()};
                  window.romanos.sessoes.length < 2 && Date.now() < limite;)
               await new Promise((r) => setTimeout(r, 20));
           })()`);
           pagina.visto = 0;
           await espera(pagina, kOpcao);
           assert.deepEqual(await aoLado(pagina), kNenhum);
           await pagina.semProblemas();
         });

    // Phones, which need touch, and the other sizes are chromium's, in
    // pagina.test.mjs; a wide window is any engine's.
    test('a wide window: 80 columns, centred under the heading, the rules beside the terminal and whole, dark, nothing sideways',
         async () => {
           const pagina = await abre('', {largura: 1400, altura: 900});
           await espera(pagina, kOpcao);
           const v = await pagina.avalia(`(() => {
             const r = (id) => document.getElementById(id)?.getBoundingClientRect().toJSON() ?? null;
             const regras = document.getElementById('regras');
             return {colunas: window.romanos.terminal.cols, largura: window.innerWidth,
                     rolagem: document.documentElement.scrollWidth,
                     area: r('terminal'), lado: r('lado'), titulo: r('titulo-das-regras'),
                     cabecalho: document.querySelector('h1').getBoundingClientRect().left,
                     regras: [regras.scrollHeight, regras.clientHeight],
                     esquema: getComputedStyle(document.documentElement).colorScheme,
                     nome: window.romanos.terminal.textarea.getAttribute('aria-label')};
           })()`);
           const diz = JSON.stringify(v);
           // The window the driver gave is wide enough to have the rules beside.
           assert.ok(v.largura >= 1100, diz);
           assert.equal(v.colunas, 80, diz);
           assert.ok(v.lado?.left >= v.area.right, diz);
           assert.ok(Math.abs(v.area.left - (v.largura - v.lado?.right)) <= 2, diz);
           assert.ok(v.titulo?.height > 0, diz);
           assert.ok(v.rolagem <= v.largura, diz);
           assert.ok(Math.abs(v.cabecalho - v.area.left) <= 2, diz);
           assert.ok(v.regras[0] <= v.regras[1] + 1, diz);
           // Scrollbars drawn dark, and the terminal's field named in the
           // page's language.
           assert.equal(v.esquema, 'dark', diz);
           assert.equal(v.nome, 'Entrada da calculadora', diz);
           await pagina.foto(path.join(pastaDoBuild, `tela-${motor}.png`));
           await pagina.semProblemas();
         });

    // One cycle through the page, then the page closed: nothing went to
    // its console as an error meanwhile.
    async function calculaEFecha(pagina) {
      await espera(pagina, kOpcao);
      await pagina.digita('3 XII XII\n');
      const texto = await espera(pagina, kPergunta);
      assert.ok(texto.includes(' O resultado e:  CXLIV\n'), texto);
      const problemas = pagina.problemas();
      await pagina.fecha();
      assert.deepEqual(problemas, []);
    }

    test('from file:// the site runs a cycle', async () => {
      const pagina = await navegador.abre();
      await pagina.vai(pathToFileURL(path.join(pastaDoSite, 'index.html')).href);
      await pronta(pagina);
      await calculaEFecha(pagina);
    });

    test('after one visit the site works with the server gone', async () => {
      const proprio = await serveOSite();
      const endereco = `http://127.0.0.1:${proprio.address().port}/`;
      const pagina = await navegador.abre();
      try {
        await pagina.vai(endereco);
        await pronta(pagina);
        assert.equal(
            await pagina.avalia(
                `Promise.race([
                  navigator.serviceWorker.ready.then((r) => !!r.active),
                  new Promise((r) => setTimeout(() => r(false), ${prazo()}))])`),
            true);
      } finally {
        proprio.close();
        proprio.closeAllConnections();
      }
      await pagina.vai(endereco + '?leitor=0');
      await pronta(pagina);
      pagina.visto = 0;
      await calculaEFecha(pagina);
    });

    // A page that leaves while one of its loads is still coming: the
    // browser drops that load without a word, with the worker as without
    // it. The icon, as a browser asks for it after the page has shown
    // (WebKit's MiniBrowser asks for none), and an image; each held after
    // its first byte until the page has gone, from the page of a first
    // visit that the worker took over and from a page it saw load.
    const kCargas = {
      imagem: (url) => `document.body.append(Object.assign(new Image(), {src: '${url}'}))`,
      icone: (url) => `document.querySelector('link[rel=icon]').href = '${url}'`,
    };
    for (const [carga, inicia] of Object.entries(kCargas)) {
      test(`a load still coming when the page leaves is dropped without an error: ${carga}`,
           {skip: carga === 'icone' && motor === 'webkit'}, async () => {
             const urls = ['favicon.svg?tomada', 'favicon.svg?vista'];
             const retidos = {};
             for (const url of urls) retidos['/' + url] = retencao();
             const proprio = await serveOSite(pastaDoSite, {retidos});
             const endereco = `http://127.0.0.1:${proprio.address().port}/`;
             const pagina = await navegador.abre();
             try {
               await pagina.vai(endereco);
               await pronta(pagina);
               assert.equal(
                   await pagina.avalia(`new Promise((r) => {
                     const sw = navigator.serviceWorker;
                     setTimeout(() => r(false), ${prazo()});
                     if (sw.controller) r(true);
                     sw.addEventListener('controllerchange', () => r(true));
                   })`),
                   true, 'the worker never took the page');
               for (const [i, url] of urls.entries()) {
                 await pagina.avalia(inicia(url));
                 const retido = retidos['/' + url];
                 await comPrazo(retido.comecou, `the server to start ${url}`);
                 await pagina.vai(endereco + `?leitor=${i}`);
                 await pronta(pagina);
                 retido.solta();
                 await comPrazo(retido.acabou, `the end of ${url}`);
               }
               pagina.visto = 0;
               await calculaEFecha(pagina);
             } finally {
               for (const r of Object.values(retidos)) r.solta();
               proprio.close();
               proprio.closeAllConnections();
             }
           });
    }

    for (const leitor of ['0', '1']) {
      describe(`every way text arrives, screen-reader mode ${leitor}`, () => {
        for (const caminho of kCaminhos) {
          test(caminho.nome, async () => {
            const pagina = await abre(`?leitor=${leitor}`);
            assert.equal(
                await pagina.avalia(
                    'window.romanos.terminal.options.screenReaderMode'),
                leitor === '1');
            await espera(pagina, kOpcao);
            await caminho.faz(pagina);
            await pagina.digita('\n');
            const texto = await espera(pagina, kPergunta);
            assert.ok(
                texto.includes(` O resultado e:  ${caminho.resultado}\n`),
                texto);
            const linhas = await tela(pagina);
            assert.ok(
                linhas.includes(kOpcao + caminho.linha), linhas.join('\n'));
            // At the question, one composed letter is one key: a dead key's
            // accent is not a key of its own.
            await noPagina(pagina, `compoe(['~', '\u00e3'])`);
            const depois = await espera(pagina, 'Opcao Invalida\n' + kPergunta);
            assert.equal(depois.split('Opcao Invalida').length, 2, depois);
            await pagina.digita('n');
            await espera(pagina, kPausa);
            await pagina.semProblemas();
          });
        }
      });
    }
  });
}
