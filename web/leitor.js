// Screen-reader mode: the page's own log of what the program says, and what
// the page says itself (a long paste, a copy).
//
// ?leitor=1 (or the box on the page) turns it on, ?leitor=0 off; the choice
// holds for the rest of the visit.
(function(pagina) {
'use strict';

const kGuardaLeitor = 'romanos.leitor';
// The log keeps the last entries only; a screen reader has read them as they
// came.
const kAnunciosGuardados = 20;
// A paste of this many lines or more is announced by its count: its
// output, prompt after prompt, would say nothing a person could follow.
const kColagemLonga = 10;

function escolhido() {
  const parametros = new URLSearchParams(window.location.search);
  if (parametros.has('leitor')) {
    const ligado = parametros.get('leitor') === '1';
    guarda(ligado);
    return ligado;
  }
  try {
    return window.sessionStorage.getItem(kGuardaLeitor) === '1';
  } catch {
    // Storage refused (some browsers from file://): the URL still works.
    return false;
  }
}

function guarda(ligado) {
  try {
    window.sessionStorage.setItem(kGuardaLeitor, ligado ? '1' : '0');
  } catch {
  }
}

const ligado = (estado) => estado.elementos.caixaDoLeitor.checked;

function escolhe(estado, sim) {
  estado.terminal.options.screenReaderMode = sim;
  guarda(sim);
  estado.elementos.anuncios.replaceChildren();
  estado.leitor.linhasProntas = [];
  estado.leitor.colando = false;
  calaRegiaoDoTerminal(estado.terminal);
}

// xterm.js announces output in a live region of its own, but empties it only
// on a key it handled itself, and stops at 20 lines until then: with text that
// comes from dictation or an on-screen keyboard it soon falls silent. The page
// announces the program's output in its own log instead, and hides xterm's
// region so that nothing is read twice.
function calaRegiaoDoTerminal(terminal) {
  terminal.element.querySelector('.live-region')
      ?.setAttribute('aria-hidden', 'true');
}

// The box is a checkbox like any other: ticked, it keeps the focus (a
// screen reader says its new state there), and Tab, the next stop, goes back
// to the terminal.
function liga(estado) {
  const {caixaDoLeitor} = estado.elementos;
  caixaDoLeitor.checked = estado.terminal.options.screenReaderMode;
  caixaDoLeitor.addEventListener('change', () => {
    escolhe(estado, caixaDoLeitor.checked);
  });
  calaRegiaoDoTerminal(estado.terminal);
}

// What the program wrote, as text, one entry for each line, given once the
// program stops writing. The program writes when it is about to read, so the
// end of what it wrote is the end of a line too: the prompt, which the echo
// of what is typed then ends. antesDoPedido, if given, is the page's own
// line about it, said after the program's lines and before that prompt.
function anuncia(estado, texto, antesDoPedido = null) {
  if (!ligado(estado)) return;
  const leitor = estado.leitor;
  const linhas = texto.split('\n');
  if (antesDoPedido !== null) linhas.splice(linhas.length - 1, 0, antesDoPedido);
  for (const linha of linhas) {
    const limpa = linha.trim();
    if (limpa) leitor.linhasProntas.push(limpa);
  }
  // Only the last lines could ever be announced.
  if (leitor.linhasProntas.length > 2 * kAnunciosGuardados) {
    leitor.linhasProntas = leitor.linhasProntas.slice(-kAnunciosGuardados);
  }
  if (!leitor.colando && !leitor.publicacaoMarcada) {
    leitor.publicacaoMarcada = true;
    setTimeout(() => publica(estado), 0);
  }
}

function publica(estado) {
  const leitor = estado.leitor;
  leitor.publicacaoMarcada = false;
  const linhas = leitor.linhasProntas;
  leitor.linhasProntas = [];
  if (leitor.colando) return;
  for (const linha of linhas.slice(-kAnunciosGuardados)) diz(estado, linha);
}

// One entry in the log, whatever the mode: what the page itself has to say.
function diz(estado, texto) {
  const {anuncios} = estado.elementos;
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

// A long paste is being taken in: its output is not read out, and the line
// the program waits at is announced once it has taken it all. Meanwhile
// xterm's own screen-reader support is off: it follows every character
// drawn, and would make the paste several times slower for a screen that
// nobody could read as it flies by.
function anunciaColagem(estado, texto) {
  if (!ligado(estado)) return;
  let linhas = 0;
  for (let i = texto.indexOf('\r'); i >= 0; i = texto.indexOf('\r', i + 1)) {
    ++linhas;
  }
  if (linhas < kColagemLonga) return;
  // What came before it is still said first.
  if (!estado.leitor.colando) publica(estado);
  estado.leitor.colando = true;
  estado.terminal.options.screenReaderMode = false;
  diz(estado, `${emMilhares(linhas)} linhas coladas`);
}

// The program waits for keys and has none: a long paste is all taken in,
// and the line it waits at is said.
function fimDaColagem(estado) {
  const leitor = estado.leitor;
  if (!leitor.colando) return;
  leitor.colando = false;
  estado.terminal.options.screenReaderMode = ligado(estado);
  calaRegiaoDoTerminal(estado.terminal);
  leitor.linhasProntas = leitor.linhasProntas.slice(-1);
  publica(estado);
}

pagina.leitor = {escolhido, liga, anuncia, diz, anunciaColagem, fimDaColagem};
})(window.romanosPagina ||= {});
