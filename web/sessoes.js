// The calculator run in the page's terminal one session after another. A
// session is a fresh instance of the program, as a new process would be.
//
// ?entrada=TEXT runs the first session with TEXT as standard input and no
// keyboard, as `romanos < file` does; the sessions after it use the keyboard.
(function(pagina) {
'use strict';

// The page's own words, after a session ends.
const kFimDaSessao =
    'Programa encerrado. Pressione qualquer tecla para recomeçar. . . ';
// The last sessions kept, oldest first.
const kSessoesGuardadas = 10;

// Compiled once for the whole visit, as it downloads; each session is a new
// instance of it. From file:// nothing can be fetched: the WebAssembly then
// comes inside a script, loaded only there.
function compila() {
  if (window.location.protocol === 'file:') {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = 'romanos-wasm.js';
      script.onload = resolve;
      script.onerror = () => reject(new Error('romanos-wasm.js not loaded'));
      document.head.append(script);
    }).then(() => {
      const texto = atob(window.romanosWasm);
      delete window.romanosWasm;
      const bytes = new Uint8Array(texto.length);
      for (let i = 0; i < texto.length; ++i) bytes[i] = texto.charCodeAt(i);
      return WebAssembly.compile(bytes);
    });
  }
  const pede = () => fetch('romanos.wasm').then((resposta) => {
    if (!resposta.ok) throw new Error(`romanos.wasm: ${resposta.status}`);
    return resposta;
  });
  // Started by the page's head, as soon as it was read. A server that does
  // not call it application/wasm only costs the streaming.
  const compilando = window.romanosCompilando || WebAssembly.compileStreaming(pede());
  delete window.romanosCompilando;
  return compilando.catch(
      () => pede()
                .then((resposta) => resposta.arrayBuffer())
                .then((bytes) => WebAssembly.compile(bytes)));
}

// Resolves to the program, ready to run, or fails with why it cannot be.
function criaPrograma(estado, meuConsole) {
  return estado.programaCompilado.then((modulo) => new Promise((resolve, reject) => {
    criaRomanos({
      romanosConsole: meuConsole,
      instantiateWasm(importacoes, recebe) {
        WebAssembly.instantiate(modulo, importacoes)
            .then((instancia) => recebe(instancia, modulo))
            .catch(reject);
        return {};
      },
    }).then(resolve, reject);
  }));
}

function entradaDaUrl() {
  const parametros = new URLSearchParams(window.location.search);
  if (!parametros.has('entrada')) return null;
  return new TextEncoder().encode(parametros.get('entrada'));
}

// texto in rows of at most colunas, broken between words only (a word
// longer than a row stands on a row of its own and is cut by the
// terminal), each row ended as the terminal ends lines.
function emLinhas(texto, colunas) {
  const linhas = [];
  let linha = '';
  for (const palavra of texto.split(' ')) {
    const junta = linha === '' ? palavra : `${linha} ${palavra}`;
    if (linha !== '' && junta.length > colunas) {
      linhas.push(linha);
      linha = palavra;
    } else {
      linha = junta;
    }
  }
  linhas.push(linha);
  return linhas.join('\r\n');
}

function encerra(estado, sessao, como) {
  if (sessao.fim !== null) return;
  sessao.fim = como;
  ficouPronta(sessao);
  pagina.leitor.fimDaColagem(estado);
  // The blank at its end is where the cursor waits, and may stand alone.
  estado.terminal.write('\r\n' + emLinhas(kFimDaSessao.trimEnd(), estado.terminal.cols) + ' ');
  pagina.leitor.anuncia(estado, '\n' + kFimDaSessao);
}

// What the program writes goes to the screen and to the screen reader, and
// the calculation it answers, if any, beside the terminal (and, in decimal,
// to the screen reader too). prontaEm: when the program first wrote, in ms
// from the navigation.
function aoDesenhar(estado, sessao, meuConsole) {
  let anunciados = 0;
  return (texto, calculo) => {
    estado.terminal.write(texto);
    const emDecimal = calculo ? pagina.copia.conhece(estado, calculo) : null;
    const novos = meuConsole.escritos - anunciados;
    if (novos > 0) {
      const saida = meuConsole.saida;
      const escrito = ConsoleRomanos.textoDosBytes(
          saida.subarray(Math.max(0, saida.length - novos)));
      pagina.leitor.anuncia(estado, escrito, emDecimal);
      anunciados = meuConsole.escritos;
    }
    if (sessao.prontaEm === null && meuConsole.escritos > 0) {
      sessao.prontaEm = performance.now();
      ficouPronta(sessao);
      // After this write, so that the echo follows the prompt.
      setTimeout(() => {
        const guardado = sessao.guardado;
        sessao.guardado = '';
        if (guardado) meuConsole.digita(guardado);
      }, 0);
    }
  };
}

// What waited for a session's first prompt goes once, after it.
function ficouPronta(sessao) {
  const depois = sessao.aoFicarPronta;
  sessao.aoFicarPronta = null;
  if (depois) setTimeout(depois, 0);
}

// A session: {console, fim, prontaEm, guardado, aoFicarPronta, saida,
// escritos}. saida is the last bytes the current session wrote (null once
// another has started), escritos how many it wrote in all, fim how it
// ended, guardado what was typed before it first wrote, for its first
// read, aoFicarPronta what waits for its first prompt.
function novaSessao() {
  return {
    console: null,
    fim: null,
    prontaEm: null,
    guardado: '',
    aoFicarPronta: null,
    get saida() {
      return this.console ? this.console.saida : null;
    },
    get escritos() {
      return this.console ? this.console.escritos : 0;
    },
  };
}

