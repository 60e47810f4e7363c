// The three browser engines the page is tested in, behind one small face,
// so that one table of tests runs in each:
// - chromium (Debian's) through playwright-core;
// - firefox-esr (Debian's) through puppeteer-core, over WebDriver BiDi;
// - WebKitGTK's MiniBrowser through WebKitWebDriver (Debian's
//   webkit2gtk-driver) under xvfb-run, with plain WebDriver calls.
// No package downloads a browser: each is the one installed on the machine.
//
// A page offers: vai(url), avalia(codigo) (a JavaScript expression run in the
// page, its value or promise's value returned), digita(texto) and
// tecla(nome) (real key events from the driver: nome is 'Backspace',
// 'ArrowUp', 'Control+d', ...), clica(seletor) (a real click on the element
// the CSS selector names), foto(arquivo), problemas() (console errors and
// uncaught exceptions, where the driver reports them) and fecha().
import {spawn} from 'node:child_process';
import {existsSync} from 'node:fs';
import {writeFile} from 'node:fs/promises';
import http from 'node:http';
import net from 'node:net';

import {kPrazoMs, prazo} from './comum.mjs';

// A browser or its driver starting on a busy machine.
const kPrazoDoInicioMs = 2 * kPrazoMs;

export const kMotores = ['chromium', 'firefox', 'webkit'];

export const executaveis = {
  chromium: process.env.ROMANOS_CHROMIUM || '/usr/bin/chromium',
  firefox: process.env.ROMANOS_FIREFOX || '/usr/bin/firefox-esr',
  webkit: process.env.ROMANOS_WEBKITDRIVER || '/usr/bin/WebKitWebDriver',
};

export function instalado(motor) {
  return existsSync(executaveis[motor]) &&
      (motor !== 'webkit' || existsSync('/usr/bin/xvfb-run'));
}

// The engines to test: ROMANOS_MOTORES=chromium,firefox,webkit (all three by
// default).
export function motoresPedidos() {
  const pedidos = (process.env.ROMANOS_MOTORES || kMotores.join(','))
                      .split(',')
                      .map((m) => m.trim())
                      .filter((m) => m);
  for (const m of pedidos) {
    if (!kMotores.includes(m)) throw new Error(`unknown engine ${m}`);
  }
  return pedidos;
}

export async function abreMotor(motor) {
  if (motor === 'chromium') return abreChromium();
  if (motor === 'firefox') return abreFirefox();
  return abreWebkit();
}

// The expression is evaluated in the page; a promise is awaited.
function comoFuncao(codigo) {
  return `(async () => (${codigo}))()`;
}

// Console errors and uncaught exceptions, as both drivers report them.
function vigiaProblemas(pagina) {
  const problemas = [];
  pagina.on('console', (m) => {
    if (m.type() === 'error') problemas.push('console: ' + m.text());
  });
  pagina.on('pageerror', (e) => problemas.push('exception: ' + e.message));
  return problemas;
}

async function abreChromium() {
  const {chromium} = await import('playwright-core');
  const navegador =
      await chromium.launch(
          {executablePath: executaveis.chromium, timeout: prazo(kPrazoDoInicioMs)});
  return {
    nome: 'chromium',
    async abre({largura = 900, altura = 700} = {}) {
      const contexto =
          await navegador.newContext({viewport: {width: largura, height: altura}});
      contexto.setDefaultTimeout(prazo());
      const pagina = await contexto.newPage();
      const problemas = vigiaProblemas(pagina);
      return {
        pagina,
        vai: (url) => pagina.goto(url),
        avalia: (codigo) => pagina.evaluate(comoFuncao(codigo)),
        digita: (texto) => pagina.keyboard.type(texto),
        tecla: (nome) => pagina.keyboard.press(nome),
        clica: (seletor) => pagina.click(seletor),
        foto: (arquivo) => pagina.screenshot({path: arquivo}),
        problemas: () => problemas,
        fecha: () => contexto.close(),
      };
    },
    fecha: () => navegador.close(),
  };
}

