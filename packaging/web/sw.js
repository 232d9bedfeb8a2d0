// Guarda a página, o código e o conteúdo no primeiro carregamento: o Wi-Fi
// da escola cai, e o jogo continua abrindo. monta.sh troca a versão a cada
// build; a versão nova guarda tudo de novo e apaga a velha.
const VERSAO = 'quelvar-@VERSAO@';
// Mudam só junto com a versão: servidos da guarda, sem perguntar à rede
// (um .js novo com o .wasm velho não roda).
const CODIGO = ['index.html', 'pagina.js', 'quelvar.js', 'quelvar.wasm'];

// Só se guarda o que o jogo lê inteiro: um arquivo de tamanho conhecido até
// 64 MiB. Um maior (um WAV de uma hora num pacote) seria baixado e gravado
// inteiro pela guarda, e o jogo o recusa de qualquer jeito.
const MAXIMO = 64 * 1024 * 1024;
function cabe(resposta) {
  const tamanho = resposta.headers.get('Content-Length');
  return resposta.ok && tamanho !== null && Number(tamanho) <= MAXIMO;
}

self.addEventListener('install', (evento) => {
  evento.waitUntil((async () => {
    const guarda = await caches.open(VERSAO);
    await guarda.addAll(CODIGO);
    // O conteúdo padrão também, pela lista dele.
    const lista = await fetch('jogo/arquivos.txt');
    if (lista.ok) {
      await guarda.put('jogo/arquivos.txt', lista.clone());
      const caminhos = (await lista.text()).split('\n').filter((c) => c !== '');
      await guarda.addAll(caminhos.map((c) => 'jogo/' + c.split('/').map(encodeURIComponent).join('/')));
    }
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (evento) => {
  evento.waitUntil((async () => {
    for (const nome of await caches.keys()) {
      if (nome !== VERSAO) await caches.delete(nome);
    }
    await self.clients.claim();
  })());
});

// A página manda o que leu (um pacote de professor, por exemplo).
self.addEventListener('message', (evento) => {
  const enderecos = evento.data && evento.data.guarda;
  if (!Array.isArray(enderecos)) return;
  evento.waitUntil(caches.open(VERSAO).then((guarda) => Promise.all(enderecos.map((e) =>
    fetch(e).then((r) => cabe(r) ? guarda.put(e, r) : r.body && r.body.cancel()).catch(() => null)))));
});

const ATUALIZA_DEPOIS = 2000; // ms

self.addEventListener('fetch', (evento) => {
  const pedido = evento.request;
  if (pedido.method !== 'GET' || new URL(pedido.url).origin !== location.origin) return;
  evento.respondWith((async () => {
    const guarda = await caches.open(VERSAO);
    const caminho = new URL(pedido.url).pathname;
    // A página, pela pasta ou com ?pacote=..., é sempre o index.html (um
    // servidor que não dá o index.html pela pasta não impede a guarda).
    const pagina = pedido.mode === 'navigate' && /\/(index\.html)?$/.test(caminho);
    const guardada = pagina ? await guarda.match('index.html') : await guarda.match(pedido);
    const codigo = pagina || /\/(pagina|quelvar)\.(js|wasm)$/.test(caminho);
    if (guardada && codigo) return guardada;
    // O conteúdo sai da guarda na hora e é atualizado por trás: o pacote
    // que o professor trocou aparece na vez seguinte. A atualização espera
    // a página abrir: junto com ela, as respostas da rede e as gravações na
    // guarda atrasavam a primeira figura.
    const daRede = () => fetch(pedido).then((resposta) => {
      if (cabe(resposta)) guarda.put(pedido, resposta.clone());
      return resposta;
    });
    if (guardada) {
      evento.waitUntil(new Promise((pronto) => setTimeout(pronto, ATUALIZA_DEPOIS)).then(daRede).catch(() => null));
      return guardada;
    }
    return daRede();
  })());
});
