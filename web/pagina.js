// The page: a heading, a line of help, one terminal as wide as 80 columns
// beside (or above) the rules and a button that copies the last result, and
// the calculator run in the terminal. The other scripts of the page each
// keep one part of it in window.romanosPagina; this one starts them, in
// order, on the page's state, window.romanos, which the tests read too:
// its terminal, its sessions and the current one (romanos.atual).
(async function(pagina) {
'use strict';

// Making the terminal and opening it are each a long piece of work: between
// them the browser gets its turn (to paint, or take a key), so that a slow
// phone never stops answering while the page starts.
const vez = () => globalThis.scheduler?.yield?.() ??
    new Promise((r) => setTimeout(r, 0));

// How long the terminal waits for the program before it opens without it.
const kEsperaPeloPrograma = 250;

const porId = (id) => document.getElementById(id);
const estado = {
  elementos: {
    principal: porId('principal'),
    area: porId('terminal'),
    lado: porId('lado'),
    regras: porId('regras'),
    caixaDoLeitor: porId('leitor'),
    anuncios: porId('anuncios'),
    botaoDeCopia: porId('copia'),
    avisoDeCopia: porId('copiado'),
    calculo: porId('calculo'),
    calculoRomano: porId('calculo-romano'),
    calculoDecimal: porId('calculo-decimal'),
  },
  terminal: null,
  ajuste: null,
  // The font's measures, the width the terminal was last fitted to, and the
  // forecast it was made with until the first fit takes it.
  medida: {medidor: null, larguraAjustada: null, previsto: null},
  // What the screen reader has still to hear.
  leitor: {linhasProntas: [], publicacaoMarcada: false, colando: false},
  // The program, compiled once; the current session's instance of it, once
  // it has one; the instance the widths are asked of (any, the last).
  programaCompilado: null,
  programaDaSessao: null,
  programaDasLarguras: null,
  // The editing and signal keys, as the first program to start said them
  // (ConsoleRomanos.teclas): every session runs the same program.
  teclas: null,
  sessoes: [],
  consoleAtual: null,
  larguraAvisada: 0,
  alturaAvisada: 0,
  // Set by the parts that keep them: the text being composed (texto.js),
  // the last result of the session (copia.js).
  texto: null,
  copia: null,
  get atual() {
    return this.sessoes[this.sessoes.length - 1];
  },
};

const inicial = pagina.tamanho.previsao(estado);
// What xterm itself says to a screen reader (the name of the field that
// takes the keys), in the page's language.
Terminal.strings.promptLabel = 'Entrada da calculadora';
Terminal.strings.tooMuchOutput =
    'Texto demais para anunciar; leia-o pelas linhas do terminal';
const terminal = new Terminal({
  screenReaderMode: pagina.leitor.escolhido(),
  cursorBlink: true,
  fontFamily: 'monospace',
  fontSize: inicial.tamanho,
  overviewRuler: pagina.tamanho.regua(inicial.estreita),
  cols: inicial.cols,
  rows: inicial.rows,
  scrollback: 5000,
  // For terminal.unicode, which takes the program's widths.
  allowProposedApi: true,
});
estado.terminal = terminal;
estado.ajuste = new FitAddon.FitAddon();
terminal.loadAddon(estado.ajuste);
// The program compiles off the page's thread, but its bytes reach the
// compiler, and its end the page, only in the page's own turns: in
// WebKitGTK and Firefox, while the page made its terminal. So the page
// yields until the first session's instance of it is made (or for a while,
// should it come slowly), and then opens the terminal, starts the program
// and writes its first screen in one piece, rather than have the prompt
// wait for the frame after, or for the instance.
estado.programaCompilado = pagina.sessoes.compila();
const primeira = pagina.sessoes.preparaAPrimeira(estado);
await Promise.all([
  vez(),
  Promise.race([
    primeira.programa.catch(() => {}),
    new Promise((r) => setTimeout(r, kEsperaPeloPrograma)),
  ]),
]);
// Opened, fitted and its program started in one piece: yielding between
// them had the first prompt wait for a frame of the empty terminal and
// another of it fitted.
terminal.open(estado.elementos.area);
pagina.leitor.liga(estado);
pagina.tamanho.acompanha(estado);
pagina.texto.liga(estado);
pagina.copia.liga(estado);
pagina.larguras.usa(estado);

window.romanos = estado;
pagina.sessoes.comeca(estado, primeira);
terminal.focus();
pagina.sessoes.guardaOSiteDepois(estado);
})(window.romanosPagina ||= {});