async function abreFirefox() {
  const {default: puppeteer} = await import('puppeteer-core');
  const navegador = await puppeteer.launch({
    browser: 'firefox',
    executablePath: executaveis.firefox,
    headless: true,
    protocol: 'webDriverBiDi',
    timeout: prazo(kPrazoDoInicioMs),
  });
  return {
    nome: 'firefox',
    async abre({largura = 900, altura = 700} = {}) {
      const contexto = await navegador.createBrowserContext();
      const pagina = await contexto.newPage();
      pagina.setDefaultTimeout(prazo());
      await pagina.setViewport({width: largura, height: altura});
      const problemas = vigiaProblemas(pagina);
      return {
        pagina,
        vai: (url) => pagina.goto(url),
        avalia: (codigo) => pagina.evaluate(comoFuncao(codigo)),
        digita: (texto) => pagina.keyboard.type(texto),
        async tecla(nome) {
          const partes = nome.split('+');
          const tecla = partes.pop();
          for (const m of partes) await pagina.keyboard.down(m);
          await pagina.keyboard.press(tecla);
          for (const m of partes.reverse()) await pagina.keyboard.up(m);
        },
        clica: (seletor) => pagina.click(seletor),
        foto: (arquivo) => pagina.screenshot({path: arquivo}),
        problemas: () => problemas,
        fecha: () => contexto.close(),
      };
    },
    fecha: () => navegador.close(),
  };
}

// --- WebKit, over plain WebDriver ---

const kTeclasWebDriver = {
  Backspace: '\ue003',
  Tab: '\ue004',
  Enter: '\ue007',
  Control: '\ue009',
  Shift: '\ue008',
  Meta: '\ue03d',
  ArrowUp: '\ue013',
  ArrowDown: '\ue015',
  Insert: '\ue016',
  F5: '\ue035',
};

// The key under which WebDriver names an element it found.
const kElementoWebDriver = 'element-6066-11e4-a52e-4f735466cecf';

function portaLivre() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.once('error', reject);
    s.listen(0, '127.0.0.1', () => {
      const {port} = s.address();
      s.close(() => resolve(port));
    });
  });
}

// One WebDriver command over plain node:http, which ends it at the deadline
// itself. fetch() cannot be trusted with this: the Request it makes follows
// the caller's AbortSignal through a weak reference, so after a garbage
// collection the signal fires and nothing stops, and a driver that hangs
// holds the test until undici's own 300 s.
function pedeAoDriver(porta, metodo, caminho, corpo, ms) {
  const texto = corpo === undefined ? undefined : JSON.stringify(corpo);
  return new Promise((resolve, reject) => {
    const pedido = http.request({
      host: '127.0.0.1',
      port: porta,
      path: caminho,
      method: metodo,
      headers: texto === undefined ? {} : {
        'Content-Type': 'application/json',
        'Content-Length': Buffer.byteLength(texto),
      },
    });
    const relogio = setTimeout(() => {
      pedido.destroy(new Error(
          `WebDriver ${metodo} ${caminho}: no answer in ${ms} ms`));
    }, ms);
    pedido.on('error', (erro) => {
      clearTimeout(relogio);
      reject(erro);
    });
    pedido.on('response', (resposta) => {
      const partes = [];
      resposta.on('data', (p) => partes.push(p));
      resposta.on('error', reject);
      resposta.on('end', () => {
        clearTimeout(relogio);
        let json;
        try {
          json = JSON.parse(Buffer.concat(partes).toString('utf8'));
        } catch (erro) {
          reject(new Error(`WebDriver ${caminho}: not JSON: ${erro}`));
          return;
        }
        if (resposta.statusCode >= 400) {
          reject(new Error(
              `WebDriver ${caminho}: ${JSON.stringify(json.value)}`));
        } else {
          resolve(json.value);
        }
      });
    });
    pedido.end(texto);
  });
}

