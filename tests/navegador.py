# A página do jogo num Chromium sem tela, dirigida pelo protocolo do DevTools:
# o servidor local, o navegador com perfil próprio, cliques e toques, pixels
# da tela, o console e o som. Apoio único dos testes e do bench da página.
# Precisa de: chromium, python3-websocket, python3-pil (python3 do sistema).
import atexit
import base64
import io
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import time
import urllib.request

import websocket
from PIL import Image

LARGURA, ALTURA = 800, 600

# Os catálogos e as figuras fixas, os mesmos nomes das ferramentas.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from caminhos import *  # noqa: E402,F401,F403

# O JPEG desvia um pouco as cores sólidas; 12 por canal separa as da pasta
# (o mesmo limite de tests/Cores.h).
TOLERANCIA_COR = 12

# Sem nada que fale com a rede sozinho: a página só vê o servidor local.
OPCOES_CHROMIUM = [
    "--headless=new",
    "--no-sandbox",
    "--no-first-run",
    "--no-default-browser-check",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-default-apps",
    "--disable-extensions",
    "--disable-sync",
    "--disable-breakpad",
    "--disable-domain-reliability",
    "--metrics-recording-only",
    "--password-store=basic",
    "--use-mock-keychain",
]


class Falha(Exception):
    pass


def espera(condicao, prazo, oque, intervalo=0.02):
    """Repete `condicao` até um valor verdadeiro; Falha depois de `prazo` s."""
    fim = time.monotonic() + prazo
    while True:
        valor = condicao()
        if valor:
            return valor
        if time.monotonic() > fim:
            raise Falha("passaram %.1f s sem %s" % (prazo, oque))
        time.sleep(intervalo)


def para_processo(processo, prazo=5.0):
    """TERM e, se não sair, KILL no grupo que ele abriu (só nossos filhos)."""
    if processo is None or processo.poll() is not None:
        return
    try:
        os.killpg(processo.pid, signal.SIGTERM)
    except ProcessLookupError:
        return
    try:
        processo.wait(prazo)
    except subprocess.TimeoutExpired:
        os.killpg(processo.pid, signal.SIGKILL)
        processo.wait()


# Servidores e navegadores ainda vivos: param na saída do Python, também
# quando um sinal a interrompe (eles rodam em sessões próprias e não
# receberiam o sinal de quem chamou).
_VIVOS = []


def _para_vivos():
    for coisa in reversed(_VIVOS[:]):
        coisa.para()


atexit.register(_para_vivos)


def para_tudo_com_sinal():
    """TERM e HUP encerram o Python pelo caminho normal, que para tudo."""
    def interrompe(sinal, quadro):
        raise KeyboardInterrupt
    for sinal in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(sinal, interrompe)


# --- Cores do kit (tests/fixtures/cores/cores.txt) ---

def distancia(a, b):
    return max(abs(x - y) for x, y in zip(a, b))


class Kit:
    """O kit de cores: cada figura é de uma cor, então a cor diz a figura."""

    def __init__(self, pasta):
        self.pasta = pasta
        self.cores = {}
        with open(os.path.join(pasta, "cores.txt"), encoding="latin-1") as f:
            for linha in f:
                partes = linha.split()
                if partes:
                    self.cores[partes[0]] = tuple(int(v) for v in partes[1:4])

        def entradas(nome):
            with open(os.path.join(pasta, nome), "rb") as f:
                return f.read().decode("latin-1").split()
        self.figuras = entradas(CATALOGO_FIGURAS)
        self.palavras = entradas(CATALOGO_PALAVRAS)
        self.alfabeto = entradas(CATALOGO_ALFABETO)

    def cor(self, caminho):
        return self.cores[caminho]

    def cor_da_letra(self, letra):
        return self.cores[self.alfabeto[ord(letra) - ord("A")]]

    def mais_proxima(self, cor, entre=None):
        melhor = None
        for caminho in entre if entre is not None else self.cores:
            d = distancia(cor, self.cores[caminho])
            if d <= TOLERANCIA_COR and (melhor is None or d < melhor[0]):
                melhor = (d, caminho)
        return melhor[1] if melhor else None

    def figura_da_cor(self, cor):
        caminho = self.mais_proxima(cor, self.figuras)
        return self.figuras.index(caminho) if caminho else None

    def letra_da_cor(self, cor):
        caminho = self.mais_proxima(cor, self.alfabeto[:26])
        return chr(ord("A") + self.alfabeto.index(caminho)) if caminho else None


