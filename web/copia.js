// Copy, as on a desktop: with text selected in the terminal, Ctrl-C (and
// Ctrl-Shift-C, Ctrl-Insert, Cmd-C) copies it and the program goes on;
// without a selection Ctrl-C is the program's, and ends it. The last
// result is a button away, for a phone or for whoever does not select.
(function(pagina) {
'use strict';

// Where the program's result line shows the numeral, as it writes it.
const kResultado = /\n O resultado e: +(\S+)\n/g;
const kAvisoMs = 2500;
const kLinhaGuardada = 64;

function ehTeclaDeCopia(ev) {
  const letra = ev.key === 'c' || ev.key === 'C';
  if (ev.altKey) return false;
  if (ev.metaKey) return letra && !ev.ctrlKey;
  return ev.ctrlKey && (letra || ev.key === 'Insert');
}

// Puts texto on the clipboard. The copy event is the one way every engine
// lets a page fill the clipboard during a key or a click, from file:// too;
// the asynchronous API is the fallback.
function copia(texto) {
  let feito = false;
  const preenche = (ev) => {
    ev.clipboardData.setData('text/plain', texto);
    ev.preventDefault();
    ev.stopImmediatePropagation();
    feito = true;
  };
  document.addEventListener('copy', preenche, true);
  try {
    document.execCommand('copy');
  } catch {
  } finally {
    document.removeEventListener('copy', preenche, true);
  }
  if (feito) return Promise.resolve();
  if (!navigator.clipboard) return Promise.reject(new Error('no clipboard'));
  return navigator.clipboard.writeText(texto);
}

// Said to a screen reader, whatever the mode, and shown for a moment.
function avisa(estado, texto, visivel) {
  pagina.leitor.diz(estado, texto);
  const {avisoDeCopia} = estado.elementos;
  avisoDeCopia.textContent = visivel;
  clearTimeout(estado.copia.relogio);
  estado.copia.relogio = setTimeout(() => {
    avisoDeCopia.textContent = '';
  }, kAvisoMs);
}

function copiaEAvisa(estado, texto, oQue) {
  return copia(texto).then(
      () => avisa(estado, `${oQue} copiado para a área de transferência.`, 'Copiado.'),
      () => avisa(estado, 'Não foi possível copiar.', 'Não foi possível copiar.'));
}

// For xterm's key handler: true when the key copied, so that xterm leaves
// it alone (every event of it: down, press and up).
function comTecla(estado, ev) {
  const {terminal} = estado;
  if (!ehTeclaDeCopia(ev) || !terminal.hasSelection()) return false;
  if (ev.type === 'keydown') {
    ev.preventDefault();
    copiaEAvisa(estado, terminal.getSelection(), 'Texto selecionado');
  }
  return true;
}

// What the program wrote, as text, in the pieces it wrote it: the last
// result line in it, whole, even across two pieces.
function acompanhaSaida(estado, texto) {
  const c = estado.copia;
  const junto = c.resto + texto;
  let ultimo = null;
  for (const achado of junto.matchAll(kResultado)) ultimo = achado[1];
  // The start of a line not yet ended, kept for the next piece (a result
  // line is far shorter than this).
  const fim = junto.lastIndexOf('\n');
  c.resto = (fim < 0 ? junto : junto.slice(fim)).slice(-kLinhaGuardada);
  if (ultimo === null) return;
  c.ultimo = ultimo;
  const {botaoDeCopia} = estado.elementos;
  botaoDeCopia.disabled = false;
  botaoDeCopia.textContent = `Copiar ${ultimo}`;
}

function liga(estado) {
  estado.copia = {ultimo: null, resto: '\n', relogio: null};
  const {botaoDeCopia} = estado.elementos;
  // A click or a tap never takes the focus from the terminal (nor, on a
  // phone, the keyboard away).
  botaoDeCopia.addEventListener('mousedown', (ev) => ev.preventDefault());
  botaoDeCopia.addEventListener('click', () => {
    if (estado.copia.ultimo === null) return;
    copiaEAvisa(estado, estado.copia.ultimo, estado.copia.ultimo);
    // Reached from the keyboard, it was a detour: typing goes on.
    estado.terminal.focus();
  });
}

pagina.copia = {liga, comTecla, acompanhaSaida};
})(window.romanosPagina ||= {});
