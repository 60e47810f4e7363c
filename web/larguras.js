// The program's line editor moves the cursor by the columns it counts for
// each character, and takes a character with the marks and joined emoji
// that follow it as one; xterm must draw them in those columns, or the
// screen and the line part ways (a Backspace over an emoji would erase half
// a letter more).
// So xterm, and the page's own handling of text, ask the program itself,
// whose code every session shares: estado.programaDasLarguras, once there
// is one.
(function(pagina) {
'use strict';

// What the program cannot draw takes no column, as in xterm's own tables.
function largura(estado, ponto) {
  const programa = estado.programaDasLarguras;
  if (programa === null) return ponto < 32 ? 0 : 1;
  const l = programa._romanos_largura(ponto);
  return l < 0 ? 0 : l > 2 ? 2 : l;
}

function junta(estado, anterior, ponto) {
  const programa = estado.programaDasLarguras;
  return programa !== null && programa._romanos_junta(anterior, ponto) !== 0;
}

// xterm hands each character the value given for the one before it (0 after
// a control or a sequence): the character itself, its cell's width, and
// whether it joined the cell before. As terminals draw them, and as the
// program counts, a character with columns of its own takes them even
// where it joins a grapheme (a family's second emoji, a skin tone), and
// only one of no width (a mark, a joiner) goes into the cell before.
function usa(estado) {
  estado.terminal.unicode.register({
    version: 'romanos',
    wcwidth: (ponto) => largura(estado, ponto),
    charProperties(ponto, anterior) {
      const daCelula = (anterior >> 1) & 3;
      const l = largura(estado, ponto);
      const juntou = l === 0 && anterior !== 0 && daCelula !== 0 &&
          junta(estado, anterior >> 3, ponto);
      return (ponto << 3) | ((juntou ? daCelula : l) << 1) | (juntou ? 1 : 0);
    },
  });
  estado.terminal.unicode.activeVersion = 'romanos';
}

// How many characters, as the program erases them, texto holds.
function caracteresNoPrograma(estado, texto) {
  let quantos = 0;
  let anterior = 0;
  for (const c of texto) {
    const ponto = c.codePointAt(0);
    if (quantos === 0 || !junta(estado, anterior, ponto)) ++quantos;
    anterior = ponto;
  }
  return quantos;
}

// Where the character, as the program takes it, that holds the code point
// at posicao in texto starts: a mark changed alone takes with it the letter
// it sits on.
function inicioDoCaractere(estado, texto, posicao) {
  while (posicao > 0 && posicao < texto.length) {
    const antes =
        posicao >= 2 && /[\udc00-\udfff]/.test(texto[posicao - 1]) ?
        posicao - 2 :
        posicao - 1;
    if (!junta(estado, texto.codePointAt(antes), texto.codePointAt(posicao))) {
      break;
    }
    posicao = antes;
  }
  return posicao;
}

pagina.larguras = {usa, caracteresNoPrograma, inicioDoCaractere};
})(window.romanosPagina ||= {});
