// Text from the browser to the program, and the keys the page keeps from it.
//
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
// difference, as Backspaces (the program's erase key, as the Backspace key
// sends it) and the new text. Composition is given whole when it ends, so
// that a dead key's accent is never a key of its own. The editing keys are
// the program's, as it said them (estado.teclas); a change made before any
// program has said them waits for it.
(function(pagina) {
'use strict';

// Nothing in the textarea to delete, yet the person meant it: the program
// still has the text. Each by the name of the program's key.
const kApagaSemTexto = {
  deleteContentBackward: 'apaga',
  deleteWordBackward: 'apagaPalavra',
  deleteSoftLineBackward: 'apagaLinha',
  deleteHardLineBackward: 'apagaLinha',
};

// Tells the program how the textarea's text went from de to para.
function entrega(estado, de, para) {
  const {teclas} = estado;
  const t = estado.texto;
  if (teclas === null) {
    if (t.desde === null) t.desde = de;
    return;
  }
  if (t.desde !== null) {
    de = t.desde;
    t.desde = null;
  }
  const {larguras} = pagina;
  let comum = 0;
  while (comum < de.length && comum < para.length && de[comum] === para[comum])
    ++comum;
  // Never half of a character outside the BMP.
  if (comum > 0 && /[\ud800-\udbff]/.test(de[comum - 1])) --comum;
  comum = larguras.inicioDoCaractere(estado, de, comum);
  const novo = para.slice(comum);
  const texto =
      teclas.apaga.repeat(
          larguras.caracteresNoPrograma(estado, de.slice(comum))) +
      novo.replace(/\r?\n/g, '\r');
  // A line ended starts the textarea afresh, as xterm does at Enter.
  if (/\n/.test(novo)) estado.terminal.textarea.value = '';
  if (texto) estado.terminal.input(texto, true);
}

// What is being composed, drawn over the terminal at the cursor.
function mostraComposicao(estado, texto) {
  const {terminal} = estado;
  const {area} = estado.elementos;
  const composicao = estado.texto.composicao;
  composicao.textContent = texto;
  composicao.hidden = texto === '';
  if (composicao.hidden) return;
  const tela = terminal.element.querySelector('.xterm-screen');
  const retangulo = tela.getBoundingClientRect();
  const base = area.getBoundingClientRect();
  const largura = retangulo.width / terminal.cols;
  const altura = retangulo.height / terminal.rows;
  const b = terminal.buffer.active;
  composicao.style.left = `${retangulo.left - base.left + b.cursorX * largura}px`;
  composicao.style.top = `${
      retangulo.top - base.top + (b.baseY + b.cursorY - b.viewportY) * altura}px`;
  composicao.style.font = `${terminal.options.fontSize}px monospace`;
  composicao.style.lineHeight = `${altura}px`;
}

function fechaComposicao(estado) {
  const t = estado.texto;
  const area = estado.terminal.textarea;
  clearTimeout(t.fimPendente);
  t.fechando = false;
  if (t.antesDaComposicao === null) return;
  const de = t.antesDaComposicao;
  t.antesDaComposicao = null;
  entrega(estado, de, area.value);
  t.antes = area.value;
}

const compondo = (t, ev) => t.antesDaComposicao !== null || t.fechando || ev.isComposing;

// Each handler for the textarea, by event.
function tratadores(estado) {
  const t = estado.texto;
  const area = estado.terminal.textarea;
  const segura229 = (ev) => {
    if (ev.isComposing || ev.keyCode === 229) ev.stopPropagation();
  };
  return {
    keydown(ev) {
      t.teclaDoTerminal = false;
      segura229(ev);
    },
    keypress: segura229,
    keyup() {
      t.teclaDoTerminal = false;
    },
    compositionstart(ev) {
      ev.stopPropagation();
      // One composition ending as the next begins (Korean syllables do): the
      // first is given now, before the second changes the textarea.
      if (t.fechando) fechaComposicao(estado);
      if (t.antesDaComposicao === null) t.antesDaComposicao = area.value;
    },
    compositionupdate(ev) {
      ev.stopPropagation();
      mostraComposicao(estado, ev.data || '');
    },
    compositionend(ev) {
      ev.stopPropagation();
      mostraComposicao(estado, '');
      t.fechando = true;
      // Some engines change the textarea only after compositionend.
      t.fimPendente = setTimeout(() => fechaComposicao(estado), 0);
    },
    beforeinput(ev) {
      if (compondo(t, ev) || t.teclaDoTerminal) return;
      t.antes = area.value;
      const apaga = estado.teclas?.[kApagaSemTexto[ev.inputType]];
      if (apaga && area.selectionStart === 0 && area.selectionEnd === 0) {
        ev.preventDefault();
        estado.terminal.input(apaga, true);
      }
    },
    input(ev) {
      // xterm's own handling of it is what this replaces.
      ev.stopPropagation();
      if (compondo(t, ev)) return;
      if (!t.teclaDoTerminal && ev.inputType !== 'insertFromPaste') {
        entrega(estado, t.antes, area.value);
      }
      t.antes = area.value;
    },
  };
}

function tomaOTexto(estado) {
  const {terminal} = estado;
  const {area} = estado.elementos;
  const composicao = document.createElement('div');
  composicao.id = 'composicao';
  area.append(composicao);
  estado.texto = {
    antes: terminal.textarea.value,
    antesDaComposicao: null,
    fechando: false,
    fimPendente: null,
    // xterm sent something for the key being pressed: the change the key
    // then makes to the textarea is already given.
    teclaDoTerminal: false,
    composicao,
    // Where the text stood when a change came that waits for the program
    // to say its keys; null when none waits.
    desde: null,
  };
  terminal.onKey(() => {
    estado.texto.teclaDoTerminal = true;
  });
  mostraComposicao(estado, '');
  for (const [tipo, fazer] of Object.entries(tratadores(estado))) {
    area.addEventListener(tipo, (ev) => {
      if (ev.target === terminal.textarea) fazer(ev);
    }, true);
  }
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

// Ctrl-V pastes, as in any other field of a page; ^V means nothing to the
// program. With the key left to it, the browser makes a paste event,
// which xterm takes.
function cola(ev) {
  return ev.ctrlKey && !ev.altKey && !ev.metaKey &&
      (ev.key === 'v' || ev.key === 'V');
}

// The keys xterm never sees: those that leave the terminal, paste or copy.
function guardaTeclas(estado) {
  estado.terminal.attachCustomKeyEventHandler(
      (ev) => !saiDoTerminal(ev) && !cola(ev) && !pagina.copia.comTecla(estado, ev));
}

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

function liga(estado) {
  tomaOTexto(estado);
  guardaTeclas(estado);
  const {terminal} = estado;
  // A tap anywhere on the terminal puts the keyboard up.
  estado.elementos.area.addEventListener('click', () => {
    if (!terminal.hasSelection()) terminal.focus();
  });
  // Phones: capitals for the numerals, and no help that changes them.
  terminal.textarea.setAttribute('autocapitalize', 'characters');
  terminal.textarea.setAttribute('autocorrect', 'off');
  terminal.textarea.setAttribute('spellcheck', 'false');
}

// The program has said its keys: what waited for them goes.
function retoma(estado) {
  const t = estado.texto;
  if (t !== null && t.desde !== null) {
    entrega(estado, t.desde, estado.terminal.textarea.value);
  }
}

pagina.texto = {liga, limpaColagem, retoma};
})(window.romanosPagina ||= {});