// WebKitWebDriver under xvfb-run, in its own process group, so that the
// driver, Xvfb and the browser all go when it is stopped.
async function iniciaDriverWebkit() {
  const porta = await portaLivre();
  const processo = spawn(
      'xvfb-run', ['-a', executaveis.webkit, `--port=${porta}`],
      {stdio: 'ignore', detached: true});
  const para = () => {
    try {
      process.kill(-processo.pid, 'SIGTERM');
    } catch {
    }
  };
  const limite = Date.now() + prazo(kPrazoDoInicioMs);
  for (;;) {
    try {
      const estado =
          await pedeAoDriver(porta, 'GET', '/status', undefined, prazo());
      if (estado.ready !== false) return {porta, para};
    } catch (erro) {
      if (Date.now() > limite) {
        para();
        throw erro;
      }
    }
    await new Promise((r) => setTimeout(r, 100));
  }
}

async function abreWebkit() {
  let driver = await iniciaDriverWebkit();
  const pede = (metodo, caminho, corpo) => pedeAoDriver(
      driver.porta, metodo, caminho, corpo, prazo(kPrazoDoInicioMs));
  const kCapacidades = {
    capabilities: {
      alwaysMatch: {
        browserName: 'MiniBrowser',
        'webkitgtk:browserOptions': {
          binary: '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
          args: ['--automation'],
        },
      },
    },
  };
  // On a loaded machine the driver has been seen to take a new session and
  // never answer: starting the browser is the environment, not the page,
  // so that one step gets a new driver and one more try.
  async function novaSessao() {
    try {
      return await pede('POST', '/session', kCapacidades);
    } catch (erro) {
      console.error('# WebKit: a new session failed; starting a new driver. The failure:');
      console.error(erro);
      driver.para();
      driver = await iniciaDriverWebkit();
      return pede('POST', '/session', kCapacidades);
    }
  }
  // The driver runs one session at a time: a test that failed before
  // closing its page must not fail every test after it.
  let aberta = null;
  return {
    nome: 'webkit',
    async abre({largura = 900, altura = 700} = {}) {
      if (aberta) await pede('DELETE', aberta).catch(() => {});
      const {sessionId} = await novaSessao();
      const s = `/session/${sessionId}`;
      aberta = s;
      // The driver's own limits for a script and a page, as the tests'.
      await pede('POST', s + '/timeouts',
                 {script: prazo(), pageLoad: prazo(kPrazoDoInicioMs)});
      await pede('POST', s + '/window/rect', {width: largura, height: altura});
      const teclas = async (valores) => pede('POST', s + '/actions', {
        actions: [{
          type: 'key',
          id: 'teclado',
          actions: valores,
        }],
      });
      return {
        vai: (url) => pede('POST', s + '/url', {url}),
        async avalia(codigo) {
          const r = await pede('POST', s + '/execute/async', {
            script: `const feito = arguments[arguments.length - 1];
              ${comoFuncao(codigo)}.then((v) => feito({v}),
                  (e) => feito({erro: String(e && e.stack || e)}));`,
            args: [],
          });
          if (r && r.erro) throw new Error(r.erro);
          return r ? r.v : r;
        },
        async digita(texto) {
          const valores = [];
          for (const c of texto) {
            const k = c === '\n' ? kTeclasWebDriver.Enter : c;
            valores.push({type: 'keyDown', value: k}, {type: 'keyUp', value: k});
          }
          await teclas(valores);
        },
        async tecla(nome) {
          const partes = nome.split('+').map((p) => kTeclasWebDriver[p] || p);
          const valores = [];
          for (const p of partes) valores.push({type: 'keyDown', value: p});
          for (const p of partes.reverse()) valores.push({type: 'keyUp', value: p});
          await teclas(valores);
        },
        async clica(seletor) {
          const elemento = await pede(
              'POST', s + '/element', {using: 'css selector', value: seletor});
          const id = elemento[kElementoWebDriver];
          await pede('POST', `${s}/element/${id}/click`, {});
        },
        async foto(arquivo) {
          const png = await pede('GET', s + '/screenshot');
          await writeFile(arquivo, Buffer.from(png, 'base64'));
        },
        // WebDriver classic has no console to listen to.
        problemas: () => [],
        async fecha() {
          if (aberta !== s) return;
          aberta = null;
          await pede('DELETE', s);
        },
      };
    },
    async fecha() {
      driver.para();
    },
  };
}
