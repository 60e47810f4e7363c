// The page: a heading, a line of help and one terminal over the rest of the
// window, and the calculator run in it one session after another. A session
// is a fresh instance of the program, as a new process would be.
//
// ?entrada=TEXT runs the first session with TEXT as standard input and no
// keyboard, as `romanos < file` does; the sessions after it use the keyboard.
// ?leitor=1 (or the box on the page) turns on screen-reader mode, ?leitor=0
// off; the choice holds for the rest of the visit.
// window.romanos keeps the last sessions, and what the current one wrote
// (its last bytes), for the tests to read.
(async function() {
'use strict';

// Making the terminal and its first measures are each a long piece of work:
// between them the browser gets its turn (to paint, or take a key), so that
// a slow phone never stops answering while the page starts.
const vez = () => globalThis.scheduler?.yield?.() ??
    new Promise((r) => setTimeout(r, 0));

const kFimDaSessao =
    'Programa encerrado. Pressione qualquer tecla para recomecar. . . ';

// The longest prompt with a numeral of 8 letters fills 56 columns; 80 is
// what people expect of a terminal wherever it fits.
const kColunasMinimas = 56;
const kColunasPreferidas = 80;
const kFonteMinima = 12;
const kFonteMaxima = 16;
// On a narrow (touch) screen the terminal is scrolled by dragging it, and
// every pixel of width is a column.
const kLarguraEstreita = 600;
const kBarraEstreita = 6;
// xterm's own scrollbar width, elsewhere.
const kBarraNormal = 14;
const kApaga = '\x7f';
const kApagaPalavra = '\x17';
const kMataLinha = '\x15';
const kGuardaLeitor = 'romanos.leitor';

function leitorEscolhido() {
  const parametros = new URLSearchParams(window.location.search);
  if (parametros.has('leitor')) {
    const ligado = parametros.get('leitor') === '1';
    guardaLeitor(ligado);
    return ligado;
  }
  try {
    return window.sessionStorage.getItem(kGuardaLeitor) === '1';
  } catch {
    // Storage refused (some browsers from file://): the URL still works.
    return false;
  }
}

function guardaLeitor(ligado) {
  try {
    window.sessionStorage.setItem(kGuardaLeitor, ligado ? '1' : '0');
  } catch {
  }
}

const areaDoTerminal = document.getElementById('terminal');
const caixaDoLeitor = document.getElementById('leitor');
const anuncios = document.getElementById('anuncios');

// --- size ---

// The largest font that gives 80 columns, else the largest that gives 56,
// never below 12 px. The font's own measure foresees the size, and the
// grid the terminal will fit to it, before there is a terminal to ask: the
// terminal is made with them, since every change of font or size costs it a
// full measure and a redraw. (This is only a forecast, worked out as xterm
// does: the terminal's own figure then has the last word, since it rounds as
// the browser draws.)
let medidor = null;
let larguraAjustada = null;

function previsao() {
  const estreita = areaDoTerminal.clientWidth < kLarguraEstreita;
  medidor ||= document.createElement('canvas').getContext('2d');
  const estilo = getComputedStyle(areaDoTerminal);
  const largura = parseInt(estilo.width, 10) -
      (estreita ? kBarraEstreita : kBarraNormal);
  const altura = parseInt(estilo.height, 10);
  const grade = (tamanho) => {
    medidor.font = `${tamanho}px monospace`;
    const w = medidor.measureText('W');
    const pixels = window.devicePixelRatio || 1;
    const linha = Math.ceil((w.fontBoundingBoxAscent + w.fontBoundingBoxDescent) *
                            pixels) / pixels;
    // Nothing to measure (a page not shown: its sizes are 'auto'): the
    // terminal's defaults, which the first fit on show corrects.
    const cols = Math.floor(largura / w.width);
    const rows = Math.floor(altura / linha);
    return {
      cols: Number.isFinite(cols) && cols >= 2 ? cols : kColunasPreferidas,
      rows: Number.isFinite(rows) && rows >= 1 ? rows : 24,
    };
  };
  for (const colunas of [kColunasPreferidas, kColunasMinimas]) {
    for (let tamanho = kFonteMaxima; tamanho >= kFonteMinima; --tamanho) {
      const {cols, rows} = grade(tamanho);
      if (cols >= colunas) return {estreita, tamanho, colunas, cols, rows};
    }
  }
  return {estreita, tamanho: kFonteMinima, colunas: 0, ...grade(kFonteMinima)};
}

const regua = (estreita) => estreita ? {width: kBarraEstreita} : {};

const inicial = previsao();
const terminal = new Terminal({
  screenReaderMode: leitorEscolhido(),
  cursorBlink: true,
  fontFamily: 'monospace',
  fontSize: inicial.tamanho,
  overviewRuler: regua(inicial.estreita),
  cols: inicial.cols,
  rows: inicial.rows,
  scrollback: 5000,
  // For terminal.unicode, which takes the program's widths.
  allowProposedApi: true,
});
const ajuste = new FitAddon.FitAddon();
terminal.loadAddon(ajuste);
await vez();
terminal.open(areaDoTerminal);
await vez();
caixaDoLeitor.checked = terminal.options.screenReaderMode;

function colunasCom(tamanho) {
  if (terminal.options.fontSize !== tamanho) terminal.options.fontSize = tamanho;
  return ajuste.proposeDimensions()?.cols || 0;
}

function ajustaAoTamanho() {
  const largura = areaDoTerminal.clientWidth;
  if (largura !== larguraAjustada) {
    larguraAjustada = largura;
    const {estreita, tamanho, colunas} = previsao();
    if (terminal.options.overviewRuler?.width !== regua(estreita).width) {
      terminal.options.overviewRuler = regua(estreita);
    }
    let cabe = tamanho;
    while (cabe > kFonteMinima && colunasCom(cabe) < colunas) --cabe;
    if (terminal.options.fontSize !== cabe) terminal.options.fontSize = cabe;
    mideOsCaracteres();
  }
  ajuste.fit();
  // The row being typed stays in sight when the window shrinks (an
  // on-screen keyboard opening).
  terminal.scrollToBottom();
}

// xterm's renderer measures each character the first time it draws it, in
// a layout of the page each time: the first screen, some forty characters,
// cost a slow phone a pause of a fifth of a second. So all that the program
// itself writes, printable ASCII, is measured here in one layout, by xterm's
// own measuring element and into its own cache, which it empties at each
// change of font. (What people type is still measured as it comes.)
// These are private parts of xterm's: with another version, where they are
// not found, the page only starts slower.
const kNaoMedido = -9999;
function mideOsCaracteres() {
  const cache = terminal._core?._renderService?._renderer?.value?._widthCache;
  const medidos = cache?._flat;
  const modelo = cache?._measureElements?.[0];
  if (!(medidos instanceof Float32Array) || medidos.length < 256 ||
      !modelo?.parentNode) {
    return;
  }
  const elementos = [];
  for (let c = 0x20; c < 0x7f; ++c) {
    if (medidos[c] !== kNaoMedido) continue;
    const elemento = modelo.cloneNode(false);
    elemento.textContent = String.fromCharCode(c).repeat(32);
    elementos.push([c, elemento]);
  }
  modelo.parentNode.append(...elementos.map(([, e]) => e));
  for (const [c, elemento] of elementos) {
    const largura = elemento.offsetWidth / 32;
    if (largura > 0) medidos[c] = largura;
  }
  for (const [, elemento] of elementos) elemento.remove();
}

// Where the on-screen keyboard only covers the page (interactive-widget is
// not honoured, as on iOS), the visual viewport is what is left to see.
function acompanhaVisivel() {
  const visivel = window.visualViewport;
  if (!visivel) return;
  // Zoomed in, the visible part is smaller but the keyboard is not up.
  document.documentElement.style.setProperty(
      '--altura', `${Math.round(visivel.height * visivel.scale)}px`);
  if (visivel.scale === 1) window.scrollTo(0, 0);
}
window.visualViewport?.addEventListener('resize', acompanhaVisivel);
acompanhaVisivel();
ajustaAoTamanho();
new ResizeObserver(() => ajustaAoTamanho()).observe(areaDoTerminal);
await vez();

// --- screen-reader mode ---

// The log keeps the last entries only; a screen reader has read them as they
// came.
const kAnunciosGuardados = 20;
// A paste of this many lines or more is announced by its count: its
// output, prompt after prompt, would say nothing a person could follow.
const kColagemLonga = 10;

// The program's output not yet announced, line by line (the last ones).
let linhasProntas = [];
let publicacaoMarcada = false;
// A long paste is being taken in: its output is not read out, and the line
// the program waits at is announced once it has taken it all. Meanwhile
// xterm's own screen-reader support is off: it follows every character
// drawn, and would make the paste several times slower for a screen that
// nobody could read as it flies by.
let colando = false;

function leitorLigado() {
  return caixaDoLeitor.checked;
}

function escolheLeitor(ligado) {
  terminal.options.screenReaderMode = ligado;
  guardaLeitor(ligado);
  anuncios.replaceChildren();
  linhasProntas = [];
  colando = false;
  calaRegiaoDoTerminal();
}

// The box is a detour from the terminal, never a trap: the choice made,
// typing goes on where it was.
caixaDoLeitor.addEventListener('change', () => {
  escolheLeitor(caixaDoLeitor.checked);
  terminal.focus();
});

// xterm.js announces output in a live region of its own, but empties it only
// on a key it handled itself, and stops at 20 lines until then: with text that
// comes from dictation or an on-screen keyboard it soon falls silent. The page
// announces the program's output in its own log instead, and hides xterm's
// region so that nothing is read twice.
function calaRegiaoDoTerminal() {
  terminal.element.querySelector('.live-region')
      ?.setAttribute('aria-hidden', 'true');
}
calaRegiaoDoTerminal();

// What the program wrote (Latin-1 bytes), one entry for each line, given
// once the program stops writing. The program writes when it is about to
// read, so the end of what it wrote is the end of a line too: the prompt,
// which the echo of what is typed then ends.
function anuncia(bytes) {
  if (!leitorLigado()) return;
  let texto = '';
  // In pieces: a long paste's output is more than a call's arguments.
  for (let i = 0; i < bytes.length; i += 8192) {
    texto += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
  }
  for (const linha of texto.split('\n')) {
    const limpa = linha.trim();
    if (limpa) linhasProntas.push(limpa);
  }
  // Only the last lines could ever be announced.
  if (linhasProntas.length > 2 * kAnunciosGuardados) {
    linhasProntas = linhasProntas.slice(-kAnunciosGuardados);
  }
  if (!colando && !publicacaoMarcada) {
    publicacaoMarcada = true;
    setTimeout(publicaAnuncio, 0);
  }
}

function publicaAnuncio() {
  publicacaoMarcada = false;
  const linhas = linhasProntas;
  linhasProntas = [];
  if (colando) return;
  for (const linha of linhas.slice(-kAnunciosGuardados)) poeNoLog(linha);
}

function poeNoLog(texto) {
  const entrada = document.createElement('p');
  entrada.textContent = texto;
  anuncios.append(entrada);
  while (anuncios.childElementCount > kAnunciosGuardados) {
    anuncios.firstElementChild.remove();
  }
}

// 50000 as "50 000".
function emMilhares(n) {
  return String(n).replace(/\B(?=(\d{3})+$)/g, ' ');
}

// What the terminal sends: a long paste is announced by its count.
function anunciaColagem(texto) {
  if (!leitorLigado()) return;
  let linhas = 0;
  for (let i = texto.indexOf('\r'); i >= 0; i = texto.indexOf('\r', i + 1)) {
    ++linhas;
  }
  if (linhas < kColagemLonga) return;
  // What came before it is still said first.
  if (!colando) publicaAnuncio();
  colando = true;
  terminal.options.screenReaderMode = false;
  poeNoLog(`${emMilhares(linhas)} linhas coladas`);
}

// The program waits for keys and has none: a long paste is all taken in,
// and the line it waits at is said.
function fimDaColagem() {
  if (!colando) return;
  colando = false;
  terminal.options.screenReaderMode = leitorLigado();
  calaRegiaoDoTerminal();
  linhasProntas = linhasProntas.slice(-1);
  publicaAnuncio();
}

// --- text from the browser ---

// Text reaches xterm.js's hidden textarea in many ways, and xterm takes
// only some of them once:
// - in screen-reader mode it ignores an `input` event that no key event came
//   with (dictation, emoji panels, handwriting, some on-screen keyboards);
//   in the other mode it takes it, but not an autocorrect's
//   insertReplacementText, nor a deletion with nothing left in the textarea;
// - it rebuilds composed text from textarea offsets it took when the
//   composition started, which goes wrong when a phone's prediction rewrites
//   a word already given;
// - keyCode 229 makes it compare the textarea around a timer, which loses a
//   Backspace on an empty textarea.
// So xterm keeps the real keys and paste, and the page takes every change to
// the textarea's text that no key of xterm's made: it tells the program the
// difference, as Backspaces (DEL, as the Backspace key sends) and the new
// text. Composition is given whole when it ends, so that a dead key's accent
// is never a key of its own.
function tomaOTexto() {
  const area = terminal.textarea;
  let antes = area.value;
  let antesDaComposicao = null;
  let fechando = false;
  // xterm sent something for the key being pressed: the change the key then
  // makes to the textarea is already given.
  let teclaDoTerminal = false;
  terminal.onKey(() => {
    teclaDoTerminal = true;
  });

  const composicao = document.createElement('div');
  composicao.id = 'composicao';
  areaDoTerminal.append(composicao);

  function entrega(de, para) {
    let comum = 0;
    while (comum < de.length && comum < para.length &&
           de[comum] === para[comum])
      ++comum;
    // Never half of a character outside the BMP.
    if (comum > 0 && /[\ud800-\udbff]/.test(de[comum - 1])) --comum;
    comum = inicioDoCaractere(de, comum);
    const novo = para.slice(comum);
    const texto = kApaga.repeat(caracteresNoPrograma(de.slice(comum))) +
        novo.replace(/\r?\n/g, '\r');
    // A line ended starts the textarea afresh, as xterm does at Enter.
    if (/\n/.test(novo)) area.value = '';
    if (texto) terminal.input(texto, true);
  }

  function mostraComposicao(texto) {
    composicao.textContent = texto;
    composicao.hidden = texto === '';
    if (composicao.hidden) return;
    const tela = terminal.element.querySelector('.xterm-screen');
    const retangulo = tela.getBoundingClientRect();
    const base = areaDoTerminal.getBoundingClientRect();
    const largura = retangulo.width / terminal.cols;
    const altura = retangulo.height / terminal.rows;
    const b = terminal.buffer.active;
    composicao.style.left = `${retangulo.left - base.left + b.cursorX * largura}px`;
    composicao.style.top = `${
        retangulo.top - base.top + (b.baseY + b.cursorY - b.viewportY) * altura}px`;
    composicao.style.font = `${terminal.options.fontSize}px monospace`;
    composicao.style.lineHeight = `${altura}px`;
  }
  mostraComposicao('');

  const daArea = (ev) => ev.target === area;
  const ouve = (tipo, fazer) => areaDoTerminal.addEventListener(tipo, (ev) => {
    if (daArea(ev)) fazer(ev);
  }, true);

  ouve('keydown', (ev) => {
    teclaDoTerminal = false;
    if (ev.isComposing || ev.keyCode === 229) ev.stopPropagation();
  });
  ouve('keypress', (ev) => {
    if (ev.isComposing || ev.keyCode === 229) ev.stopPropagation();
  });
  ouve('keyup', () => {
    teclaDoTerminal = false;
  });
  let fimPendente = null;
  function fechaComposicao() {
    clearTimeout(fimPendente);
    fechando = false;
    if (antesDaComposicao === null) return;
    const de = antesDaComposicao;
    antesDaComposicao = null;
    entrega(de, area.value);
    antes = area.value;
  }
  ouve('compositionstart', (ev) => {
    ev.stopPropagation();
    // One composition ending as the next begins (Korean syllables do): the
    // first is given now, before the second changes the textarea.
    if (fechando) fechaComposicao();
    if (antesDaComposicao === null) antesDaComposicao = area.value;
  });
  ouve('compositionupdate', (ev) => {
    ev.stopPropagation();
    mostraComposicao(ev.data || '');
  });
  ouve('compositionend', (ev) => {
    ev.stopPropagation();
    mostraComposicao('');
    fechando = true;
    // Some engines change the textarea only after compositionend.
    fimPendente = setTimeout(fechaComposicao, 0);
  });
  ouve('beforeinput', (ev) => {
    if (antesDaComposicao !== null || fechando || ev.isComposing) return;
    if (teclaDoTerminal) return;
    antes = area.value;
    if (area.selectionStart === 0 && area.selectionEnd === 0) {
      // Nothing in the textarea to delete, yet the person meant it: the
      // program still has the text.
      const apaga = {
        deleteContentBackward: kApaga,
        deleteWordBackward: kApagaPalavra,
        deleteSoftLineBackward: kMataLinha,
        deleteHardLineBackward: kMataLinha,
      }[ev.inputType];
      if (apaga) {
        ev.preventDefault();
        terminal.input(apaga, true);
      }
    }
  });
  ouve('input', (ev) => {
    // xterm's own handling of it is what this replaces.
    ev.stopPropagation();
    if (antesDaComposicao !== null || fechando || ev.isComposing) return;
    if (teclaDoTerminal || ev.inputType === 'insertFromPaste') {
      antes = area.value;
      return;
    }
    entrega(antes, area.value);
    antes = area.value;
  });

  // Ctrl-V pastes, as in any other field of a page; ^V means nothing to the
  // program. With the key left to it, the browser makes a paste event,
  // which xterm takes.
  terminal.attachCustomKeyEventHandler(
      (ev) => !saiDoTerminal(ev) &&
          !(ev.ctrlKey && !ev.altKey && !ev.metaKey &&
            (ev.key === 'v' || ev.key === 'V')));

  // A tap anywhere on the terminal puts the keyboard up.
  areaDoTerminal.addEventListener('click', () => {
    if (!terminal.hasSelection()) terminal.focus();
  });

  // Phones: capitals for the numerals, and no help that changes them.
  area.setAttribute('autocapitalize', 'characters');
  area.setAttribute('autocorrect', 'off');
  area.setAttribute('spellcheck', 'false');
}
tomaOTexto();

// --- widths ---

// The program's line editor moves the cursor by the columns it counts for
// each character, and takes a character with the marks and joined emoji
// that follow it as one; xterm must draw them so, or the screen and the
// line part ways (a Backspace over an emoji would erase half a letter more).
// So xterm, and the page's own handling of text, ask the program itself,
// whose code every session shares.
let programaDasLarguras = null;

// What the program cannot draw takes no column, as in xterm's own tables.
function largura(ponto) {
  if (programaDasLarguras === null) return ponto < 32 ? 0 : 1;
  const l = programaDasLarguras._romanos_largura(ponto);
  return l < 0 ? 0 : l > 2 ? 2 : l;
}

function junta(anterior, ponto) {
  return programaDasLarguras !== null &&
      programaDasLarguras._romanos_junta(anterior, ponto) !== 0;
}

// xterm hands each character the value given for the one before it (0 after
// a control or a sequence): the character itself, its cell's width, and
// whether it joined the cell before. A cell is as wide as the program counts
// the first character in it, whatever joins it.
function usaLargurasDoPrograma() {
  terminal.unicode.register({
    version: 'romanos',
    wcwidth: largura,
    charProperties(ponto, anterior) {
      const daCelula = (anterior >> 1) & 3;
      const juntou =
          anterior !== 0 && daCelula !== 0 && junta(anterior >> 3, ponto);
      const l = juntou ? daCelula : largura(ponto);
      return (ponto << 3) | (l << 1) | (juntou ? 1 : 0);
    },
  });
  terminal.unicode.activeVersion = 'romanos';
}
usaLargurasDoPrograma();

// How many characters, as the program erases them, texto holds.
function caracteresNoPrograma(texto) {
  let quantos = 0;
  let anterior = 0;
  for (const c of texto) {
    const ponto = c.codePointAt(0);
    if (quantos === 0 || !junta(anterior, ponto)) ++quantos;
    anterior = ponto;
  }
  return quantos;
}

// Where the character, as the program takes it, that holds the code point
// at posicao in texto starts: a mark changed alone takes with it the letter
// it sits on.
function inicioDoCaractere(texto, posicao) {
  while (posicao > 0 && posicao < texto.length) {
    const antes =
        posicao >= 2 && /[\udc00-\udfff]/.test(texto[posicao - 1]) ?
        posicao - 2 :
        posicao - 1;
    if (!junta(texto.codePointAt(antes), texto.codePointAt(posicao))) break;
    posicao = antes;
  }
  return posicao;
}

// --- pastes ---

// xterm marks a paste as the program asked, but passes on whatever the
// pasted text holds: an end marker in it ends the paste early, and the rest
// is then taken as typed, answering the question. A stray Esc, or the start
// of a marker, would join the real end marker into another sequence and
// keep the paste open. So nothing of either is left inside a paste, as
// terminals that filter their pastes do. Only xterm makes text of this
// shape, and only for a paste.
function limpaColagem(texto, marcas) {
  if (!marcas) return texto;
  const {inicio, fim} = marcas;
  if (texto.length < inicio.length + fim.length || !texto.startsWith(inicio) ||
      !texto.endsWith(fim)) {
    return texto;
  }
  const dentro = texto.slice(inicio.length, texto.length - fim.length)
                     .replaceAll(inicio, '')
                     .replaceAll(fim, '')
                     .replaceAll('\x1b', '');
  return inicio + dentro + fim;
}

// Tab and Shift+Tab move on through the page, as everywhere else: the
// calculator never needs a tab, and a terminal that kept them would hold a
// keyboard-only visitor for good.
// WebKitGTK names Shift+Tab by GTK's key, which the web does not know: its
// code is still a tab's.
function saiDoTerminal(ev) {
  return (ev.key === 'Tab' || ev.keyCode === 9) && !ev.ctrlKey &&
      !ev.altKey && !ev.metaKey;
}

// --- the program ---

// Compiled once for the whole visit, as it downloads; each session is a new
// instance of it. From file:// nothing can be fetched: the WebAssembly then
// comes inside a script, loaded only there.
function compilaPrograma() {
  if (window.location.protocol === 'file:') {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = 'romanos-wasm.js';
      script.onload = resolve;
      script.onerror = () => reject(new Error('romanos-wasm.js not loaded'));
      document.head.append(script);
    }).then(() => {
      const texto = atob(window.romanosWasm);
      delete window.romanosWasm;
      const bytes = new Uint8Array(texto.length);
      for (let i = 0; i < texto.length; ++i) bytes[i] = texto.charCodeAt(i);
      return WebAssembly.compile(bytes);
    });
  }
  const pede = () => fetch('romanos.wasm').then((resposta) => {
    if (!resposta.ok) throw new Error(`romanos.wasm: ${resposta.status}`);
    return resposta;
  });
  // Started by the page's head, as soon as it was read. A server that does
  // not call it application/wasm only costs the streaming.
  const compilando = window.romanosCompilando || WebAssembly.compileStreaming(pede());
  delete window.romanosCompilando;
  return compilando.catch(
      () => pede()
                .then((resposta) => resposta.arrayBuffer())
                .then((bytes) => WebAssembly.compile(bytes)));
}
const programaCompilado = compilaPrograma();

