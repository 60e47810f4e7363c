// The console a session of the calculator runs on in the page: a terminal
// in key mode. It only carries bytes: what is typed or pasted goes to the
// program raw, and what the program writes is drawn. The program
// (platform/console_web.cpp) decodes the keys and edits the lines itself,
// as it does at a Linux terminal. Its signal keys (Ctrl-C and Ctrl-\) end
// it, as a terminal's do; the program says which they are as it starts,
// with the editing keys the page sends for a change to its text field. It
// does not know xterm, so node runs the same code without a browser.
(function(raiz) {
'use strict';

// A long paste is taken in turns with the browser, this long each.
const kVezMs = 30;

// What the program wrote is kept for whoever reads it (the tests), but only
// its last this many bytes: a long visit must not use more memory than a
// short one.
const kSaidaGuardada = 1 << 20;

const codificador = new TextEncoder();

// The last bytes of a stream, at most `limite`, in one buffer that never
// holds more than twice that.
class Cauda {
  constructor(limite) {
    this.limite = limite;
    this.bytes = new Uint8Array(0);
    this.tamanho = 0;
    // All that was ever appended, kept or not.
    this.total = 0;
  }

  junta(novos) {
    this.total += novos.length;
    if (novos.length >= this.limite) {
      this.bytes = novos.slice(novos.length - this.limite);
      this.tamanho = this.limite;
      return;
    }
    if (this.tamanho + novos.length > this.bytes.length) {
      if (this.tamanho + novos.length > 2 * this.limite) {
        const fica = this.limite - novos.length;
        this.bytes.copyWithin(0, this.tamanho - fica, this.tamanho);
        this.tamanho = fica;
      } else {
        const maior = new Uint8Array(Math.min(
            2 * this.limite,
            Math.max(4096, 2 * (this.tamanho + novos.length))));
        maior.set(this.bytes.subarray(0, this.tamanho));
        this.bytes = maior;
      }
    }
    this.bytes.set(novos, this.tamanho);
    this.tamanho += novos.length;
  }

  get conteudo() {
    return this.bytes.subarray(0, this.tamanho);
  }
}

// The program writes Latin-1, one byte a character, each the character of
// its own number (not TextDecoder's 'latin1', which is windows-1252): its
// text, for the
// screen and for whatever else in the page reads it (the announcements, the
// last result).
// Made whole, in pieces, rather than a character at a time: the terminal
// keeps parts of what it was given for as long as they are on its screen,
// and a part of a string built by += holds on to every piece of it.
function textoDosBytes(bytes) {
  let texto = '';
  for (let i = 0; i < bytes.length; i += 8192) {
    texto += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
  }
  return texto;
}

// The screen wants a carriage return before each line end, as a terminal's
// output processing adds.
function latin1ParaTela(bytes) {
  return textoDosBytes(bytes).replace(/\n/g, '\r\n');
}

// The echo is already in the screen's encoding, UTF-8.
function ecoParaTela(bytes) {
  let inicio = 0;
  const partes = [];
  for (let i = 0; i < bytes.length; ++i) {
    if (bytes[i] !== 0x0a) continue;
    partes.push(bytes.subarray(inicio, i), Uint8Array.of(0x0d, 0x0a));
    inicio = i + 1;
  }
  if (partes.length === 0) return bytes;
  partes.push(bytes.subarray(inicio));
  const tamanho = partes.reduce((soma, p) => soma + p.length, 0);
  const tudo = new Uint8Array(tamanho);
  let posicao = 0;
  for (const p of partes) {
    tudo.set(p, posicao);
    posicao += p.length;
  }
  return tudo;
}

// What the program tells of a calculation (platform/console_web.cpp), as
// the page uses it: the numerals as typed (UTF-8, as the keyboard and the
// page's standard input send them), the values, result (null when there was
// no arithmetic, a division by zero), resultNumeral ('' when there is no
// numeral) and recusa, what the program said instead (null when it gave a
// numeral), its line without the line end.
const decodificadorUtf8 = new TextDecoder();
function calculoDoPrograma(c) {
  return {
    operation: c.operation,
    firstNumeral: decodificadorUtf8.decode(c.firstNumeral),
    firstValue: c.firstValue,
    secondNumeral: decodificadorUtf8.decode(c.secondNumeral),
    secondValue: c.secondValue,
    result: c.result,
    resultNumeral: textoDosBytes(c.resultNumeral),
    recusa: c.recusa === null ? null : textoDosBytes(c.recusa).replace(/^\n+|\n+$/g, ''),
  };
}

class ConsoleRomanos {
  // desenha(texto ou bytes UTF-8, calculo): puts on the screen; calculo is
  // the calculation whose answer is in what the program wrote, if any.
  // aoInterromper(): the program was ended by Ctrl-C or Ctrl-\.
  // aoEsperar(): the program waits for keys and has taken all it was given.
  // aoConhecerTeclas(teclas): the program has said its keys (teclas, below).
  // teclas: the keys as known before the program says them, if they are.
  // entrada: bytes for standard input as from a pipe, with no keyboard;
  // null for a keyboard.
  // colunas(), linhas(): how wide and how tall the screen is, 0 if not
  // known.
  // guarda: how many of the last bytes written to keep in saida.
  constructor({
    desenha,
    aoInterromper,
    aoEsperar = () => {},
    aoConhecerTeclas = () => {},
    teclas = null,
    entrada = null,
    colunas = () => 0,
    linhas = () => 0,
    guarda = kSaidaGuardada,
  }) {
    this.desenha = desenha;
    this.aoInterromper = aoInterromper || (() => {});
    this.aoEsperar = aoEsperar;
    this.aoConhecerTeclas = aoConhecerTeclas;
    this.entrada = entrada;
    this.colunasDaTela = colunas;
    this.linhasDaTela = linhas;
    this.posicaoNaEntrada = 0;
    this.escrita = new Cauda(guarda);
    this.interrompido = false;
    // What was typed and not yet taken, in pieces, oldest first.
    this.pedacos = [];
    this.acorda = null;
    this.vezDesde = 0;
    // How the program marks pastes, as it tells as it starts:
    // {desligada, inicio, fim}; null until then.
    this.colagem = null;
    // The keys, as the program tells as it starts, each as its character:
    // {apaga, apagaPalavra, apagaLinha, interrompe, sai}; null until then.
    this.teclas = teclas;
    // The program's last calculation, until the text that answers it is
    // written: the program tells of it before it sends that text on.
    this.calculoPorEscrever = null;
    // What takes the cursor below the line being edited, as the program
    // last told: the signal key's ^X is written at the line's end instead
    // of its last line end, so that it and the page's own words land after
    // the line, not over it.
    this.abaixo = '';
  }

  // Each as its byte. What was typed before the program said its signal
  // keys is looked at now: one of them ends it as if just typed.
  conheceTeclas(bytes) {
    this.teclas = {};
    for (const [nome, byte] of Object.entries(bytes)) {
      this.teclas[nome] = String.fromCharCode(byte);
    }
    for (let i = 0; i < this.pedacos.length; ++i) {
      const fim = this.antesDoSinal(this.pedacos[i]);
      if (fim === this.pedacos[i].length) continue;
      const sinal = this.pedacos[i][fim];
      this.pedacos[i] = this.pedacos[i].subarray(0, fim);
      this.pedacos.length = i + 1;
      if (fim === 0) this.pedacos.pop();
      this.interrompe(sinal);
      break;
    }
    this.aoConhecerTeclas(this.teclas);
  }

  // Where the first signal key is in texto, -1 if none (or none known).
  sinalEm(texto) {
    if (this.teclas === null) return -1;
    const {interrompe, sai} = this.teclas;
    for (let i = 0; i < texto.length; ++i) {
      if (texto[i] === interrompe || texto[i] === sai) return i;
    }
    return -1;
  }

  // How many of the bytes come before the first signal key.
  antesDoSinal(bytes) {
    if (this.teclas === null) return bytes.length;
    const interrompe = this.teclas.interrompe.charCodeAt(0);
    const sai = this.teclas.sai.charCodeAt(0);
    for (let i = 0; i < bytes.length; ++i) {
      if (bytes[i] === interrompe || bytes[i] === sai) return i;
    }
    return bytes.length;
  }

  // Each time the program has drawn its line, ASCII bytes: '' when no line
  // is being edited.
  abaixoDaLinha(bytes) {
    this.abaixo = String.fromCharCode(...bytes);
  }

  // When the program has done a calculation.
  conheceCalculo(calculo) {
    this.calculoPorEscrever = calculoDoPrograma(calculo);
  }

  // Each as its bytes, ASCII.
  conheceColagem(desligada, inicio, fim) {
    const texto = (bytes) => String.fromCharCode(...bytes);
    this.colagem = {
      desligada: texto(desligada),
      inicio: texto(inicio),
      fim: texto(fim),
    };
  }

  temTeclado() {
    return this.entrada === null;
  }

  colunas() {
    return this.colunasDaTela() | 0;
  }

  linhas() {
    return this.linhasDaTela() | 0;
  }

  // What the program wrote, byte for byte: its last bytes (all of them
  // unless it wrote more than it keeps).
  get saida() {
    return this.escrita.conteudo;
  }

  // How many bytes it wrote in all.
  get escritos() {
    return this.escrita.total;
  }

  escreveSaida(bytes) {
    // An interrupted program is gone, as a process ended by its signal: it
    // writes nothing more, even if it had started before Ctrl-C.
    if (this.interrompido) return;
    this.escrita.junta(bytes);
    const calculo = this.calculoPorEscrever;
    this.calculoPorEscrever = null;
    this.desenha(latin1ParaTela(bytes), calculo);
  }

  // What the program shows of what was typed, and how it moves the cursor.
  ecoa(bytes) {
    if (this.interrompido) return;
    this.desenha(ecoParaTela(bytes));
  }

  // --- standard input from a pipe ---

  async leEntrada(capacidade) {
    const inicio = this.posicaoNaEntrada;
    const fim = Math.min(this.entrada.length, inicio + capacidade);
    this.posicaoNaEntrada = fim;
    return this.entrada.slice(inicio, fim);
  }

  // --- the keyboard ---

  // What the terminal sends for what is typed or pasted, as text.
  digita(texto) {
    if (this.interrompido) return;
    const bytes = codificador.encode(texto);
    const fim = this.antesDoSinal(bytes);
    if (fim > 0) this.pedacos.push(bytes.subarray(0, fim));
    if (fim < bytes.length) {
      this.interrompe(bytes[fim]);
      return;
    }
    this.acordaQuemEspera();
  }

  tomaTeclas(capacidade) {
    if (this.pedacos.length === 0) return new Uint8Array(0);
    const pedaco = this.pedacos[0];
    if (pedaco.length > capacidade) {
      this.pedacos[0] = pedaco.subarray(capacidade);
      return pedaco.subarray(0, capacidade);
    }
    this.pedacos.shift();
    return pedaco;
  }

  haTeclas() {
    return this.pedacos.length > 0;
  }

  // Waits until something is typed, or esperaMs has passed (-1: no
  // limit); 0 gives the browser its turn and comes back.
  async esperaTeclas(esperaMs) {
    if (esperaMs !== 0 && this.haTeclas()) return;
    if (esperaMs !== 0) this.aoEsperar();
    await this.espera(esperaMs);
    this.vezDesde = Date.now();
  }

  // Whether the program has had the browser long enough.
  deveCeder() {
    if (this.vezDesde === 0) this.vezDesde = Date.now();
    return Date.now() - this.vezDesde >= kVezMs;
  }

  // byte: the signal key that came.
  interrompe(byte) {
    this.interrompido = true;
    // Paste marking goes with the program.
    const aoFim = this.abaixo.endsWith('\n') ? this.abaixo.slice(0, -1) :
                                                this.abaixo;
    this.desenha(
        aoFim + '^' + String.fromCharCode(byte + 0x40) + '\r\n' +
        (this.colagem?.desligada ?? ''));
    this.aoInterromper();
  }

  // --- waiting ---

  espera(esperaMs) {
    return new Promise((resolve) => {
      let relogio = null;
      this.acorda = () => {
        if (relogio !== null) clearTimeout(relogio);
        this.acorda = null;
        resolve();
      };
      if (esperaMs >= 0) {
        relogio = setTimeout(() => this.acordaQuemEspera(), esperaMs);
      }
    });
  }

  acordaQuemEspera() {
    // An interrupted program is left waiting for good.
    if (this.acorda !== null && !this.interrompido) this.acorda();
  }
}

ConsoleRomanos.textoDosBytes = textoDosBytes;

if (typeof module === 'object' && module.exports) {
  module.exports = ConsoleRomanos;
} else {
  raiz.ConsoleRomanos = ConsoleRomanos;
}
})(typeof globalThis !== 'undefined' ? globalThis : this);
