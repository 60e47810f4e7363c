// Runs the page's build of the calculator in node, without a browser:
//   node tests/web/programa.mjs < respostas.txt
// writes exactly what the program writes, as the Linux build does over a
// pipe. From a terminal, the keys go to the page's terminal code instead.
import process from 'node:process';

import {iniciaPrograma} from './comum.mjs';

async function leTudo(fluxo) {
  const partes = [];
  for await (const parte of fluxo) partes.push(parte);
  return Buffer.concat(partes);
}

if (process.stdin.isTTY) {
  const programa = iniciaPrograma();
  const mostrado = {n: 0};
  const mostra = () => {
    const tela = programa.tela();
    // The terminal's own output processing adds the carriage returns.
    process.stdout.write(tela.slice(mostrado.n).replaceAll('\r\n', '\n'));
    mostrado.n = tela.length;
  };
  const relogio = setInterval(mostra, 10);
  process.stdin.setRawMode(true);
  process.stdin.on(
      'data', (dados) => programa.console.digita(dados.toString('utf8')));
  const {status = 130} = await programa.fim;
  mostra();
  clearInterval(relogio);
  process.stdin.setRawMode(false);
  process.exit(status);
} else {
  const programa = iniciaPrograma({entrada: await leTudo(process.stdin)});
  const {status} = await programa.fim;
  process.stdout.write(programa.saida());
  process.exitCode = status;
}