// Resolves to the program, ready to run; aoFalhar(erro) if it cannot be.
function criaPrograma(meuConsole, aoFalhar) {
  return programaCompilado.then((modulo) => criaRomanos({
    romanosConsole: meuConsole,
    instantiateWasm(importacoes, recebe) {
      WebAssembly.instantiate(modulo, importacoes)
          .then((instancia) => recebe(instancia, modulo))
          .catch(aoFalhar);
      return {};
    },
  }));
}

// --- sessions ---

// The last sessions, oldest first, each {saida, escritos, fim, prontaEm}:
// saida is the last bytes the current session wrote (null once another has
// started), escritos how many it wrote in all, fim how it ended.
const kSessoesGuardadas = 10;

const estado = {
  terminal,
  sessoes: [],
  get atual() {
    return this.sessoes[this.sessoes.length - 1];
  },
};
window.romanos = estado;

let consoleAtual = null;
// The current session's instance of the program, once it has one.
let programaDaSessao = null;

function entradaDaUrl() {
  const parametros = new URLSearchParams(window.location.search);
  if (!parametros.has('entrada')) return null;
  return new TextEncoder().encode(parametros.get('entrada'));
}

function encerra(sessao, como) {
  if (sessao.fim !== null) return;
  sessao.fim = como;
  fimDaColagem();
  terminal.write('\r\n' + kFimDaSessao);
  anuncia(new TextEncoder().encode('\n' + kFimDaSessao));
}

