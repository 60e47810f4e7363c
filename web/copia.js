// Copy, as on a desktop: with text selected in the terminal, Ctrl-C (and
// Ctrl-Shift-C, Ctrl-Insert, Cmd-C) copies it and the program goes on;
// without a selection Ctrl-C is the program's, and ends it. The last
// result of the session is a button away, for a phone or for whoever does
// not select, and beside it the last calculation in both notations, as the
// program tells of it (console.js).
(function(pagina) {
'use strict';

const kAvisoMs = 2500;
// The button when it has nothing to copy, and why.
const kNenhumCalculo = 'Copiar: nenhum resultado ainda';
const kSemResultado = 'Copiar: cálculo sem resultado';
// The menu's operations, 1 to 4, as written between two numbers.
const kSinais = ['+', '\u2212', '\u00d7', '\u00f7'];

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

// A number as written in a calculation: a minus sign, not a hyphen.
const emDecimal = (n) => (n < 0 ? '\u2212' + -n : String(n));

// The calculation's two lines: the numerals and the result or what the
// program said instead; the values and the result in decimal.
function linhas(calculo) {
  const sinal = kSinais[calculo.operation - 1];
  const romanos = `${calculo.firstNumeral} ${sinal} ${calculo.secondNumeral}`;
  const decimais =
      `${emDecimal(calculo.firstValue)} ${sinal} ${emDecimal(calculo.secondValue)}`;
  return {
    romano: calculo.recusa === null ? `${romanos} = ${calculo.resultNumeral}` :
                                      `${romanos}: ${calculo.recusa}`,
    decimal: calculo.result === null ? decimais :
                                       `${decimais} = ${emDecimal(calculo.result)}`,
  };
}

// The button, and the calculation beside it, for what the session has
// done last (null: nothing yet).
function mostra(estado, calculo) {
  const {botaoDeCopia, calculo: painel, calculoRomano, calculoDecimal} =
      estado.elementos;
  const numeral = calculo?.resultNumeral || null;
  estado.copia.ultimo = numeral;
  botaoDeCopia.disabled = numeral === null;
  if (numeral !== null) {
    botaoDeCopia.textContent = `Copiar ${numeral}`;
  } else {
    botaoDeCopia.textContent = calculo === null ? kNenhumCalculo : kSemResultado;
  }
  painel.hidden = calculo === null;
  if (calculo === null) return null;
  const {romano, decimal} = linhas(calculo);
  calculoRomano.textContent = romano;
  calculoDecimal.textContent = decimal;
  return decimal;
}

// The program has answered a calculation: what a screen reader hears of
// it besides the program's own words, which the page says with them.
function conhece(estado, calculo) {
  return `Em decimal: ${mostra(estado, calculo)}`;
}

// A new session has done nothing yet.
function esquece(estado) {
  mostra(estado, null);
}

function liga(estado) {
  estado.copia = {ultimo: null, relogio: null};
  esquece(estado);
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

pagina.copia = {liga, comTecla, conhece, esquece};
})(window.romanosPagina ||= {});