# --- Servidor e navegador ---

class Servidor:
    """Um servidor estático local (o http.server do Python) numa porta livre,
    servindo `raiz`; o registro dos pedidos vai para `registro`."""

    def __init__(self, raiz, registro):
        self.raiz = raiz
        self.registro = open(registro, "ab")
        self.processo = subprocess.Popen(
            ["/usr/bin/python3", "-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", raiz],
            stdout=subprocess.PIPE, stderr=self.registro, stdin=subprocess.DEVNULL, start_new_session=True)
        linha = self.processo.stdout.readline().decode()
        achado = re.search(r"port (\d+)", linha)
        if not achado:
            self.para()
            raise Falha("o servidor local não subiu: %r" % linha)
        self.porta = int(achado.group(1))
        self.url = "http://127.0.0.1:%d/" % self.porta
        _VIVOS.append(self)

    def para(self):
        para_processo(self.processo)
        self.processo.stdout.close()
        self.registro.close()
        if self in _VIVOS:
            _VIVOS.remove(self)


class Navegador:
    """Um Chromium sem tela com perfil em `pasta`, e uma aba dirigida pelo
    protocolo do DevTools."""

    def __init__(self, pasta, largura=1024, altura=768):
        self.pasta = pasta
        perfil = os.path.join(pasta, "perfil")
        os.makedirs(perfil, exist_ok=True)
        self.registro = open(os.path.join(pasta, "chromium.log"), "ab")
        self.processo = subprocess.Popen(
            ["chromium"] + OPCOES_CHROMIUM + [
                "--remote-debugging-port=0", "--user-data-dir=" + perfil,
                "--window-size=%d,%d" % (largura, altura), "about:blank"],
            stdout=self.registro, stderr=self.registro, stdin=subprocess.DEVNULL, start_new_session=True)
        _VIVOS.append(self)
        self.ws = None
        self.proximo_id = 0
        self.eventos = []
        self.console = []
        try:
            porta_arquivo = os.path.join(perfil, "DevToolsActivePort")
            espera(lambda: self._vivo() and os.path.exists(porta_arquivo) and os.path.getsize(porta_arquivo) > 0,
                   30, "o Chromium abrir a porta do DevTools")
            with open(porta_arquivo) as f:
                porta = int(f.readline())
            with urllib.request.urlopen("http://127.0.0.1:%d/json/list" % porta, timeout=10) as r:
                abas = [a for a in json.load(r) if a.get("type") == "page"]
            if not abas:
                raise Falha("o Chromium abriu sem aba")
            self.ws = websocket.create_connection(abas[0]["webSocketDebuggerUrl"], timeout=30,
                                                  suppress_origin=True)
            for dominio in ("Runtime", "Page", "Log"):
                self.chama(dominio + ".enable")
        except BaseException:
            self.para()
            raise

    def _vivo(self):
        if self.processo.poll() is not None:
            raise Falha("o Chromium saiu com %d (veja %s)" % (self.processo.returncode, self.registro.name))
        return True

    def para(self):
        if self.ws is not None:
            try:
                self.ws.close()
            except Exception:
                pass
            self.ws = None
        para_processo(self.processo)
        self.registro.close()
        if self in _VIVOS:
            _VIVOS.remove(self)

    def memoria_dos_renderizadores(self):
        """VmRSS (bytes) de cada processo que desenha páginas deste navegador,
        com as figuras decodificadas, que ficam fora do heap JS e do wasm."""
        memorias = []
        for pid in os.listdir("/proc"):
            try:
                if not pid.isdigit() or os.getpgid(int(pid)) != self.processo.pid:
                    continue
                with open("/proc/%s/cmdline" % pid, "rb") as f:
                    if b"--type=renderer" not in f.read():
                        continue
                with open("/proc/%s/status" % pid) as f:
                    for linha in f:
                        if linha.startswith("VmRSS:"):
                            memorias.append(int(linha.split()[1]) * 1024)
            except (OSError, ValueError):
                continue
        return memorias

    # --- Protocolo ---

    def _recebe(self, prazo):
        self.ws.settimeout(max(0.01, prazo))
        mensagem = json.loads(self.ws.recv())
        if "method" in mensagem:
            self._evento(mensagem)
        return mensagem

    def _evento(self, mensagem):
        metodo, p = mensagem["method"], mensagem.get("params", {})
        if metodo == "Runtime.consoleAPICalled":
            texto = " ".join(str(a.get("value", a.get("description", ""))) for a in p.get("args", []))
            self.console.append((p.get("type"), texto))
        elif metodo == "Runtime.exceptionThrown":
            d = p.get("exceptionDetails", {})
            self.console.append(("exception", d.get("exception", {}).get("description", d.get("text", ""))))
        elif metodo == "Log.entryAdded":
            e = p.get("entry", {})
            self.console.append(("log." + e.get("level", ""), e.get("text", "")))
        self.eventos.append(mensagem)

    def chama(self, metodo, prazo=30, **params):
        self.proximo_id += 1
        meu = self.proximo_id
        self.ws.send(json.dumps({"id": meu, "method": metodo, "params": params}))
        fim = time.monotonic() + prazo
        while True:
            resta = fim - time.monotonic()
            if resta <= 0:
                raise Falha("%s sem resposta em %d s" % (metodo, prazo))
            try:
                mensagem = self._recebe(resta)
            except websocket.WebSocketTimeoutException:
                continue
            if mensagem.get("id") == meu:
                if "error" in mensagem:
                    raise Falha("%s: %s" % (metodo, mensagem["error"].get("message")))
                return mensagem.get("result", {})

    def bombeia(self, prazo=0.0):
        """Recebe os eventos que chegaram (e os que chegarem em `prazo` s)."""
        fim = time.monotonic() + prazo
        while True:
            try:
                self._recebe(max(0.001, fim - time.monotonic()))
            except websocket.WebSocketTimeoutException:
                return

    def espera_evento(self, metodo, prazo=30, desde=0):
        def achou():
            for e in self.eventos[desde:]:
                if e["method"] == metodo:
                    return e
            self.bombeia(0.05)
            return None
        return espera(achou, prazo, "o evento " + metodo, intervalo=0)

    def avalia(self, js, prazo=30):
        """Valor (JSON) de uma expressão na página; promessas são esperadas."""
        r = self.chama("Runtime.evaluate", prazo=prazo, expression=js, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in r:
            d = r["exceptionDetails"]
            raise Falha("JS: %s" % d.get("exception", {}).get("description", d.get("text")))
        return r.get("result", {}).get("value")

    def antes_de_cada_pagina(self, js):
        """Roda `js` em cada documento novo, antes dos scripts da página."""
        self.chama("Page.addScriptToEvaluateOnNewDocument", source=js)

    def navega(self, url, prazo=30):
        desde = len(self.eventos)
        r = self.chama("Page.navigate", url=url)
        if r.get("errorText"):
            raise Falha("navegação para %s: %s" % (url, r["errorText"]))
        self.espera_evento("Page.loadEventFired", prazo, desde)

    def recarrega(self, prazo=30):
        desde = len(self.eventos)
        self.chama("Page.reload", ignoreCache=False)
        self.espera_evento("Page.loadEventFired", prazo, desde)

    def mensagens(self, tipo="error"):
        self.bombeia()
        return [texto for t, texto in self.console if t == tipo]

    # --- Entrada ---

    def clica(self, x, y, botao="left"):
        self.chama("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
        self.chama("Input.dispatchMouseEvent", type="mousePressed", x=x, y=y, button=botao, clickCount=1)
        self.chama("Input.dispatchMouseEvent", type="mouseReleased", x=x, y=y, button=botao, clickCount=1)

    def toques(self, ligado=True):
        """Uma tela de toque, como num tablet (os toques viram eventos touch)."""
        self.chama("Emulation.setTouchEmulationEnabled", enabled=ligado, maxTouchPoints=1)

    def toca(self, x, y):
        ponto = {"x": x, "y": y, "id": 1}
        self.chama("Input.dispatchTouchEvent", type="touchStart", touchPoints=[ponto])
        self.chama("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    # --- Tela ---

    def captura(self):
        """A aba como aparece agora (RGB)."""
        r = self.chama("Page.captureScreenshot", format="png")
        return Image.open(io.BytesIO(base64.b64decode(r["data"]))).convert("RGB")


class Pagina:
    """A página do jogo numa aba: o canvas visto em coordenadas do jogo
    (800 x 600), onde quer que a página o ponha e em qualquer escala."""

    def __init__(self, navegador):
        self.nav = navegador
        self.area = None

    def abre(self, url, prazo=30):
        self.nav.navega(url, prazo)
        self.area = None

    def canvas(self):
        """(esquerda, topo, largura, altura) do canvas na aba, em pixels CSS."""
        r = self.nav.avalia(
            "(() => { const c = document.querySelector('canvas');"
            " if (!c) return null; const r = c.getBoundingClientRect();"
            " return [r.left, r.top, r.width, r.height]; })()")
        if not r or r[2] <= 0 or r[3] <= 0:
            return None
        return tuple(r)

    def ponto(self, x, y):
        """O centro do pixel (x, y) do jogo, em pixels CSS da aba."""
        if self.area is None:
            self.area = espera(self.canvas, 15, "o canvas do jogo")
        e, t, l, a = self.area
        return e + (x + 0.5) * l / LARGURA, t + (y + 0.5) * a / ALTURA

    def clica(self, x, y):
        self.nav.clica(*self.ponto(x, y))

    def toca(self, x, y):
        self.nav.toca(*self.ponto(x, y))

    def tela(self):
        return Tela(self.nav.captura(), self)


class Tela:
    """Uma captura da aba lida em coordenadas do jogo."""

    def __init__(self, imagem, pagina):
        self.imagem = imagem
        self.pagina = pagina

    def pixel(self, x, y):
        cx, cy = self.pagina.ponto(x, y)
        cx, cy = int(cx), int(cy)
        if not (0 <= cx < self.imagem.width and 0 <= cy < self.imagem.height):
            return None
        return self.imagem.getpixel((cx, cy))


# --- Pastas servidas ---

RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# Os pacotes dos professores ficam em pacotes/NOME, ao lado da página.
PACOTES = "pacotes"


def lista_do_pacote(pasta):
    """A lista dos arquivos do pacote, como a escola a escreve."""
    subprocess.run(["bash", os.path.join(RAIZ, "packaging", "web", "monta.sh"), "--lista", pasta], check=True)


def monta_site(destino, pagina, pacotes):
    """Um site em `destino`: os arquivos da página (`pagina`, a build-web/)
    ligados, e cada pacote {nome: pasta} copiado e listado, para o teste poder
    estragá-lo."""
    os.makedirs(os.path.join(destino, PACOTES), exist_ok=True)
    for nome in os.listdir(pagina):
        if nome != PACOTES:
            os.symlink(os.path.join(os.path.abspath(pagina), nome), os.path.join(destino, nome))
    for nome, pasta in pacotes.items():
        copia = pasta_do_pacote(destino, nome)
        shutil.copytree(pasta, copia)
        lista_do_pacote(copia)
    return destino


def pasta_do_pacote(site, nome):
    return os.path.join(site, PACOTES, nome)


def endereco(servidor, pacote=None, *parametros):
    """O endereço da página com o pacote e os parâmetros (`sem-sair`...)."""
    partes = (["pacote=" + pacote] if pacote else []) + list(parametros)
    return servidor.url + "index.html" + ("?" + "&".join(partes) if partes else "")


def pacote_guardado(navegador, nome):
    """Todos os arquivos do pacote estão na guarda do service worker."""
    return navegador.avalia(
        "(async () => { const pasta = '%s/' + encodeURIComponent(%s) + '/';"
        " const lista = await (await fetch(pasta + 'arquivos.txt', {cache: 'no-store'})).text();"
        " for (const c of lista.split('\\n').filter(c => c !== '')) {"
        "   const e = pasta + c.split('/').map(encodeURIComponent).join('/');"
        "   if (!(await caches.match(e))) return false; }"
        " return true; })()" % (PACOTES, json.dumps(nome)))


# --- As telas do jogo vistas na página ---
# Números escritos aqui de novo, como em tests/TelasDoJogo.h: são o que se
# confere.

PONTO_INICIAR = (400, 330)
PONTO_SAIR = (400, 450)
PONTO_VERIFICAR = (400, 445)
PONTO_FIGURA = (400, 175)
PONTO_FINAL = (400, 300)


def centro_da_peca(i):
    return (15 + 78 * i + 34, 500 + 34)


def centro_do_espaco(tamanho, k):
    return (405 - 39 * tamanho + 78 * k + 34, 310 + 34)


# Na ordem em que são desenhadas.
PROVAS_INICIO = [((5, 5), FUNDO_INICIO), ((400, 120), TITULO_INICIO), (PONTO_INICIAR, BOTAO_INICIAR),
                 (PONTO_SAIR, BOTAO_SAIR)]
# A área da palavra é a última coisa desenhada.
PROVAS_JOGO = [((5, 5), FUNDO_JOGO), (PONTO_VERIFICAR, BOTAO_VERIFICAR), ((102, 302), FUNDO_PALAVRA)]

# Prazos folgados: só pesam quando algo falha.
PRAZO_DESENHO = 10.0
PRAZO_FIM = 20.0


class Partida:
    def __init__(self, indice, palavra, letras):
        self.indice, self.palavra, self.letras = indice, palavra, letras

    def pecas_da_palavra(self):
        """Peças que escrevem a palavra, uma por letra, sem repetir peça."""
        livres, pecas = list(range(10)), []
        for letra in self.palavra:
            i = next(i for i in livres if self.letras[i] == letra)
            livres.remove(i)
            pecas.append(i)
        return pecas


class Jogo:
    """O jogo numa página, lido com o kit de cores e clicado com o mouse ou
    com toques."""

    def __init__(self, pagina, kit, toque=False):
        self.pagina, self.kit, self.toque = pagina, kit, toque
        self.tela = None

    def olha(self):
        self.tela = self.pagina.tela()
        return self.tela

    def mostra(self, ponto, caminho, tela=None):
        cor = (tela or self.tela).pixel(*ponto)
        return cor is not None and distancia(cor, self.kit.cor(caminho)) <= TOLERANCIA_COR

    def clica(self, ponto):
        (self.pagina.toca if self.toque else self.pagina.clica)(*ponto)

    def _espera_provas(self, provas, oque, prazo=PRAZO_DESENHO):
        self.pagina.area = None

        def pronta():
            t = self.olha()
            return all(self.mostra(p, c, t) for p, c in provas)
        try:
            espera(pronta, prazo, oque)
        except Falha:
            faltam = ["%s em %s: %s" % (c, p, self.tela.pixel(*p)) for p, c in provas if not self.mostra(p, c)]
            raise Falha("%s; faltam: %s; console: %s" % (oque, "; ".join(faltam), self.pagina.nav.console))

    def espera_inicio(self, com_sair=True):
        provas = PROVAS_INICIO if com_sair else PROVAS_INICIO[:3] + [(PONTO_SAIR, FUNDO_INICIO)]
        self._espera_provas(provas, "a tela inicial inteira", PRAZO_FIM)

    def espera_jogo(self, com_verificar=True):
        provas = PROVAS_JOGO if com_verificar else [PROVAS_JOGO[0], PROVAS_JOGO[2]]
        self._espera_provas(provas, "a tela de jogo inteira")
        return self.le_partida()

    def le_partida(self):
        cor = self.tela.pixel(*PONTO_FIGURA)
        indice = self.kit.figura_da_cor(cor) if cor else None
        if indice is None:
            raise Falha("nenhuma figura tem a cor %s" % (cor,))
        letras = []
        for i in range(10):
            c = self.tela.pixel(*centro_da_peca(i))
            letras.append(self.kit.letra_da_cor(c) if c else None)
        return Partida(indice, self.kit.palavras[indice], letras)

    def espera_final(self, figura):
        cantos = [(1, 1), (798, 1), (1, 598), (798, 598), PONTO_FINAL]
        self._espera_provas([(p, figura) for p in cantos], "a tela final de " + figura, PRAZO_FIM)

    def comeca(self):
        self.espera_inicio()
        self.clica(PONTO_INICIAR)
        return self.espera_jogo()

    def toma_peca(self, partida, i, k):
        """Clica na peça i e espera a letra dela no espaço k e a peça apagada."""
        espaco = centro_do_espaco(len(partida.palavra), k)
        letra = self.kit.cor_da_letra(partida.letras[i])
        self.clica(centro_da_peca(i))
        provas = [(centro_da_peca(i), FUNDO_LETRA)]
        self.pagina.area = None

        def colocada():
            t = self.olha()
            cor = t.pixel(*espaco)
            return cor is not None and distancia(cor, letra) <= TOLERANCIA_COR and self.mostra(*provas[0], t)
        espera(colocada, PRAZO_DESENHO, "a letra %s da peça %d no espaço %d" % (partida.letras[i], i, k))

    def ganha(self, partida):
        for k, i in enumerate(partida.pecas_da_palavra()):
            self.toma_peca(partida, i, k)
        self.clica(PONTO_VERIFICAR)
        self.espera_final(FIGURA_FELIZ)

    def falha_na_pagina(self):
        """O texto que a página mostra (a falha aparece nele)."""
        return self.pagina.nav.avalia("document.body ? document.body.innerText : ''")


# O som visto de dentro da página: cada fonte de som iniciada é contada, e um
# analisador ligado à saída de cada AudioContext guarda o maior valor que
# passou por ela (sem dispositivo de som, o Chromium ainda mistura).
SONDA_DE_SOM = r"""
(() => {
  const sons = window.__sons = {inicios: 0, pico: 0, contextos: []};
  for (const tipo of [AudioScheduledSourceNode, AudioBufferSourceNode]) {
    const inicia = tipo.prototype.start;
    tipo.prototype.start = function (...a) {
      sons.inicios++;
      return inicia.apply(this, a);
    };
  }
  const liga = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (destino, ...resto) {
    if (destino instanceof AudioDestinationNode) {
      const ctx = destino.context;
      if (!ctx.__analisador) {
        const an = ctx.__analisador = ctx.createAnalyser();
        an.fftSize = 2048;
        sons.contextos.push(ctx);
        const amostras = new Float32Array(an.fftSize);
        setInterval(() => {
          an.getFloatTimeDomainData(amostras);
          for (const v of amostras) sons.pico = Math.max(sons.pico, Math.abs(v));
        }, 10);
      }
      liga.call(this, ctx.__analisador);
    }
    return liga.call(this, destino, ...resto);
  };
})();
"""


def estado_do_som(navegador):
    return navegador.avalia(
        "({inicios: __sons.inicios, pico: __sons.pico,"
        " estados: __sons.contextos.map(c => c.state)})")

