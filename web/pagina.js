// The page: one terminal over the whole window, and the calculator run in it
// one session after another. A session is a fresh instance of the program,
// as a new process would be.
//
// ?entrada=TEXT runs the first session with TEXT as standard input and no
// keyboard, as `romanos < file` does; the sessions after it use the keyboard.
// window.romanos keeps what each session wrote, byte for byte.
(function() {
'use strict';

const kFimDaSessao =
    'Programa encerrado. Pressione qualquer tecla para recomecar. . . ';

const terminal = new Terminal({
  screenReaderMode: true,
  cursorBlink: true,
  fontFamily: 'monospace',
  fontSize: 16,
  scrollback: 5000,
});
const ajuste = new FitAddon.FitAddon();
terminal.loadAddon(ajuste);
terminal.open(document.getElementById('terminal'));
ajuste.fit();
new ResizeObserver(() => ajuste.fit())
    .observe(document.getElementById('terminal'));

const estado = {
  terminal,
  // One entry per session: {saida: bytes written, fim: how it ended}.
  sessoes: [],
  get atual() {
    return this.sessoes[this.sessoes.length - 1];
  },
};
window.romanos = estado;

let consoleAtual = null;

function entradaDaUrl() {
  const parametros = new URLSearchParams(window.location.search);
  if (!parametros.has('entrada')) return null;
  return new TextEncoder().encode(parametros.get('entrada'));
}

function encerra(sessao, como) {
  if (sessao.fim !== null) return;
  sessao.fim = como;
  terminal.write('\r\n' + kFimDaSessao);
}

function iniciaSessao(entrada) {
  // prontaEm: when the program first wrote, in ms from the navigation.
  const sessao = {saida: null, fim: null, prontaEm: null};
  const meuConsole = new ConsoleRomanos({
    desenha: (texto) => {
      if (sessao.prontaEm === null) sessao.prontaEm = performance.now();
      terminal.write(texto);
    },
    aoInterromper: () => encerra(sessao, 'interrompido'),
    entrada,
    colunas: () => terminal.cols,
  });
  sessao.saida = meuConsole.saida;
  estado.sessoes.push(sessao);
  consoleAtual = meuConsole;
  // No command line in a page: argc 1, and argv is never read then.
  criaRomanos({romanosConsole: meuConsole})
      .then(
          (programa) => programa.ccall(
              'main', 'number', ['number', 'number'], [1, 0], {async: true}))
      .then(() => encerra(sessao, 'terminou'))
      // A program that failed has ended all the same: the next key starts
      // a new one.
      .catch((erro) => {
        console.error(erro);
        encerra(sessao, 'falhou');
      });
}

terminal.onData((texto) => {
  if (estado.atual.fim !== null) {
    terminal.write('\r\n\r\n');
    iniciaSessao(null);
    return;
  }
  consoleAtual.digita(texto);
});

iniciaSessao(entradaDaUrl());
terminal.focus();
})();
