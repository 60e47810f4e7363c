// What the browser tests run inside the page, the same in every engine: the
// screen and the output as the page holds them, and the event sequences of
// the ways text arrives that a driver cannot make itself (an on-screen
// keyboard, dictation, an autocorrect, an IME, a context-menu paste). Each
// sequence is the one browsers give, with the textarea changed between
// beforeinput and input as the browser would, one task per key.
export const kAjudantes = String.raw`
const t = window.romanos.terminal;
const area = t.textarea;
const pausa = () => new Promise((r) => setTimeout(r, 0));
const saida = () => String.fromCharCode(...window.romanos.atual.saida);
async function tela() {
  await new Promise((desenhado) => t.write('', desenhado));
  const b = t.buffer.active;
  const linhas = [];
  for (let i = 0; i < b.length; ++i)
    linhas.push(b.getLine(i).translateToString(true));
  while (linhas.length > 0 && linhas[linhas.length - 1] === '') linhas.pop();
  return linhas;
}
function tecla229(tipo) {
  const e = new KeyboardEvent(tipo, {
    key: 'Unidentified', bubbles: true, cancelable: true, composed: true});
  Object.defineProperty(e, 'keyCode', {get: () => 229});
  Object.defineProperty(e, 'which', {get: () => 229});
  area.dispatchEvent(e);
}
// One change to the textarea: data replaces the substitui characters before
// the caret; a deletion takes the one before it.
function muda(inputType, data, substitui = 0) {
  const antes = new InputEvent('beforeinput', {
    inputType, data, bubbles: true, cancelable: true, composed: true});
  if (!area.dispatchEvent(antes)) return;
  const v = area.value;
  const fim = area.selectionEnd;
  let inicio = fim - substitui;
  let novo = /^insert(LineBreak|Paragraph)$/.test(inputType) ? '\n' : data || '';
  if (inputType.startsWith('delete')) {
    inicio = Math.max(0, fim - 1);
    novo = '';
  }
  area.value = v.slice(0, inicio) + novo + v.slice(fim);
  area.setSelectionRange(inicio + novo.length, inicio + novo.length);
  area.dispatchEvent(new InputEvent('input', {
    inputType, data, bubbles: true, composed: true}));
}
// An on-screen keyboard: a keydown with keyCode 229 around each change.
async function teclado(passos) {
  for (const [tipo, dados] of passos) {
    tecla229('keydown');
    muda(tipo, dados);
    tecla229('keyup');
    await pausa();
  }
}
const letras = (texto) => [...texto].map((c) => c === '\n' ?
    ['insertLineBreak', null] : ['insertText', c]);
// Text with no key event at all: dictation, an emoji panel, an autocorrect.
async function semTecla(tipo, dados, substitui = 0) {
  muda(tipo, dados, substitui);
  await pausa();
}
// A composition whose text goes through partes, the last one kept; it starts
// over the substitui characters before the caret, as a phone's keyboard does
// when it takes up a word again. Without the pause at its end, the next one
// starts in the same task, as Korean syllables do.
async function compoe(partes, substitui = 0, pausaNoFim = true) {
  const opcoes = {bubbles: true, cancelable: true, composed: true};
  area.dispatchEvent(new CompositionEvent('compositionstart', {...opcoes, data: ''}));
  let inicio = area.selectionEnd - substitui;
  let fim = area.selectionEnd;
  for (const parte of partes) {
    area.dispatchEvent(new CompositionEvent('compositionupdate', {...opcoes, data: parte}));
    area.dispatchEvent(new InputEvent('beforeinput', {
      ...opcoes, cancelable: false, inputType: 'insertCompositionText',
      data: parte, isComposing: true}));
    area.value = area.value.slice(0, inicio) + parte + area.value.slice(fim);
    fim = inicio + parte.length;
    area.setSelectionRange(fim, fim);
    area.dispatchEvent(new InputEvent('input', {
      ...opcoes, inputType: 'insertCompositionText', data: parte, isComposing: true}));
    await pausa();
  }
  area.dispatchEvent(new CompositionEvent('compositionend', {
    ...opcoes, data: partes[partes.length - 1]}));
  if (!pausaNoFim) return;
  await pausa();
  await pausa();
}
// Paste from the context menu: the event on the textarea, which xterm moves
// under the pointer for it.
async function colaDoMenu(texto) {
  const dados = new DataTransfer();
  dados.setData('text/plain', texto);
  const e = new ClipboardEvent('paste', {
    clipboardData: dados, bubbles: true, cancelable: true, composed: true});
  // Firefox gives an event made by a page an empty clipboardData.
  if (!e.clipboardData || e.clipboardData.getData('text/plain') !== texto)
    Object.defineProperty(e, 'clipboardData', {get: () => dados});
  area.dispatchEvent(e);
  await pausa();
}
`;

// An expression to evaluate in the page with the helpers above in scope.
export function comAjudantes(expressao) {
  return `(async () => { ${kAjudantes}; return await (${expressao}); })()`;
}
