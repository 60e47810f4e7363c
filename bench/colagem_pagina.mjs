// The cost of a paste in the page, per pasted line: N lines of x pasted at
// the menu through xterm.js in headless chromium, each refused and the menu
// shown again, timed from the paste until the last menu is written. Also
// counts the frames drawn meanwhile: the page keeps drawing.
//   node bench/colagem_pagina.mjs [build-web/site]
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import {chromium} from 'playwright-core';

const site = path.resolve(process.argv[2] || 'build-web/site');
const navegador = await chromium.launch(
    {executablePath: process.env.ROMANOS_CHROMIUM || '/usr/bin/chromium'});

async function mede(linhas) {
  const pagina = await navegador.newPage();
  await pagina.goto(pathToFileURL(path.join(site, 'index.html')).href);
  await pagina.waitForFunction(() => {
    const s = window.romanos?.atual?.saida;
    return s && String.fromCharCode(...s.slice(-7)) === 'Opcao: ';
  });
  const r = await pagina.evaluate((n) => new Promise((resolve) => {
    const antes = window.romanos.atual.escritos;
    const menu = String.fromCharCode(...window.romanos.atual.saida)
                     .slice('------ Operacoes Basicas com Numeros Romanos ------\n'.length);
    const esperado = antes + n * ('Opcao Invalida\n'.length + menu.length);
    let quadros = 0;
    const conta = () => {
      ++quadros;
      requestAnimationFrame(conta);
    };
    requestAnimationFrame(conta);
    const t0 = performance.now();
    window.romanos.terminal.paste('x\n'.repeat(n));
    const olha = () => {
      if (window.romanos.atual.escritos >= esperado) {
        resolve({ms: performance.now() - t0, quadros});
      } else {
        setTimeout(olha, 2);
      }
    };
    olha();
  }), linhas);
  await pagina.close();
  return r;
}

const tamanhos = [1000, 10000, 100000];
const porLinha = {};
console.log('linhas\tms\tus/linha\tquadros');
for (const n of tamanhos) {
  const {ms, quadros} = await mede(n);
  porLinha[n] = (ms * 1000) / n;
  console.log(`${n}\t${ms.toFixed(0)}\t${porLinha[n].toFixed(1)}\t${quadros}`);
}
console.log(`100000/10000: ${(porLinha[100000] / porLinha[10000]).toFixed(2)}`);
await navegador.close();