function iniciaSessao(entrada) {
  // prontaEm: when the program first wrote, in ms from the navigation.
  // guardado: what was typed before that, for its first read.
  const sessao = {
    console: null,
    fim: null,
    prontaEm: null,
    guardado: '',
    get saida() {
      return this.console ? this.console.saida : null;
    },
    get escritos() {
      return this.console ? this.console.escritos : 0;
    },
  };
  let anunciados = 0;
  const meuConsole = new ConsoleRomanos({
    desenha: (texto) => {
      terminal.write(texto);
      const novos = meuConsole.escritos - anunciados;
      if (novos > 0) {
        const saida = meuConsole.saida;
        anuncia(saida.subarray(Math.max(0, saida.length - novos)));
        anunciados = meuConsole.escritos;
      }
      if (sessao.prontaEm === null && meuConsole.escritos > 0) {
        sessao.prontaEm = performance.now();
        // After this write, so that the echo follows the prompt.
        setTimeout(() => {
          const guardado = sessao.guardado;
          sessao.guardado = '';
          if (guardado) meuConsole.digita(guardado);
        }, 0);
      }
    },
    aoInterromper: () => encerra(sessao, 'interrompido'),
    aoEsperar: fimDaColagem,
    entrada,
    colunas: () => terminal.cols,
  });
  sessao.console = meuConsole;
  // Only the current session keeps what it wrote.
  const anterior = estado.atual;
  if (anterior) anterior.console = null;
  estado.sessoes.push(sessao);
  if (estado.sessoes.length > kSessoesGuardadas) estado.sessoes.shift();
  consoleAtual = meuConsole;
  programaDaSessao = null;
  const falhou = (erro) => {
    console.error(erro);
    encerra(sessao, 'falhou');
  };
  // No command line in a page: argc 1, and argv is never read then.
  criaPrograma(meuConsole, falhou)
      .then((programa) => {
        programaDasLarguras = programa;
        programaDaSessao = programa;
        return programa.ccall(
            'main', 'number', ['number', 'number'], [1, 0], {async: true});
      })
      .then(() => encerra(sessao, 'terminou'))
      // A program that failed has ended all the same: the next key starts
      // a new one.
      .catch(falhou);
}

