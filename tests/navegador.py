# A página do jogo num Chromium sem tela, dirigida pelo protocolo do DevTools:
# o servidor local, o navegador com perfil próprio, cliques e toques, pixels
# da tela, o console e o som. Apoio único dos testes e do bench da página.
# Precisa de: chromium, python3-websocket, python3-pil (python3 do sistema).
import io
import json
import os
import re
import shutil
import signal
import subprocess
import time
import urllib.request

import websocket
from PIL import Image

LARGURA, ALTURA = 800, 600

# Os catálogos e as figuras fixas, os mesmos nomes das ferramentas.
import sys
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

    def para(self):
        para_processo(self.processo)
        self.processo.stdout.close()
        self.registro.close()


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
        import base64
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

def monta_site(destino, pagina, pacotes):
    """Um site em `destino`: os arquivos da página (`pagina`, a build-web/)
    ligados, e cada pacote {caminho relativo: pasta} copiado, para o teste
    poder estragá-lo."""
    os.makedirs(destino, exist_ok=True)
    for nome in os.listdir(pagina):
        alvo = os.path.join(destino, nome)
        if not os.path.lexists(alvo):
            os.symlink(os.path.join(os.path.abspath(pagina), nome), alvo)
    for relativo, pasta in pacotes.items():
        alvo = os.path.join(destino, relativo)
        if os.path.islink(alvo):
            os.unlink(alvo)
        shutil.copytree(pasta, alvo, symlinks=False, dirs_exist_ok=True)
    return destino
