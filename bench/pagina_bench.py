#!/usr/bin/python3
# Medidas da página do jogo (build-web/) num Chromium sem tela, servida por um
# servidor local: o código em gzip, a primeira figura depois da navegação, do
# clique à letra no quadro e a memória da aba. Só imprime; as metas ficam ao
# lado de cada número.
# Uso: bench/pagina_bench.py PASTA_DA_PAGINA [rodadas] [--cpu N]   (padrão 5)
# --cpu N: a thread principal da aba N vezes mais lenta (a do DevTools), para
# ver a página como num Chromebook ou numa máquina ocupada, sem ocupá-la.
# Precisa de: chromium, python3-websocket, python3-pil.
import gzip
import os
import shutil
import statistics
import sys
import tempfile

RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(RAIZ, "tests"))
from navegador import *  # noqa: E402,F403

CORES = os.path.join(RAIZ, "tests", "fixtures", "cores")
CODIGO = ["index.html", "pagina.js", "quelvar.js", "quelvar.wasm"]

# Na página, antes de tudo: o primeiro quadro com algo desenhado no canvas,
# as memórias do wasm e, quando armada, a espera de uma cor num ponto do
# canvas depois de uma soltura do mouse, quadro a quadro.
SONDA = r"""
(() => {
  const b = window.__bench = {desenho: null, primeira: null, memorias: [], alvo: null, medidas: []};
  const desenha = CanvasRenderingContext2D.prototype.drawImage;
  CanvasRenderingContext2D.prototype.drawImage = function (...a) {
    if (b.desenho === null) b.desenho = performance.now();
    return desenha.apply(this, a);
  };
  for (const nome of ['instantiate', 'instantiateStreaming']) {
    const original = WebAssembly[nome];
    WebAssembly[nome] = function (...a) {
      return original.apply(this, a).then((r) => {
        const exportos = (r.instance || r).exports;
        for (const v of Object.values(exportos)) if (v instanceof WebAssembly.Memory) b.memorias.push(v);
        return r;
      });
    };
  }
  const ponto = (c, x, y) => {
    const p = c.getContext('2d').getImageData(Math.floor(x * c.width / 800), Math.floor(y * c.height / 600), 1, 1).data;
    return p;
  };
  const quadro = () => {
    const c = document.querySelector('canvas');
    if (c && b.primeira === null && b.desenho !== null && ponto(c, 5, 5)[3] > 0) b.primeira = performance.now();
    if (c && b.alvo && b.alvo.soltura !== null) {
      const p = ponto(c, b.alvo.x, b.alvo.y);
      if (Math.max(Math.abs(p[0] - b.alvo.cor[0]), Math.abs(p[1] - b.alvo.cor[1]), Math.abs(p[2] - b.alvo.cor[2])) <= 12) {
        b.medidas.push(performance.now() - b.alvo.soltura);
        b.alvo = null;
      }
    }
    requestAnimationFrame(quadro);
  };
  requestAnimationFrame(quadro);
  addEventListener('mouseup', (e) => { if (b.alvo && b.alvo.soltura === null) b.alvo.soltura = e.timeStamp; }, true);
})();
"""


# A referência: a menor página que mostra a mesma figura (baixa, decodifica
# e desenha o fundo da tela inicial num canvas de 800 x 600). Medida
# alternada com o jogo, para a carga da máquina pesar nas duas.
REFERENCIA = """<!DOCTYPE html>
<html><body style="margin:0;background:#000"><canvas width="800" height="600"></canvas>
<script>
fetch('jogo/%s').then((r) => r.blob()).then((b) => createImageBitmap(b)).then((f) => {
  document.querySelector('canvas').getContext('2d').drawImage(f, 0, 0);
});
</script></body></html>
""" % FUNDO_INICIO


def mediana_e_maximo(valores):
    return "mediana %.1f, máx %.1f (%d medidas)" % (statistics.median(valores), max(valores), len(valores))


def codigo_em_gzip(pagina):
    total = 0
    for nome in CODIGO:
        with open(os.path.join(pagina, nome), "rb") as f:
            bruto = f.read()
        comprimido = len(gzip.compress(bruto, 9))
        total += comprimido
        print("  %-14s %8d bytes, %7d em gzip" % (nome, len(bruto), comprimido))
    print("código (html + js + wasm) em gzip: %.1f KB (meta: <= 100 KB)" % (total / 1000))


def memoria(nav):
    metricas = {m["name"]: m["value"] for m in nav.chama("Performance.getMetrics")["metrics"]}
    wasm = nav.avalia("__bench.memorias.reduce((s, m) => s + m.buffer.byteLength, 0)")
    return metricas["JSHeapUsedSize"], metricas["JSHeapTotalSize"], wasm


