// The console a session of the calculator runs on in the page: a Linux
// terminal in its normal mode, with its line discipline, and the raw key
// mode the program asks for at the question and at the pause. The program
// (platform/console_web.cpp) asks it through Module.romanosConsole; the
// page hands it what is typed and draws what it is given. It does not know
// xterm, so node runs the same code without a browser.
(function(raiz) {
'use strict';

const kFimDaEntrada = null;
const kApaga = 0x7f;
const kMataLinha = 0x15;
const kApagaPalavra = 0x17;
const kInterrompe = 0x03;
const kSai = 0x1c;
const kFimDeArquivo = 0x04;

const codificador = new TextEncoder();

function ehContinuacaoUtf8(byte) {
  return (byte & 0xc0) === 0x80;
}

function ehDePalavra(byte) {
  return (byte >= 0x30 && byte <= 0x39) || (byte >= 0x41 && byte <= 0x5a) ||
      (byte >= 0x61 && byte <= 0x7a) || byte === 0x5f;
}

function ehControle(byte) {
  return byte < 0x20 && byte !== 0x09 && byte !== 0x0a;
}

// The program writes Latin-1, one byte a character; the screen wants a
// carriage return before each line end, as a terminal's output processing
// adds.
function latin1ParaTela(bytes) {
  let texto = '';
  for (const byte of bytes) {
    if (byte === 0x0a)
      texto += '\r\n';
    else
      texto += String.fromCharCode(byte);
  }
  return texto;
}

class ConsoleRomanos {
  // desenha(texto ou bytes UTF-8): puts on the screen.
  // aoInterromper(): the program was ended by Ctrl-C or Ctrl-\.
  // entrada: bytes for standard input as from a pipe, with no keyboard;
  // null for a keyboard.
  constructor({desenha, aoInterromper, entrada = null}) {
    this.desenha = desenha;
    this.aoInterromper = aoInterromper || (() => {});
    this.entrada = entrada;
    this.posicaoNaEntrada = 0;
    // Everything the program wrote, byte for byte.
    this.saida = [];
    this.emModoTecla = false;
    this.interrompido = false;
    // The line being typed, and the ended lines the program has not read;
    // kFimDaEntrada stands for Ctrl-D on an empty line.
    this.linha = [];
    this.linhas = [];
    this.teclas = [];
    this.acorda = null;
  }

  temTeclado() {
    return this.entrada === null;
  }

  escreveSaida(bytes) {
    // An interrupted program is gone, as a process ended by its signal: it
    // writes nothing more, even if it had started before Ctrl-C.
    if (this.interrompido) return;
    for (const byte of bytes) this.saida.push(byte);
    this.desenha(latin1ParaTela(bytes));
  }

  // --- standard input ---

  haLinhaDigitada() {
    return this.linhas.length > 0;
  }

  // One line at most per read, as a terminal gives; a line longer than
  // capacidade is handed over in parts.
  tomaLinhaDigitada(capacidade) {
    const primeira = this.linhas[0];
    if (primeira === kFimDaEntrada) {
      this.linhas.shift();
      return new Uint8Array(0);
    }
    if (primeira.length <= capacidade) {
      this.linhas.shift();
      return Uint8Array.from(primeira);
    }
    this.linhas[0] = primeira.slice(capacidade);
    return Uint8Array.from(primeira.slice(0, capacidade));
  }

  async leEntrada(capacidade) {
    if (!this.temTeclado()) {
      const inicio = this.posicaoNaEntrada;
      const fim = Math.min(this.entrada.length, inicio + capacidade);
      this.posicaoNaEntrada = fim;
      return this.entrada.slice(inicio, fim);
    }
    while (!this.haLinhaDigitada()) await this.espera(-1);
    return this.tomaLinhaDigitada(capacidade);
  }

  // --- key mode ---

  modoTecla(ligado) {
    if (ligado === this.emModoTecla) return;
    this.emModoTecla = ligado;
    if (ligado) {
      // Text typed on a line not yet ended is readable at once once the
      // line discipline is off, as on Linux.
      this.teclas.push(...this.linha);
      this.linha = [];
    } else {
      const restam = this.teclas;
      this.teclas = [];
      for (const byte of restam) this.disciplina(byte);
    }
  }

  tomaTeclas(capacidade) {
    return Uint8Array.from(this.teclas.splice(0, capacidade));
  }

  async esperaTeclas(esperaMs) {
    if (this.teclas.length === 0) await this.espera(esperaMs);
  }

  // Bytes that came in key mode and now go to the stream: edited and shown
  // as if typed at the prompt.
  mostraDigitado(bytes) {
    const linha = [];
    for (const byte of bytes) {
      // The line discipline would have taken it itself and passed nothing
      // on.
      if (byte !== kFimDeArquivo) this.edita(linha, byte);
    }
    return Uint8Array.from(linha);
  }

  // --- the keyboard ---

  // What the terminal sends for what is typed or pasted, as text.
  digita(texto) {
    for (const byte of codificador.encode(texto)) {
      if (this.interrompido) return;
      // Enter sends a carriage return; the terminal reads it as a line end
      // in both modes, as Linux's default settings do.
      const lido = byte === 0x0d ? 0x0a : byte;
      if (lido === kInterrompe || lido === kSai) {
        this.interrompe(lido);
      } else if (this.emModoTecla) {
        this.teclas.push(lido);
      } else {
        this.disciplina(lido);
      }
    }
    this.acordaQuemEspera();
  }

  disciplina(byte) {
    if (byte === kFimDeArquivo) {
      // With text on the line it hands that text over without a line end.
      this.linhas.push(this.linha.length === 0 ? kFimDaEntrada : this.linha);
      this.linha = [];
      return;
    }
    if (this.edita(this.linha, byte)) {
      this.linhas.push(this.linha);
      this.linha = [];
    }
  }

  // Applies one typed byte to a line being edited, echoing it; true when
  // it ended the line.
  edita(linha, byte) {
    if (byte === kApaga) {
      this.apagaUltimo(linha);
    } else if (byte === kMataLinha) {
      while (linha.length > 0) this.apagaUltimo(linha);
    } else if (byte === kApagaPalavra) {
      // As Linux does: what is not a word first, then the word, a word
      // being letters, digits and _.
      let viuPalavra = false;
      while (linha.length > 0) {
        if (ehDePalavra(linha[linha.length - 1])) {
          viuPalavra = true;
        } else if (viuPalavra) {
          break;
        }
        this.apagaUltimo(linha);
      }
    } else {
      linha.push(byte);
      if (byte === 0x0a) {
        this.desenha('\r\n');
        return true;
      }
      if (ehControle(byte)) {
        this.desenha('^' + String.fromCharCode(byte + 0x40));
      } else {
        this.desenha(Uint8Array.of(byte));
      }
    }
    return false;
  }

  // A character outside ASCII is erased whole, all its bytes; a control
  // character was shown as two cells.
  apagaUltimo(linha) {
    if (linha.length === 0) return;
    let byte = linha.pop();
    while (ehContinuacaoUtf8(byte) && linha.length > 0) byte = linha.pop();
    this.desenha(ehControle(byte) ? '\b\b  \b\b' : '\b \b');
  }

  interrompe(byte) {
    this.interrompido = true;
    this.desenha('^' + String.fromCharCode(byte + 0x40) + '\r\n');
    this.aoInterromper();
  }

  // --- waiting ---

  // Until something is typed, or esperaMs (-1: no limit) has passed.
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

if (typeof module === 'object' && module.exports) {
  module.exports = ConsoleRomanos;
} else {
  raiz.ConsoleRomanos = ConsoleRomanos;
}
})(typeof globalThis !== 'undefined' ? globalThis : this);
