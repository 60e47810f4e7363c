// The page's terminal at the size of the screen: how many columns, at which
// font, how wide its area is, and the part of the window left to see (an
// on-screen keyboard up, the rules give way), with the rules' box ended
// where a block of them ends.
(function(pagina) {
'use strict';

// The longest prompt with a numeral of 8 letters fills 56 columns; 80 is
// what people expect of a terminal, and no more is ever needed.
const kColunasMinimas = 56;
const kColunasPreferidas = 80;
// Fonts from the largest down, for each width in columns: 80 columns only
// at a size that reads easily, 56 on a small phone even at 10 px, where
// that is what keeps every prompt on one row.
const kEscolhas = [
  {colunas: kColunasPreferidas, fontes: [16, 15, 14, 13, 12]},
  {colunas: kColunasMinimas, fontes: [16, 15, 14, 13, 12, 11, 10]},
];
const kFonteMinima = 10;
// On a narrow (touch) screen the terminal is scrolled by dragging it, and
// every pixel of width is a column.
const kLarguraEstreita = 600;
const kBarraEstreita = 6;
// xterm's own scrollbar width, elsewhere.
const kBarraNormal = 14;

const px = (valor) => parseFloat(valor) || 0;

// The width the terminal's area may take: the page's main part, less the
// side column when that stands beside it, at its narrowest (it takes what
// the terminal leaves).
function larguraLivre({principal, lado}) {
  const estilo = getComputedStyle(principal);
  let livre = principal.clientWidth - px(estilo.paddingLeft) - px(estilo.paddingRight);
  if (estilo.flexDirection === 'row') {
    livre -= px(getComputedStyle(lado).minWidth) + px(estilo.columnGap);
  }
  return Math.max(0, Math.floor(livre));
}

// The rules' box, where it cannot show them all, ends after the last of
// their blocks it shows whole: never across a row, and never in the middle
// of a sentence (the rest scrolls, as its shade says).
const kBlocosDasRegras = 'h2, h3, p, li, dt, dd, #letras > div';
function cortaAsRegras({regras}) {
  regras.style.maxHeight = '';
  const cabe = regras.clientHeight;
  if (cabe === 0 || regras.scrollHeight <= cabe) return;
  const topo = regras.getBoundingClientRect().top + regras.clientTop - regras.scrollTop;
  let fim = 0;
  for (const bloco of regras.querySelectorAll(kBlocosDasRegras)) {
    const baixo = bloco.getBoundingClientRect().bottom - topo;
    if (baixo <= cabe) fim = Math.max(fim, baixo);
  }
  if (fim > 0) regras.style.maxHeight = `${Math.ceil(fim)}px`;
}

function medidaDaFonte(medida, tamanho) {
  medida.medidor ||= document.createElement('canvas').getContext('2d');
  medida.medidor.font = `${tamanho}px monospace`;
  const w = medida.medidor.measureText('W');
  const pixels = window.devicePixelRatio || 1;
  const linha = Math.ceil((w.fontBoundingBoxAscent + w.fontBoundingBoxDescent) *
                          pixels) / pixels;
  return {coluna: w.width, linha};
}

// The largest font that gives 80 columns, else the largest that gives 56,
// and the area made as wide as those columns and no wider. The font's own
// measure foresees the grid the terminal will fit to it, before there is a
// terminal to ask: the terminal is made with it, since every change of
// font or size costs it a full measure and a redraw. (This is only a
// forecast, worked out as xterm's fit does: the terminal's own figure then
// has the last word, since it rounds as the browser draws.)
function previsao(estado) {
  const {area} = estado.elementos;
  acompanhaVisivel();
  cortaAsRegras(estado.elementos);
  const livre = larguraLivre(estado.elementos);
  const estreita = livre < kLarguraEstreita;
  const barra = estreita ? kBarraEstreita : kBarraNormal;
  const estilo = getComputedStyle(area);
  const margens = px(estilo.paddingLeft) + px(estilo.paddingRight) +
      px(estilo.borderLeftWidth) + px(estilo.borderRightWidth);
  const cabe = livre - margens - barra;
  let escolha = null;
  for (const {colunas, fontes} of kEscolhas) {
    for (const tamanho of fontes) {
      const {coluna} = medidaDaFonte(estado.medida, tamanho);
      if (cabe / coluna >= colunas) {
        escolha = {tamanho, colunas, coluna};
        break;
      }
    }
    if (escolha) break;
  }
  escolha ||= {tamanho: kFonteMinima, colunas: 0,
               coluna: medidaDaFonte(estado.medida, kFonteMinima).coluna};
  // xterm's fit reads the area's width in whole pixels: one more than the
  // columns need leaves no room for another.
  const conteudo = escolha.colunas ?
      Math.min(livre - margens, Math.ceil(escolha.colunas * escolha.coluna + barra) + 1) :
      livre - margens;
  area.style.width = `${Math.max(0, conteudo)}px`;
  // The side column below it, and the heading above, take its width.
  document.documentElement.style.setProperty(
      '--largura-do-terminal', `${conteudo + margens}px`);
  const {linha} = medidaDaFonte(estado.medida, escolha.tamanho);
  // Nothing to measure (a page not shown: its sizes are 'auto'): the
  // terminal's defaults, which the first fit on show corrects.
  const cols = Math.floor((conteudo - barra) / escolha.coluna);
  const rows = Math.floor(parseInt(estilo.height, 10) / linha);
  estado.medida.previsto = {
    livre,
    estreita,
    tamanho: escolha.tamanho,
    colunas: escolha.colunas,
    cols: Number.isFinite(cols) && cols >= 2 ? cols : kColunasPreferidas,
    rows: Number.isFinite(rows) && rows >= 1 ? rows : 24,
  };
  return estado.medida.previsto;
}

// The scrollbar's width. xterm draws its overview ruler wherever one is
// given a width, but the page puts no marks on it: its stylesheet hides it.
const regua = (estreita) => estreita ? {width: kBarraEstreita} : {};

function colunasCom(estado, tamanho) {
  const {terminal, ajuste} = estado;
  if (terminal.options.fontSize !== tamanho) terminal.options.fontSize = tamanho;
  return ajuste.proposeDimensions()?.cols || 0;
}

function ajustaAoTamanho(estado) {
  const {terminal, ajuste, medida} = estado;
  const livre = larguraLivre(estado.elementos);
  cortaAsRegras(estado.elementos);
  if (livre !== medida.larguraAjustada) {
    medida.larguraAjustada = livre;
    // The first fit, just after the page made the terminal from its
    // forecast at this very width, takes that one rather than lay the page
    // out again to make it anew.
    const {estreita, tamanho, colunas} =
        medida.previsto?.livre === livre ? medida.previsto : previsao(estado);
    medida.previsto = null;
    if (terminal.options.overviewRuler?.width !== regua(estreita).width) {
      terminal.options.overviewRuler = regua(estreita);
    }
    let cabe = tamanho;
    while (cabe > kFonteMinima && colunasCom(estado, cabe) < colunas) --cabe;
    if (terminal.options.fontSize !== cabe) terminal.options.fontSize = cabe;
    mideOsCaracteres(terminal);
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
function mideOsCaracteres(terminal) {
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
// The keyboard is up when a touch screen shows much less of the page than
// the screen is tall (its browser's bars take less than a quarter): the
// rules give their room to the terminal then.
const kTecladoAberto = 0.75;
const toque = window.matchMedia('(pointer: coarse)');
function acompanhaVisivel() {
  const visivel = window.visualViewport;
  if (!visivel) return;
  // Zoomed in, the visible part is smaller but the keyboard is not up.
  const altura = Math.round(visivel.height * visivel.scale);
  const raiz = document.documentElement;
  raiz.style.setProperty('--altura', `${altura}px`);
  raiz.classList.toggle('teclado-aberto',
                        toque.matches && altura < kTecladoAberto * window.screen.height);
  if (visivel.scale === 1) window.scrollTo(0, 0);
}

// Follows the window, the keyboard, the area itself (shown after being
// hidden, say) and the rules' box (the copy button's row beside it grown)
// from now on.
function acompanha(estado) {
  window.visualViewport?.addEventListener('resize', acompanhaVisivel);
  acompanhaVisivel();
  ajustaAoTamanho(estado);
  const observa = new ResizeObserver(() => ajustaAoTamanho(estado));
  observa.observe(estado.elementos.principal);
  observa.observe(estado.elementos.area);
  observa.observe(estado.elementos.regras);
}

pagina.tamanho = {previsao, regua, acompanha};
})(window.romanosPagina ||= {});