def main():
    argumentos = sys.argv[1:]
    lentidao = 1
    if "--cpu" in argumentos:
        i = argumentos.index("--cpu")
        lentidao = float(argumentos[i + 1])
        del argumentos[i:i + 2]
    if not argumentos or not os.path.isfile(os.path.join(argumentos[0], "index.html")):
        sys.stderr.write("uso: %s PASTA_DA_PAGINA [rodadas] [--cpu N]\n" % sys.argv[0])
        return 2
    pagina = os.path.abspath(argumentos[0])
    rodadas = int(argumentos[1]) if len(argumentos) > 1 else 5

    def abre_navegador(pasta):
        nav = Navegador(pasta)
        nav.antes_de_cada_pagina(SONDA)
        if lentidao != 1:
            nav.chama("Emulation.setCPUThrottlingRate", rate=lentidao)
        return nav
    temp = tempfile.mkdtemp(prefix="quelvar_bench_web_")
    kit = Kit(CORES)
    servidor = None
    try:
        print("== código")
        codigo_em_gzip(pagina)
        site = monta_site(os.path.join(temp, "site"), pagina, {"cores": CORES})
        servidor = Servidor(site, os.path.join(temp, "servidor.log"))

        print("\n== primeira figura depois da navegação (ms; meta: <= 300)%s"
              % (" com a thread principal %g vezes mais lenta" % lentidao if lentidao != 1 else ""))
        with open(os.path.join(site, "referencia.html"), "w") as f:
            f.write(REFERENCIA)
        visitas = {"jogo, primeira visita (perfil novo)": [], "jogo, visita seguinte (guardada)": [],
                   "referência (perfil novo)": []}

        def primeira_figura(nav, url, medidas):
            nav.navega(url)
            espera(lambda: nav.avalia("__bench.primeira"), PRAZO_FIM, "a primeira figura")
            medidas.append(nav.avalia("[__bench.desenho, __bench.primeira]"))
        for r in range(rodadas):
            nav = abre_navegador(os.path.join(temp, "primeira%d" % r))
            try:
                primeira_figura(nav, endereco(servidor), visitas["jogo, primeira visita (perfil novo)"])
                # a visita seguinte, com o service worker e a guarda
                espera(lambda: nav.avalia("navigator.serviceWorker.getRegistration().then(r => !!(r && r.active))"),
                       PRAZO_FIM, "o service worker")
                primeira_figura(nav, endereco(servidor), visitas["jogo, visita seguinte (guardada)"])
            finally:
                nav.para()
            nav = abre_navegador(os.path.join(temp, "referencia%d" % r))
            try:
                primeira_figura(nav, servidor.url + "referencia.html", visitas["referência (perfil novo)"])
            finally:
                nav.para()
        for nome, medidas in visitas.items():
            print("%s: no quadro %s; desenhada %s" % (nome, mediana_e_maximo([m[1] for m in medidas]),
                                                       mediana_e_maximo([m[0] for m in medidas])))

        print("\n== do clique à letra no quadro (ms; meta: <= 17) e memória da aba (meta: <= 64 MB)")
        nav = abre_navegador(os.path.join(temp, "partidas"))
        try:
            nav.chama("Performance.enable")
            pag = Pagina(nav)
            pag.abre(endereco(servidor, "cores"))
            jogo = Jogo(pag, kit)
            medidas = []
            for r in range(rodadas):
                partida = jogo.comeca()
                tamanho = len(partida.palavra)
                for k, i in enumerate(partida.pecas_da_palavra()):
                    x, y = centro_do_espaco(tamanho, k)
                    cor = list(kit.cor_da_letra(partida.letras[i]))
                    nav.avalia("__bench.alvo = {x: %d, y: %d, cor: %s, soltura: null}" % (x, y, cor))
                    jogo.clica(centro_da_peca(i))
                    espera(lambda: nav.avalia("__bench.alvo === null"), PRAZO_DESENHO, "a letra no quadro")
                medidas += nav.avalia("__bench.medidas.splice(0)")
                jogo.clica(PONTO_VERIFICAR)
                jogo.espera_final(FIGURA_FELIZ)
                usado, total, wasm = memoria(nav)
                rss = max(nav.memoria_dos_renderizadores(), default=0)
                print("partida %d: heap JS %.1f MB (de %.1f), wasm %.1f MB, aba %.1f MB;"
                      " processo da aba (com as figuras decodificadas) %.1f MB"
                      % (r + 1, usado / 1e6, total / 1e6, wasm / 1e6, (total + wasm) / 1e6, rss / 1e6))
                jogo.espera_inicio()
            medidas.sort()
            print("do clique à letra no quadro: %s, p90 %.1f"
                  % (mediana_e_maximo(medidas), medidas[int(0.9 * (len(medidas) - 1))]))
        finally:
            nav.para()
    finally:
        if servidor is not None:
            servidor.para()
        shutil.rmtree(temp, ignore_errors=True)
    return 0


if __name__ == "__main__":
    para_tudo_com_sinal()
    sys.exit(main())