terminal.onData((dados) => {
  let texto = limpaColagem(dados, consoleAtual.colagem);
  const sessao = estado.atual;
  if (sessao.fim !== null) {
    terminal.write('\r\n\r\n');
    iniciaSessao(null);
    return;
  }
  if (sessao.prontaEm === null || sessao.guardado !== '') {
    // Ctrl-C and Ctrl-\ act at once, and drop what was typed before them,
    // as a terminal flushes its input on a signal.
    const sinal = texto.search(/[\x03\x1c]/);
    if (sinal < 0) {
      sessao.guardado += texto;
      return;
    }
    sessao.guardado = '';
    texto = texto.slice(sinal);
  }
  anunciaColagem(texto);
  consoleAtual.digita(texto);
});

// A phone turned, a window narrowed or widened: xterm reflows the rows it
// holds, but not the one being edited, and not as the program counts them.
// The program draws its prompt and line again at once, at the new width.
// Only the width matters: an on-screen keyboard changes the height alone.
let larguraAvisada = terminal.cols;
function avisaNovaLargura(colunas) {
  if (colunas === larguraAvisada) return;
  larguraAvisada = colunas;
  if (programaDaSessao === null || estado.atual.fim !== null) return;
  programaDaSessao._romanos_redimensiona(colunas);
  consoleAtual.acordaQuemEspera();
}
terminal.onResize(({cols}) => avisaNovaLargura(cols));

iniciaSessao(entradaDaUrl());
terminal.focus();

// --- offline ---

// Over http the site keeps a copy of itself for visits without a network;
// that can wait until the calculator is ready. From file:// there is no
// need, and no service worker.
function guardaOSite() {
  if (!('serviceWorker' in navigator) || window.location.protocol === 'file:') {
    return;
  }
  navigator.serviceWorker.register('sw.js').catch((erro) => {
    console.warn('offline copy not kept:', erro);
  });
}
if (document.readyState === 'complete') {
  setTimeout(guardaOSite, 0);
} else {
  window.addEventListener('load', () => setTimeout(guardaOSite, 0));
}
})();