// A session made ready to start: its console, and its instance of the
// program on the way, which the first session has made while the page
// still makes its terminal.
function prepara(estado, entrada) {
  const sessao = novaSessao();
  let desenha = null;
  const meuConsole = new ConsoleRomanos({
    desenha: (texto, calculo) => desenha(texto, calculo),
    aoInterromper: () => encerra(estado, sessao, 'interrompido'),
    aoEsperar: () => pagina.leitor.fimDaColagem(estado),
    aoConhecerTeclas: (teclas) =>
        conheceTeclas(estado, sessao, meuConsole, teclas),
    // Known from the programs before it, until its own says them.
    teclas: estado.teclas,
    entrada,
    colunas: () => estado.terminal.cols,
    linhas: () => estado.terminal.rows,
  });
  sessao.console = meuConsole;
  desenha = aoDesenhar(estado, sessao, meuConsole);
  const programa = criaPrograma(estado, meuConsole);
  // Its failure is told once the session has started.
  programa.catch(() => {});
  return {sessao, programa};
}

function inicia(estado, {sessao, programa}) {
  // Only the current session keeps what it wrote.
  const anterior = estado.atual;
  if (anterior) anterior.console = null;
  estado.sessoes.push(sessao);
  if (estado.sessoes.length > kSessoesGuardadas) estado.sessoes.shift();
  estado.consoleAtual = sessao.console;
  estado.programaDaSessao = null;
  // A new process knows nothing of the last one's results.
  pagina.copia.esquece(estado);
  const falhou = (erro) => {
    console.error(erro);
    encerra(estado, sessao, 'falhou');
  };
  // No command line in a page: argc 1, and argv is never read then.
  programa
      .then((programa) => {
        estado.programaDasLarguras = programa;
        estado.programaDaSessao = programa;
        return programa.ccall(
            'main', 'number', ['number', 'number'], [1, 0], {async: true});
      })
      .then(() => encerra(estado, sessao, 'terminou'))
      // A program that failed has ended all the same: the next key starts
      // a new one.
      .catch(falhou);
}

// The program has said its keys: a signal key typed before anyone knew it
// for one acts now, and the text field's changes held until now go.
function conheceTeclas(estado, sessao, meuConsole, teclas) {
  estado.teclas = teclas;
  const sinal = meuConsole.sinalEm(sessao.guardado);
  if (sinal >= 0 && sessao.fim === null) {
    const texto = sessao.guardado.slice(sinal);
    sessao.guardado = '';
    meuConsole.digita(texto);
  }
  pagina.texto.retoma(estado);
}

// What the terminal sends for what is typed or pasted.
function aoDigitar(estado, dados) {
  let texto = pagina.texto.limpaColagem(dados, estado.consoleAtual.colagem);
  const sessao = estado.atual;
  if (sessao.fim !== null) {
    estado.terminal.write('\r\n\r\n');
    inicia(estado, prepara(estado, null));
    return;
  }
  if (sessao.prontaEm === null || sessao.guardado !== '') {
    // Ctrl-C and Ctrl-\ act at once, and drop what was typed before them,
    // as a terminal flushes its input on a signal.
    const sinal = sessao.console.sinalEm(texto);
    if (sinal < 0) {
      sessao.guardado += texto;
      return;
    }
    sessao.guardado = '';
    texto = texto.slice(sinal);
  }
  pagina.leitor.anunciaColagem(estado, texto);
  estado.consoleAtual.digita(texto);
}

// A phone turned, a window narrowed or widened: xterm reflows the rows it
// holds, but not the one being edited, and not as the program counts them.
// The program draws its prompt and line again at once, at the new width.
// A new height alone (an on-screen keyboard) redraws only a line taller
// than the screen, which the program shows through a window of its rows.
function avisaNovoTamanho(estado, colunas, linhas) {
  if (colunas === estado.larguraAvisada && linhas === estado.alturaAvisada) {
    return;
  }
  estado.larguraAvisada = colunas;
  estado.alturaAvisada = linhas;
  if (estado.programaDaSessao === null || estado.atual.fim !== null) return;
  estado.programaDaSessao._romanos_redimensiona(colunas);
  estado.consoleAtual.acordaQuemEspera();
}

// The first session, made ready by preparaAPrimeira, and the ones after
// it, on the page's terminal.
const preparaAPrimeira = (estado) => prepara(estado, entradaDaUrl());
function comeca(estado, primeira) {
  estado.larguraAvisada = estado.terminal.cols;
  estado.alturaAvisada = estado.terminal.rows;
  estado.terminal.onData((dados) => aoDigitar(estado, dados));
  estado.terminal.onResize(
      ({cols, rows}) => avisaNovoTamanho(estado, cols, rows));
  inicia(estado, primeira);
}

// Over http the site keeps a copy of itself for visits without a network;
// that can wait until the calculator has written its first prompt (or its
// first session has ended without one) and the page has loaded. From
// file:// there is no need, and no service worker.
function guardaOSite() {
  if (!('serviceWorker' in navigator) || window.location.protocol === 'file:') {
    return;
  }
  navigator.serviceWorker.register('sw.js').catch((erro) => {
    console.warn('offline copy not kept:', erro);
  });
}

function guardaOSiteDepois(estado) {
  estado.atual.aoFicarPronta = () => {
    if (document.readyState === 'complete') {
      guardaOSite();
    } else {
      window.addEventListener('load', () => setTimeout(guardaOSite, 0));
    }
  };
}

pagina.sessoes = {compila, preparaAPrimeira, comeca, guardaOSiteDepois};
})(window.romanosPagina ||= {});
