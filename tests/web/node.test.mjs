// The page's build of the calculator run in node, with the page's own
// terminal code but no browser: fast checks of the transcripts and of the
// line discipline and key mode behind the page's keyboard.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {existsSync} from 'node:fs';
import {mkdtemp, readFile, rm, writeFile} from 'node:fs/promises';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';
import {describe, test} from 'node:test';
import {fileURLToPath} from 'node:url';
import vm from 'node:vm';

import {ate, comPrazo, iniciaPrograma, pastaDoBuild, pastaDoSite, serveOSite, sessoes, texto} from './comum.mjs';

const require = createRequire(import.meta.url);
const kOpcao = texto.opcao;
const kPergunta = texto.pergunta;
const kPausa = texto.pausa;
// What the screen ends with after Ctrl-C: the key, and paste marking off.
const kInterrompido = '^C\r\n' + texto.colagemDesligada;

describe('every transcript over a pipe', () => {
  for (const sessao of sessoes()) {
    test(sessao.nome, async () => {
      const programa = iniciaPrograma({entrada: sessao.entrada});
      assert.deepEqual(await comPrazo(programa.fim, 'the end of the program'), {status: 0});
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
    await comPrazo(p.fim, 'the end of the program');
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
    assert.deepEqual(await comPrazo(p.fim, 'the end of the program'), {status: 0});
    assert.ok(p.texto().includes('O resultado e:  II\n'));
    assert.ok(p.texto().includes('O resultado e:  IX\n'));
    assert.ok(!p.texto().includes('Opcao Invalida'), p.texto());
  });

  test('keys typed with the answer go to the next prompt, edited', async () => {
    const p = teclado();
    await p.quando(kOpcao, '1 I I\r');
    // One burst at the question: s answers it, the rest is the next line.
    await p.quando(kPergunta, 's1 XX\x7f V');
    await p.quando(kOpcao, '\r');
    await p.quando(kPergunta, 'n');
    await p.quando(kPausa, 'x');
    await comPrazo(p.fim, 'the end of the program');
    assert.ok(p.texto().includes('O resultado e:  XV\n'), p.texto());
    assert.ok(p.tela().includes('1 XX\b \b V\r\n'), p.tela());
  });

  // As a link that bunches keystrokes sends "s", "3", Enter: the s
  // answers, the rest is the option.
  test('an answer bunched with the option and its Enter', async () => {
    const p = teclado();
    await p.quando(kOpcao, '1 I I\r');
    await p.quando(kPergunta, 's3 X II\r');
    await p.quando(kPergunta, 'n');
    await p.quando(kPausa, 'x');
    await comPrazo(p.fim, 'the end of the program');
    assert.ok(p.tela().includes('Opcao: 3 X II\r\n'), p.tela());
    assert.ok(p.texto().includes('O resultado e:  XX\n'), p.texto());
  });

  test('an empty line shows its prompt again', async () => {
    const p = teclado();
    await p.quando(kOpcao, '\r');
    await p.quando(kOpcao, '  \r');
    await p.quando(kOpcao, '1 X V\r');
    await p.quando(kPergunta, 'n');
    await p.quando(kPausa, 'x');
    await comPrazo(p.fim, 'the end of the program');
    assert.ok(
        p.tela().includes('Opcao: \r\nOpcao:   \r\nOpcao: 1 X V\r\n'),
        p.tela());
  });

  test('backspace erases a whole UTF-8 character', async () => {
    const p = teclado();
    // Fourteen letters once the a with tilde (two bytes) is erased; one of
    // its bytes left behind would make fifteen and a refusal.
    await p.quando(kOpcao, '1 MMMDCCCLXXXVI\u00e3\x7fI I\r');
    await p.quando(kPergunta, 'n');
    await p.quando(kPausa, 'x');
    await comPrazo(p.fim, 'the end of the program');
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
    await comPrazo(p.fim, 'the end of the program');
    assert.equal(p.texto().split('Opcao Invalida\n').length, 2, p.texto());
    assert.ok(
        p.texto().endsWith(kPergunta + '\n Fim \n' + kPausa + '\n'), p.texto());
  });

  test('Ctrl-D on an empty line ends the input', async () => {
    const p = teclado();
    await p.quando(kOpcao, '1 X\r');
    await p.quando('(em maiusculo): ', '\x04');
    assert.deepEqual(await comPrazo(p.fim, 'the end of the program'), {status: 0});
    assert.ok(
        p.texto().endsWith(texto.segundo + texto.fim),
        p.texto());
  });

  test('Ctrl-C ends the program at once', async () => {
    const p = teclado();
    await p.quando(kOpcao, '1 X V\r');
    await p.quando(kPergunta, '\x03');
    assert.equal(await comPrazo(p.fim, 'the end of the program'), 'interrompido');
    assert.ok(p.tela().endsWith(kPergunta + kInterrompido), p.tela());
    assert.ok(!p.texto().includes('Fim'), p.texto());
  });

  // Long enough for the program to have gone on, had it been left running:
  // ESC waits this program's 500 ms for the rest of a key.
  const depoisDoFim = () => new Promise((r) => setTimeout(r, 800));

  test('after Ctrl-C the program writes nothing more', async () => {
    // While the question waits for the rest of a key begun with ESC.
    const p = teclado();
    await p.quando(kOpcao, '1 X V\r');
    await p.quando(kPergunta, '\x1b');
    await new Promise((r) => setTimeout(r, 10));
    p.console.digita('\x03');
    assert.equal(await comPrazo(p.fim, 'the end of the program'), 'interrompido');
    await depoisDoFim();
    assert.ok(p.texto().endsWith(kPergunta), p.texto());
    assert.ok(p.tela().endsWith(kPergunta + kInterrompido), p.tela());

    // Before the program has even started.
    const cedo = teclado();
    cedo.console.digita('\x03');
    assert.equal(await comPrazo(cedo.fim, 'the end of the program'), 'interrompido');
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
    assert.deepEqual(await comPrazo(p.fim, 'the end of the program'), {status: 0});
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

// The page loads xterm.js's module build as a classic script (file:// cannot
// load modules); the conversion must give the very Terminal, and refuse a
// build it cannot convert rather than ship a broken page.
describe('xterm.js as a classic script', () => {
  const conversor = fileURLToPath(new URL('../../web/xterm_classico.mjs', import.meta.url));
  const converte = async (texto) => {
    const pasta = await mkdtemp(path.join(os.tmpdir(), 'romanos-xterm-'));
    try {
      await writeFile(path.join(pasta, 'xterm.mjs'), texto);
      const r = spawnSync(process.execPath,
          [conversor, path.join(pasta, 'xterm.mjs'), path.join(pasta, 'xterm.js')],
          {encoding: 'utf8'});
      const saida = existsSync(path.join(pasta, 'xterm.js')) ?
          await readFile(path.join(pasta, 'xterm.js'), 'utf8') :
          null;
      return {status: r.status, erro: r.stderr, saida};
    } finally {
      await rm(pasta, {recursive: true, force: true});
    }
  };
  // What it gives is a classic script (a module's syntax would not even
  // parse as one) that names the module's own Terminal; the browser tests
  // run it.
  test('the installed xterm.js converts', async () => {
    const modulo = require.resolve('@xterm/xterm/lib/xterm.mjs');
    const texto = await readFile(modulo, 'utf8');
    const {status, saida} = await converte(texto);
    assert.equal(status, 0);
    assert.match(saida, /^\/\/# allFunctionsCalledOnLoad\n\/\*\*[^]*@license MIT/);
    assert.doesNotThrow(() => new vm.Script(saida));
    assert.throws(() => new vm.Script(texto), SyntaxError);
    const nome = /export\s*\{\s*([\w$]+)\s+as\s+Terminal/.exec(texto)[1];
    assert.ok(saida.endsWith(`\nwindow.Terminal = ${nome};\n})();\n`));
  });

  test('a module of its shape, with nothing leaking into the window', async () => {
    const {status, saida} = await converte(
        '/** licence */\nvar aux = 2;\nclass T { dobro() { return aux * 2; } }\n' +
        'export{T as Terminal};\n//# sourceMappingURL=xterm.mjs.map\n');
    assert.equal(status, 0);
    assert.ok(!saida.includes('sourceMappingURL'), saida);
    const janela = {};
    vm.runInNewContext(saida, {window: janela});
    assert.deepEqual(Object.keys(janela), ['Terminal']);
    assert.equal(new janela.Terminal().dobro(), 4);
  });

  const kRecusados = [
    ['one that imports', 'import {x} from "./y.js";\nclass T {}\nexport{T as Terminal};\n'],
    ['one that exports more', 'class T {}\nconst u = 1;\nexport{T as Terminal,u as Outro};\n'],
    ['one without Terminal', 'class T {}\nexport{T as Outro};\n'],
    ['one exporting twice', 'export const a = 1;\nclass T {}\nexport{T as Terminal};\n'],
    ['one that reads import.meta', 'const u = import.meta.url;\nclass T {}\nexport{T as Terminal};\n'],
  ];
  for (const [nome, texto] of kRecusados) {
    test(`refused, writing nothing: ${nome}`, async () => {
      const {status, erro, saida} = await converte(texto);
      assert.equal(status, 1);
      assert.match(erro, /not a module that only exports Terminal/);
      assert.equal(saida, null);
    });
  }
});

// The browser tests' server: only the site's own folder.
test('the tests\' server serves nothing outside the site', async () => {
  const servidor = await serveOSite();
  try {
    const url = (caminho) => `http://127.0.0.1:${servidor.address().port}${caminho}`;
    assert.equal((await fetch(url('/index.html'))).status, 200);
    for (const fora of ['/..%2f..%2f..%2f..%2f..%2fetc%2fhostname', '/%2e%2e/%2e%2e/etc/hostname',
                        '/..%5c..%5cetc%5chostname', '/%zz']) {
      assert.equal((await fetch(url(fora))).status, 404, fora);
    }
  } finally {
    servidor.close();
  }
});

// --- the page's own texts ---

const kIndice = () => readFile(path.join(pastaDoSite, 'index.html'), 'utf8');
// The text of an element of the page, its tags dropped.
const semTags = (html) => html.replace(/<[^>]*>/g, '').replace(/\s+/g, ' ').trim();
function elemento(html, id) {
  const achado = new RegExp(`<(\\w+) id="${id}"[^>]*>([^]*?)</\\1>`).exec(html);
  assert.ok(achado, `no element #${id} in the page`);
  return achado[2];
}

// A session of the built program over a pipe: its whole output, as text.
async function sessaoSo(entrada) {
  const programa = iniciaPrograma({entrada: Buffer.from(entrada, 'latin1')});
  await comPrazo(programa.fim, `the end of a session of ${JSON.stringify(entrada)}`);
  return programa.saida().toString('latin1');
}
const resultadoDe = (saida) => / O resultado e: {2}(\w+)\n/.exec(saida)?.[1] ?? null;

// Each refusal the program makes, and an entry that makes it.
const kRecusas = [
  ['5\n', 'Opcao Invalida'],
  ['1 Xi\n', 'Invalido! Digite apenas em maiusculo'],
  ['1 XXXXXXXXXXXXXXX\n', 'Invalido! Digite no maximo 14 caracteres'],
  ['2 X X\n', 'Resultado ZERO. N\u00e3o existe nos romanos!'],
  ['2 I X\n', 'Resultado negativo. Nao existe nos romanos!'],
  ['3 MMM MMM\n', 'Resultado maior que 3999. Nao existe nos romanos!'],
  ['4 X A\n', 'Divisao por ZERO. Impossivel dividir!'],
];

// What the page learns of each calculation, from the program itself: the
// numerals as typed, their values, and the result or what was said instead.
const calculo = (operation, firstNumeral, firstValue, secondNumeral, secondValue,
                 result, resultNumeral, recusa = null) =>
    ({operation, firstNumeral, firstValue, secondNumeral, secondValue, result,
      resultNumeral, recusa});
const recusaDe = (entrada) => kRecusas.find(([e]) => e === entrada)[1];
const kCalculos = [
  ['1 XIV VI\n', calculo(1, 'XIV', 14, 'VI', 6, 20, 'XX')],
  ['2 XX IX\n', calculo(2, 'XX', 20, 'IX', 9, 11, 'XI')],
  ['3 XII XII\n', calculo(3, 'XII', 12, 'XII', 12, 144, 'CXLIV')],
  ['4 X III\n', calculo(4, 'X', 10, 'III', 3, 3, 'III')],
  ['2 X X\n', calculo(2, 'X', 10, 'X', 10, 0, '', recusaDe('2 X X\n'))],
  ['2 I X\n', calculo(2, 'I', 1, 'X', 10, -9, '', recusaDe('2 I X\n'))],
  ['3 MMM MMM\n', calculo(3, 'MMM', 3000, 'MMM', 3000, 9000000, '', recusaDe('3 MMM MMM\n'))],
  ['4 X A\n', calculo(4, 'X', 10, 'A', 0, null, '', recusaDe('4 X A\n'))],
];

describe('the program tells the page each calculation', () => {
  for (const [entrada, esperado] of kCalculos) {
    test(`over a pipe: ${JSON.stringify(entrada)}`, async () => {
      const programa = iniciaPrograma({entrada: Buffer.from(entrada, 'latin1')});
      await comPrazo(programa.fim, 'the end of the program');
      assert.deepEqual(programa.calculos().map((c) => c.calculo), [esperado]);
    });
  }

  test('at the keyboard: once each, with the write that answers it, never for a refused entry',
       async () => {
         const p = teclado();
         // Typed as UTF-8, as the page's keyboard sends it: the letter
         // outside ASCII counts 0 and is shown as typed.
         await p.quando(kOpcao, '1 X\u00e3 VI\r');
         await p.quando(kPergunta, 's');
         await p.quando(kOpcao, '1 Xi\r');
         await p.quando(kOpcao, '5\r');
         await p.quando(kOpcao, '2 X X\r');
         await p.quando(kPergunta, 'n');
         await p.quando(kPausa, 'x');
         await comPrazo(p.fim, 'the end of the program');
         const calculos = p.calculos();
         assert.deepEqual(calculos.map((c) => c.calculo), [
           calculo(1, 'X\u00e3', 10, 'VI', 6, 16, 'XVI'),
           calculo(2, 'X', 10, 'X', 10, 0, '', recusaDe('2 X X\n')),
         ]);
         assert.match(calculos[0].comOTexto, /O resultado e: {2}XVI\r\nDeseja/);
         assert.ok(calculos[1].comOTexto.includes(recusaDe('2 X X\n') + '\r\nDeseja'),
                   calculos[1].comOTexto);
       });
});

// The rules beside the terminal are the page's words, not the program's:
// each fact in them is checked here against the program itself, so that
// neither can change without the other.
describe('the rules on the page say what the program does', () => {
  test('the seven letters and their values', async () => {
    const html = elemento(await kIndice(), 'letras');
    const valores = Object.fromEntries(
        [...html.matchAll(/<dt>(\w)<\/dt><dd>(\d+)<\/dd>/g)].map(([, l, v]) => [l, Number(v)]));
    assert.deepEqual(Object.keys(valores).sort(), [...'CDILMVX']);
    // A numeral the program wrote, read with the page's values.
    const le = (numeral) => [...numeral].reduce((soma, letra, i) => {
      const v = valores[letra];
      return soma + (v < (valores[numeral[i + 1]] ?? 0) ? -v : v);
    }, 0);
    for (const [letra, valor] of Object.entries(valores)) {
      const saida = await sessaoSo(`1 ${letra} I\n`);
      assert.equal(le(resultadoDe(saida)), valor + 1, `${letra}: ${saida}`);
    }
  });

  test('results from 1 to 3999, and division without the remainder', async () => {
    const html = await kIndice();
    const limites = /de (\d+) a (\d+) \(de (\w+) a (\w+)\)/.exec(semTags(elemento(html, 'limites')));
    assert.ok(limites, elemento(html, 'limites'));
    const [, menor, maior, menorEscrito, maiorEscrito] = limites;
    assert.equal(resultadoDe(await sessaoSo(`4 ${menorEscrito} I\n`)), menorEscrito);
    assert.equal(resultadoDe(await sessaoSo(`4 ${maiorEscrito} I\n`)), maiorEscrito);
    // One past each end has no numeral.
    assert.equal(resultadoDe(await sessaoSo(`2 ${menorEscrito} ${menorEscrito}\n`)), null);
    const alem = await sessaoSo(`1 ${maiorEscrito} I\n`);
    assert.equal(resultadoDe(alem), null);
    assert.match(alem, new RegExp(`Resultado maior que ${maior}\\.`));
    assert.equal(menor, '1');
    const divisao = /(\w+) ÷ (\w+) dá (\w+)/.exec(semTags(elemento(html, 'divisao')));
    assert.ok(divisao, elemento(html, 'divisao'));
    const [, dividendo, divisor, quociente] = divisao;
    assert.equal(resultadoDe(await sessaoSo(`4 ${dividendo} ${divisor}\n`)), quociente);
    // It has a remainder to drop.
    assert.notEqual(resultadoDe(await sessaoSo(`3 ${quociente} ${divisor}\n`)), dividendo);
  });

  test('each refusal, in the program\'s own words', async () => {
    const html = elemento(await kIndice(), 'recusas');
    const naPagina = [...html.matchAll(/<samp>([^<]*)<\/samp>/g)].map(([, t]) => t);
    assert.deepEqual(naPagina, kRecusas.map(([, recusa]) => recusa));
    for (const [entrada, recusa] of kRecusas) {
      const saida = await sessaoSo(entrada);
      assert.ok(saida.includes(recusa + '\n'), `${JSON.stringify(entrada)}: ${saida}`);
    }
  });
});

// web/index_html.cmake, as the build runs it, with the address of the
// project's files or without: the page made, or null and CMake's message
// where the address is refused.
async function paginaOuRecusa(endereco) {
  const pasta = await mkdtemp(path.join(os.tmpdir(), 'romanos-indice-'));
  try {
    const saida = path.join(pasta, 'index.html');
    const r = spawnSync(process.env.ROMANOS_CMAKE || 'cmake', [
      `-DENTRADA=${fileURLToPath(new URL('../../web/index.html', import.meta.url))}`,
      `-DSAIDA=${saida}`, '-DVERSAO=9.8.7', '-DSCRIPTS=pagina.js',
      ...(endereco === null ? [] : [`-DENDERECO=${endereco}`]),
      '-P', fileURLToPath(new URL('../../web/index_html.cmake', import.meta.url)),
    ], {encoding: 'utf8'});
    if (r.status !== 0) return {pagina: null, erros: r.stderr};
    return {pagina: await readFile(saida, 'utf8'), erros: r.stderr};
  } finally {
    await rm(pasta, {recursive: true, force: true});
  }
}

async function paginaFeita(endereco) {
  const {pagina, erros} = await paginaOuRecusa(endereco);
  assert.notEqual(pagina, null, erros);
  return pagina;
}

describe('the page\'s version and where the program is', () => {
  test('the built page names the build\'s version, and no address it was not given', async () => {
    const cache = await readFile(path.join(pastaDoBuild, 'CMakeCache.txt'), 'utf8');
    const versao = /^CMAKE_PROJECT_VERSION:STATIC=(.*)$/m.exec(cache)[1];
    const endereco = /^ROMANOS_ENDERECO_DO_PROJETO:STRING=(.*)$/m.exec(cache)[1];
    const html = await kIndice();
    assert.equal(semTags(elemento(html, 'versao')), `versão ${versao}`);
    assert.doesNotMatch(html, /@[A-Z_]+@/);
    const links = [...html.matchAll(/<a [^>]*>/g)].map(([a]) => a);
    assert.equal(links.length, endereco ? 2 : 0, links.join(' '));
  });

  test('with an address, the page and its words for no JavaScript link to it', async () => {
    const com = await paginaFeita("https://exemplo.invalid/romanos?a=1&b='2'");
    const link = '<a href="https://exemplo.invalid/romanos?a=1&amp;b=\'2\'">';
    assert.match(elemento(com, 'sem-javascript'), /precisa de JavaScript/);
    assert.ok(elemento(com, 'sem-javascript').includes(link), com);
    assert.ok(elemento(com, 'projeto').includes(link), com);
    assert.equal(semTags(elemento(com, 'versao')), 'versão 9.8.7');
    const sem = await paginaFeita(null);
    assert.doesNotMatch(sem, /<a |exemplo\.invalid|@[A-Z_]+@/);
    assert.match(semTags(elemento(sem, 'sem-javascript')), /Linux.*Windows/);
    // Without a link, it still says how to get the program.
    assert.match(semTags(elemento(sem, 'projeto')), /arquivos de cada versão.*bash tools\/release/);
  });

  test('an address that is not an http(s) URL is refused, never written into the page', async () => {
    for (const endereco of [
      'javascript:alert(1)', 'ftp://exemplo.invalid/romanos', 'exemplo.invalid/romanos',
      'https://', 'https:///romanos', ' https://exemplo.invalid/', 'https://exemplo.invalid/a b',
      'https://exemplo.invalid/"><script>alert(1)</script>', 'https://exemplo.invalid/<b>',
      'https://exemplo.invalid/ação', 'https://exemplo.invalid/a;b', 'https://exemplo.invalid/\nx',
    ]) {
      const {pagina, erros} = await paginaOuRecusa(endereco);
      assert.equal(pagina, null, `${JSON.stringify(endereco)} was taken`);
      assert.match(erros, /not an http\(s\) URL/, JSON.stringify(endereco));
    }
    for (const endereco of ['http://127.0.0.1:8000/', 'HTTPS://Exemplo.Invalid/r/#v1.0', 'https://[::1]/~r/(1)']) {
      assert.ok(elemento(await paginaFeita(endereco), 'projeto').includes(`<a href="${endereco}">`), endereco);
    }
  });
});
