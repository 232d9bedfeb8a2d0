#!/usr/bin/python3
# Testes do montador de pacotes (tools/monta_pacote.py) pelo que o professor
# vê: status de saída, mensagens e a pasta montada, com figuras geradas aqui.
# Uso: /usr/bin/python3 tests/monta_pacote_teste.py   (precisa de python3-pil)
import codecs
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unicodedata
import unittest
import zlib

from PIL import Image, ImageStat

RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(RAIZ, "bench"))
from monta_pacote_bench import png_liso  # noqa: E402  (o mesmo PNG do bench)
MONTA = os.path.join(RAIZ, "tools", "monta_pacote.py")
BASE = os.path.join(RAIZ, "tests", "fixtures", "cores")
# A fixture de cores tem só A a Z; o jogo, as 38 letras.
JOGO = os.path.join(RAIZ, "jogo")
FUNDO = (248, 248, 244)
COR = (200, 80, 30)
CINZA = 90
# 58 × 50 tem a proporção do quadro (290 × 250): a figura o enche todo.
TAMANHO = (58, 50)


def metade(modo, esquerda, direita):
    im = Image.new(modo, TAMANHO, esquerda)
    im.paste(direita, (29, 0, 58, 50))
    return im


def paleta(im):
    """A cor 0 preta e a 1 a COR."""
    im.putpalette([0, 0, 0] + list(COR) + [0] * 762)
    return im


def mistura(cor, alfa):
    return tuple(c * alfa / 255 + f * (1 - alfa / 255) for c, f in zip(cor, FUNDO))


def media(a, b):
    return tuple((x + y) / 2 for x, y in zip(a, b))


def cinza(v):
    return (v, v, v)


# (nome, figura, formato, opções do save, cor média esperada no pacote)
MODOS = [
    ("1 (preto e branco)", lambda: metade("1", 0, 1), "PNG", {}, cinza(127.5)),
    ("L", lambda: Image.new("L", TAMANHO, CINZA), "PNG", {}, cinza(CINZA)),
    ("L com transparência", lambda: metade("L", CINZA, 7), "PNG", {"transparency": 7},
     media(cinza(CINZA), FUNDO)),
    ("LA", lambda: Image.new("LA", TAMANHO, (CINZA, 128)), "PNG", {}, mistura(cinza(CINZA), 128)),
    ("P", lambda: paleta(Image.new("P", TAMANHO, 1)), "GIF", {}, COR),
    ("P com transparência", lambda: paleta(metade("P", 1, 0)), "PNG", {"transparency": 0},
     media(COR, FUNDO)),
    ("PA", lambda: paleta(Image.new("PA", TAMANHO, (1, 128))), "TIFF", {}, mistura(COR, 128)),
    ("RGB em JPEG", lambda: Image.new("RGB", TAMANHO, COR), "JPEG", {"quality": 95}, COR),
    ("RGB em PNG", lambda: Image.new("RGB", TAMANHO, COR), "PNG", {}, COR),
    ("RGB em BMP", lambda: Image.new("RGB", TAMANHO, COR), "BMP", {}, COR),
    ("RGB em WebP", lambda: Image.new("RGB", TAMANHO, COR), "WEBP", {"lossless": True}, COR),
    ("RGB com transparência", lambda: metade("RGB", COR, (1, 2, 3)), "PNG",
     {"transparency": (1, 2, 3)}, media(COR, FUNDO)),
    ("RGBA", lambda: Image.new("RGBA", TAMANHO, COR + (128,)), "PNG", {}, mistura(COR, 128)),
    ("RGBA em WebP", lambda: Image.new("RGBA", TAMANHO, COR + (128,)), "WEBP",
     {"lossless": True}, mistura(COR, 128)),
    ("RGBX", lambda: Image.new("RGBX", TAMANHO, COR + (0,)), "TIFF", {}, COR),
    ("CMYK em TIFF", lambda: Image.new("CMYK", TAMANHO, (55, 175, 225, 0)), "TIFF", {}, COR),
    ("CMYK em JPEG", lambda: Image.new("CMYK", TAMANHO, (55, 175, 225, 0)), "JPEG",
     {"quality": 95}, COR),
    ("YCbCr", lambda: Image.new("RGB", TAMANHO, COR).convert("YCbCr"), "JPEG",
     {"quality": 95}, COR),
    ("LAB", lambda: Image.new("LAB", TAMANHO, (128, 128, 128)), "TIFF", {}, cinza(119)),
    ("I de 16 bits em PNG", lambda: Image.new("I", TAMANHO, CINZA * 257), "PNG", {}, cinza(CINZA)),
    ("I;16", lambda: Image.new("I;16", TAMANHO, CINZA * 257), "TIFF", {}, cinza(CINZA)),
    ("I;16B", lambda: Image.new("I;16B", TAMANHO, CINZA * 257), "TIFF", {}, cinza(CINZA)),
    ("I de 32 bits", lambda: Image.new("I", TAMANHO, round(CINZA / 255 * (2 ** 31 - 1))),
     "TIFF", {}, cinza(CINZA)),
    ("F (ponto flutuante)", lambda: Image.new("F", TAMANHO, CINZA / 255), "TIFF", {},
     cinza(CINZA)),
]


def le(pasta, nome):
    with open(os.path.join(pasta, nome), encoding="utf-8") as f:
        return f.read()


def roda(*args, base=BASE, env=None):
    return subprocess.run([MONTA, "--base", base] + list(args), stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, text=True, stdin=subprocess.DEVNULL, env=env)


def deb(pasta, epoca="1765800000", env=None):
    """Faz o .deb do pacote pronto; devolve (resultado, caminho do .deb ou None)."""
    ambiente = dict(env or os.environ, SOURCE_DATE_EPOCH=epoca)
    r = subprocess.run([MONTA, "--deb", pasta], env=ambiente, stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE, text=True, stdin=subprocess.DEVNULL)
    pronto = [l[len("Pacote Debian pronto: "):] for l in r.stdout.splitlines()
              if l.startswith("Pacote Debian pronto: ")]
    return r, (pronto[0] if pronto else None)


def campo(deb_, nome):
    return subprocess.run(["dpkg-deb", "-f", deb_, nome], stdout=subprocess.PIPE, text=True,
                          check=True).stdout.strip()


def conteudo_do_deb(deb_):
    """Os arquivos (não as pastas) do .deb, sem o ./ do começo."""
    lista = subprocess.run(["dpkg-deb", "-c", deb_], stdout=subprocess.PIPE, text=True,
                           check=True).stdout.splitlines()
    return sorted(l.split(None, 5)[5][2:] for l in lista if l.startswith("-"))


# Roda o montador e, na saída, escreve no fd dado o pico de memória residente
# que o núcleo anotou em /proc (VmHWM, em kB).
MEDE_PICO = """
import runpy, sys
fd = int(sys.argv[1])
sys.argv = sys.argv[2:]
try:
    runpy.run_path(sys.argv[0], run_name="__main__")
finally:
    with open("/proc/self/status") as f:
        pico = [l.split()[1] for l in f if l.startswith("VmHWM:")][0]
    with open(fd, "w", closefd=False) as saida:
        saida.write(pico)
"""


def roda_medindo(*args):
    """(resultado, pico de memória residente do montador em bytes)."""
    leitura, escrita = os.pipe()
    r = subprocess.run(["/usr/bin/python3", "-c", MEDE_PICO, str(escrita), MONTA, "--base", BASE]
                       + list(args), stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                       pass_fds=(escrita,), stdin=subprocess.DEVNULL)
    os.close(escrita)
    with os.fdopen(leitura) as f:
        pico = int(f.read() or 0) * 1024
    return r, pico


def png_declarando(largura, altura):
    """Um PNG de poucos bytes cujo cabeçalho diz largura × altura."""
    def bloco(tipo, dados):
        return (struct.pack(">I", len(dados)) + tipo + dados
                + struct.pack(">I", zlib.crc32(tipo + dados) & 0xFFFFFFFF))
    return (b"\x89PNG\r\n\x1a\n"
            + bloco(b"IHDR", struct.pack(">IIBBBBB", largura, altura, 8, 2, 0, 0, 0))
            + bloco(b"IDAT", zlib.compress(b"\0" * 100)) + bloco(b"IEND", b""))


class Montador(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.tmp, ignore_errors=True)

    def caminho(self, *partes):
        return os.path.join(self.tmp, *partes)

    def figura(self, nome, im=None, formato=None, **opcoes):
        caminho = self.caminho(nome)
        os.makedirs(os.path.dirname(caminho), exist_ok=True)
        (im or Image.new("RGB", (16, 12), (40, 160, 90))).save(caminho, formato, **opcoes)
        return caminho

    def boas(self, n, pasta="boas"):
        """n linhas boas (palavra e figura), com palavras de A a Z."""
        linhas = []
        for i in range(n):
            palavra = "BOA" + chr(ord("A") + i // 26) + chr(ord("A") + i % 26)
            linhas.append("%s %s" % (palavra, self.figura("%s/%s.png" % (pasta, palavra.lower()))))
        return linhas

    def lista(self, linhas, nome="lista.txt"):
        caminho = self.caminho(nome)
        with open(caminho, "w", encoding="utf-8") as f:
            f.write("\n".join(linhas) + "\n")
        return caminho

    def sem_traceback(self, r):
        self.assertNotIn("Traceback", r.stderr)
        self.assertNotIn("Warning", r.stderr)
        self.assertNotIn("Error", r.stderr)

    def test_cada_modo_do_pillow_guarda_a_cor_media(self):
        linhas = []
        for i, (nome, gera, formato, opcoes, _) in enumerate(MODOS):
            caminho = self.figura("modos/%02d.%s" % (i, formato.lower()), gera(), formato, **opcoes)
            linhas.append("MODO%s %s" % (chr(ord("A") + i), caminho))
        linhas += self.boas(28 - len(linhas))
        r = roda(self.lista(linhas), self.caminho("pacote"))
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stderr, "")
        figuras = le(self.caminho("pacote"), "path_img.txt").split()
        for (nome, _, formato, _, esperada), figura in zip(MODOS, figuras):
            with self.subTest(modo=nome, formato=formato):
                with Image.open(self.caminho("pacote", figura)) as im:
                    lida = ImageStat.Stat(im.convert("RGB")).mean
                self.assertTrue(all(abs(a - b) <= 5 for a, b in zip(lida, esperada)),
                                "média %s, esperada %s" % ([round(c) for c in lida],
                                                           [round(c) for c in esperada]))

    def test_figuras_enormes(self):
        # Foto de 200 megapixels: passa sem aviso nem erro.
        foto = self.figura("grande/foto.jpg", Image.new("L", (16384, 12288), CINZA),
                           "JPEG", quality=30)
        r = roda(self.lista(["FOTO " + foto] + self.boas(27)), self.caminho("pacote"))
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stderr, "")
        with Image.open(self.caminho("pacote", "Imagens", "Figuras", "01-foto.jpg")) as im:
            self.assertEqual(im.size, (290, 250))

        # Cabeçalhos que mentem o tamanho: recusados pela linha, em português.
        with open(self.caminho("falso.png"), "wb") as f:
            f.write(png_declarando(100000, 100000))
        with open(foto, "rb") as f:
            jpeg = bytearray(f.read(4000))
        sof = jpeg.index(b"\xff\xc0")
        jpeg[sof + 5:sof + 9] = struct.pack(">HH", 60000, 60000)
        with open(self.caminho("falso.jpg"), "wb") as f:
            f.write(jpeg)
        linhas = self.boas(26) + ["FALSO " + self.caminho("falso.png"),
                                  "MENTIRA " + self.caminho("falso.jpg")]
        r = roda(self.lista(linhas), self.caminho("recusado"))
        self.assertEqual(r.returncode, 1)
        self.sem_traceback(r)
        self.assertIn("linha 27: '%s' diz ter 100000 × 100000 pixels, mas o arquivo tem só"
                      % self.caminho("falso.png"), r.stderr)
        self.assertIn("linha 28: '%s' diz ter 60000 × 60000 pixels" % self.caminho("falso.jpg"),
                      r.stderr)
        self.assertFalse(os.path.exists(self.caminho("recusado")))

    def test_listas_em_cada_codificacao(self):
        # Um acento no comentário e outro no nome de uma figura.
        pao = self.figura("figuras/pão.png")
        texto = "# Merenda: maçã e pão\r\nPAO figuras/pão.png\r\n" + "\r\n".join(self.boas(27))
        self.assertTrue(os.path.exists(pao))
        codificacoes = [
            ("UTF-8", texto.encode("utf-8")),
            ("UTF-8 com BOM", codecs.BOM_UTF8 + texto.encode("utf-8")),
            ("UTF-16 LE com BOM (Bloco de Notas)", codecs.BOM_UTF16_LE + texto.encode("utf-16-le")),
            ("UTF-16 BE com BOM", codecs.BOM_UTF16_BE + texto.encode("utf-16-be")),
            ("Windows-1252", texto.encode("cp1252")),
        ]
        for i, (nome, dados) in enumerate(codificacoes):
            with self.subTest(codificacao=nome):
                lista = self.caminho("lista-%d.txt" % i)
                with open(lista, "wb") as f:
                    f.write(dados)
                destino = self.caminho("pacote-%d" % i)
                r = roda(lista, destino)
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertEqual(le(destino, "palavras.txt").split()[0], "PAO")

        ilegiveis = [
            ("bytes que não são de codificação nenhuma", b"PAO \x81\x8d\x8f.png\n"),
            ("UTF-16 sem BOM", texto.encode("utf-16-le")),
            ("documento do LibreOffice", b"PK\x03\x04\x14\x00\x00\x08\x00\x00mimetype"),
        ]
        for nome, dados in ilegiveis:
            with self.subTest(codificacao=nome):
                lista = self.caminho("ilegivel.txt")
                with open(lista, "wb") as f:
                    f.write(dados)
                r = roda(lista, self.caminho("nada"))
                self.assertEqual(r.returncode, 1)
                self.assertEqual(r.stderr.splitlines(), [
                    "monta_pacote.py: não consegui ler '%s' como texto. Ela precisa ser um "
                    "texto simples, salvo em UTF-8, UTF-16 ou Windows-1252: abra a lista no "
                    "editor de texto (Bloco de Notas, gedit, Mousepad), use \"Salvar como\" "
                    "e escolha a codificação UTF-8." % lista,
                    "Nada foi gravado."])

    def test_pasta_de_figuras_no_lugar_da_lista(self):
        pasta = self.caminho("fotos")
        nomes = ["gato.jpg", "Banana.png", "uva.GIF", "sol.bmp"] + [
            "fig%s.png" % chr(ord("a") + i) for i in range(24)]
        for nome in nomes:
            self.figura("fotos/" + nome, Image.new("RGB", (20, 20), (90, 30, 160)))
        self.figura("fotos/.escondida.png")
        for outro in ("Thumbs.db", "notas.txt"):
            open(os.path.join(pasta, outro), "w").close()
        r = roda(pasta, self.caminho("pacote"))
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("Não são figuras, ficaram de fora: notas.txt, Thumbs.db", r.stdout)
        palavras = le(self.caminho("pacote"), "palavras.txt").split()
        esperadas = sorted([os.path.splitext(n)[0].upper() for n in nomes])
        self.assertEqual(palavras, esperadas)

        for nome in ("macaco de pelúcia.jpg", "pingüim.png"):
            self.figura("fotos/" + nome)
        r = roda(pasta, self.caminho("outro"))
        self.assertEqual(r.returncode, 1)
        self.sem_traceback(r)
        self.assertIn("figura 'macaco de pelúcia.jpg': o nome do arquivo é a palavra do jogo, "
                      "e 'macaco de pelúcia' tem espaços, e a palavra do jogo é uma só: "
                      "escreva, por exemplo, MACACO. Renomeie o arquivo.", r.stderr)
        self.assertIn("figura 'pingüim.png': o nome do arquivo é a palavra do jogo, e 'pingüim' "
                      "tem Ü, que o jogo não tem; as letras do jogo são A a Z e Á Â Ã À Ç É Ê "
                      "Í Ó Ô Õ Ú. Escreva: PINGUIM. Renomeie o arquivo.", r.stderr)
        self.assertFalse(os.path.exists(self.caminho("outro")))

    def test_figuras_ruins_sao_apontadas_pela_linha(self):
        boa = self.figura("boa.png", Image.effect_noise((200, 200), 60))
        vazia = self.caminho("vazia.png")
        open(vazia, "wb").close()
        cortada = self.caminho("cortada.png")
        with open(boa, "rb") as f, open(cortada, "wb") as g:
            g.write(f.read()[:5000])
        os.makedirs(self.caminho("pasta.png"))
        heic = self.caminho("foto.heic")
        with open(heic, "wb") as f:
            f.write(b"\0\0\0\x18ftypheic")
        ruins = [("VAZIA", vazia, "não consegui abrir '%s' como figura" % vazia),
                 ("CORTADA", cortada, "não consegui abrir '%s' como figura" % cortada),
                 ("PASTA", self.caminho("pasta.png"), "a figura '%s' não existe"
                  % self.caminho("pasta.png")),
                 ("FOTO", heic, "'%s' é uma foto HEIC (de iPhone), que o montador não abre. "
                  "Converta para JPEG antes, com: heif-convert" % heic)]
        linhas = ["%s %s" % (p, c) for p, c, _ in ruins] + self.boas(24)
        r = roda(self.lista(linhas), self.caminho("pacote"))
        self.assertEqual(r.returncode, 1)
        self.sem_traceback(r)
        for n, (_, _, mensagem) in enumerate(ruins, start=1):
            self.assertIn("linha %d: %s" % (n, mensagem), r.stderr)

    def test_saida_que_nao_da_para_gravar_e_vista_antes_das_figuras(self):
        arquivo = self.caminho("arquivo")
        open(arquivo, "w").close()
        if os.getuid() == 0:
            trancada = "/sys/quelvar-teste"  # nem o root cria pastas no sysfs
        else:
            trancada = self.caminho("trancada")
            os.makedirs(trancada, 0o555)
        casos = [
            ("dentro de um arquivo", os.path.join(arquivo, "pacote"),
             "não dá para criar '%s': '%s' é um arquivo, não uma pasta"
             % (os.path.join(arquivo, "pacote"), arquivo)),
            ("é um arquivo", arquivo, "'%s' já existe e é um arquivo" % arquivo),
            ("sem permissão", os.path.join(trancada, "pacote"),
             "não consigo gravar em '%s' (sem permissão)" % os.path.dirname(trancada)
             if trancada.startswith("/sys") else
             "não consigo gravar em '%s' (sem permissão)" % trancada),
        ]
        # Uma figura ruim: se fosse aberta antes, a mensagem dela apareceria.
        lista = self.lista(["RUIM " + MONTA] + self.boas(27))
        for nome, destino, mensagem in casos:
            with self.subTest(caso=nome):
                r = roda(lista, destino)
                self.assertEqual(r.returncode, 1)
                self.sem_traceback(r)
                self.assertIn(mensagem, r.stderr)
                self.assertNotIn("não consegui abrir", r.stderr)

    def test_creditos_das_figuras_e_do_jogo(self):
        linhas = ["GALINHA " + self.figura("minha galinha.jpg", formato="JPEG"),
                  "PAO " + self.figura("pão.png")] + self.boas(26)
        r = roda(self.lista(linhas), self.caminho("pacote"))
        self.assertEqual(r.returncode, 0, r.stderr)
        pacote = self.caminho("pacote")
        texto = le(pacote, "CREDITOS.txt")
        figuras_txt, _, jogo_txt = texto.partition("Letras, botões, fundos, telas finais e sons")
        self.assertTrue(jogo_txt, texto)

        # Uma linha por figura do pacote, na ordem: caminho, palavra, arquivo de origem.
        esperadas = ["  %s: %s, de \"%s\"" % (c, l.split()[0], os.path.basename(l.split(None, 1)[1]))
                     for c, l in zip(le(pacote, "path_img.txt").split(), linhas)]
        self.assertEqual([l for l in figuras_txt.splitlines() if l.startswith("  ")], esperadas)
        self.assertEqual(esperadas[0], "  Imagens/Figuras/01-galinha.jpg: GALINHA, de \"minha galinha.jpg\"")
        self.assertIn("não dá licença nenhuma", figuras_txt)
        self.assertNotIn("CC BY", figuras_txt)
        self.assertNotIn("Licen", figuras_txt)

        # O que vem do jogo: cada pasta copiada com a sua licença de verdade.
        for linha in ("Foram feitas para o jogo pela Equipe do Quelvar (2026) e são distribuídas",
                      "sob a licença Creative Commons Atribuição 4.0 Internacional (CC BY 4.0):",
                      "https://creativecommons.org/licenses/by/4.0/deed.pt_BR",
                      "(Bitstream Vera Fonts License); a fonte não vai no pacote."):
            self.assertIn(linha, jogo_txt.splitlines())
        for arte in ("emoji", "Noto", "Apache", "U+"):
            self.assertNotIn(arte, texto)
        # Cada arquivo do pacote está nos créditos: figura por figura, o resto por pasta.
        for pasta, _, arquivos in os.walk(pacote):
            for nome in arquivos:
                relativo = os.path.relpath(os.path.join(pasta, nome), pacote)
                if os.path.dirname(relativo) == "":
                    self.assertIn(relativo, ("palavras.txt", "path_img.txt",
                                             "path_alfabeto.txt", "CREDITOS.txt",
                                             "IDENTIDADE.txt"))
                elif relativo.startswith("Imagens/Figuras/"):
                    self.assertIn("  %s: " % relativo, figuras_txt)
                else:
                    self.assertIn(os.path.dirname(relativo), " ".join(jogo_txt.split()))

    def test_deb_de_um_pacote_pronto(self):
        pacote = self.caminho("Frutas da Merenda")
        self.assertEqual(roda(self.lista(self.boas(28)), pacote).returncode, 0)
        versoes = []
        for epoca in ("1765800000", "1765900000"):
            ambiente = dict(os.environ, SOURCE_DATE_EPOCH=epoca, DEBFULLNAME="Ana Souza",
                            DEBEMAIL="ana@escola.example")
            r = subprocess.run([MONTA, "--deb", pacote], env=ambiente, text=True,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            self.assertEqual(r.returncode, 0, r.stderr)
            # A identidade nasce no primeiro .deb e fica na pasta.
            identidade = le(pacote, "IDENTIDADE.txt").split()[-1]
            nome = "quelvar-pacote-frutas-da-merenda-" + identidade
            deb = self.caminho(nome + "_all.deb")
            self.assertEqual(r.stdout, "Pacote Debian pronto: %s\n" % deb)
            campos = subprocess.run(["dpkg-deb", "-f", deb], stdout=subprocess.PIPE,
                                    text=True, check=True).stdout.splitlines()
            for campo in ("Package: " + nome, "Architecture: all",
                          "Depends: quelvar", "Maintainer: Ana Souza <ana@escola.example>"):
                self.assertIn(campo, campos)
            versoes.append([c for c in campos if c.startswith("Version: ")][0][9:])
        # Refeito depois, o pacote atualiza o que já está instalado.
        self.assertEqual(subprocess.run(["dpkg", "--compare-versions", versoes[1], "gt",
                                         versoes[0]]).returncode, 0, versoes)

        raiz = self.caminho("raiz")
        subprocess.run(["dpkg-deb", "-x", deb, raiz], check=True)
        instalado = "usr/share/games/quelvar-pacotes/frutas-da-merenda-" + identidade
        with open(os.path.join(raiz, "usr/share/applications", nome + ".desktop"),
                  encoding="utf-8") as f:
            menu = f.read().splitlines()
        for linha in ("Name=Quelvar: Frutas da Merenda", "Icon=" + nome,
                      "Exec=quelvar --pacote /" + instalado):
            self.assertIn(linha, menu)
        for arquivo in ("palavras.txt", "path_img.txt", "CREDITOS.txt", "Imagens/Letras/A.jpg",
                        "Sons/button-3.wav"):
            self.assertTrue(os.path.isfile(os.path.join(raiz, instalado, arquivo)), arquivo)
        # O ícone é o meio da primeira figura.
        with Image.open(os.path.join(raiz, "usr/share/icons/hicolor/128x128/apps",
                                     nome + ".png")) as icone:
            self.assertEqual(icone.size, (128, 128))
            self.assertTrue(all(abs(a - b) <= 6 for a, b in
                                zip(icone.convert("RGB").getpixel((64, 64)), (40, 160, 90))))

        for pasta, mensagem in ((self.caminho("boas"), "não é um pacote do Quelvar: falta "
                                 "palavras.txt"),
                                (self.lista([], "lista.txt"), "não é uma pasta de pacote")):
            with self.subTest(pasta=pasta):
                r = subprocess.run([MONTA, "--deb", pasta], stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, text=True)
                self.assertEqual(r.returncode, 1)
                self.assertIn(mensagem, r.stderr)


    def test_palavras_acentuadas(self):
        pasta = self.caminho("fotos")
        # O macOS grava nomes decompostos (A e o til à parte).
        nomes = ["maçã.jpg", "Pão.png", unicodedata.normalize("NFD", "coração.png"), "árvore.gif"]
        for nome in nomes:
            self.figura("fotos/" + nome, Image.new("RGB", (20, 20), (90, 30, 160)))
        r = roda(pasta, self.caminho("pacote"), base=JOGO)
        self.assertEqual(r.returncode, 0, r.stderr)
        pacote = self.caminho("pacote")
        with open(os.path.join(pacote, "palavras.txt"), "rb") as f:
            self.assertEqual(f.read(), "ÁRVORE\nCORAÇÃO\nMAÇÃ\nPÃO\n".encode("utf-8"))
        # Figuras com nome em ASCII; as 38 letras, as acentuadas depois das 26.
        self.assertEqual(le(pacote, "path_img.txt").split(),
                         ["Imagens/Figuras/01-arvore.jpg", "Imagens/Figuras/02-coracao.jpg",
                          "Imagens/Figuras/03-maca.jpg", "Imagens/Figuras/04-pao.jpg"])
        letras = le(pacote, "path_alfabeto.txt").split()
        self.assertEqual(len(letras), 38)
        self.assertEqual(letras[25:31], ["Imagens/Letras/Z.jpg", "Imagens/Letras/A_agudo.jpg",
                                         "Imagens/Letras/A_circunflexo.jpg",
                                         "Imagens/Letras/A_til.jpg", "Imagens/Letras/A_crase.jpg",
                                         "Imagens/Letras/C_cedilha.jpg"])
        for letra in letras:
            self.assertTrue(os.path.isfile(os.path.join(pacote, letra)), letra)

        # Uma base só de A a Z não tem as peças: nada é montado.
        r = roda(pasta, self.caminho("sem-pecas"))
        self.assertEqual(r.returncode, 1)
        self.assertIn("as palavras ÁRVORE, CORAÇÃO, MAÇÃ, PÃO têm acento ou cedilha, mas a "
                      "pasta base '%s' só tem as letras de A a Z" % BASE, r.stderr)
        self.assertFalse(os.path.exists(self.caminho("sem-pecas")))

    def test_de_quatro_a_vinte_e_oito_palavras(self):
        for n in (3, 4, 27, 28, 29):
            with self.subTest(palavras=n):
                linhas = self.boas(n)
                destino = self.caminho("pacote-%d" % n)
                r = roda(self.lista(linhas), destino)
                if n < 4:
                    self.assertEqual(r.returncode, 1)
                    self.assertEqual(r.stderr.splitlines(), [
                        "monta_pacote.py: a lista tem 3 palavras; o jogo precisa de pelo "
                        "menos 4. Acrescente mais 1.", "Nada foi gravado."])
                    self.assertFalse(os.path.exists(destino))
                    continue
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertEqual(r.stderr, "")
                palavras = le(destino, "palavras.txt").split()
                self.assertEqual(palavras, [l.split()[0] for l in linhas[:28]])
                self.assertEqual(len(le(destino, "path_img.txt").split()), min(n, 28))
                saida = r.stdout.splitlines()
                self.assertEqual(saida[-2], "Pacote montado em %s com %d figuras."
                                 % (destino, min(n, 28)))
                if n > 28:
                    # Antes de montar: quais ficaram de fora e o que fazer.
                    self.assertEqual(saida[:3], [
                        "A lista tem 29 palavras, e um pacote leva no máximo 28. "
                        "Ficaram de fora 1:",
                        "  BOABC (linha 29)",
                        "Para usá-las, monte um segundo pacote com elas, numa lista (ou pasta "
                        "de figuras) só delas e com outra pasta nova."])

    def test_montar_de_novo_na_mesma_pasta(self):
        pacote = self.caminho("fazenda")
        self.assertEqual(roda(self.lista(self.boas(4)), pacote).returncode, 0)
        identidade = le(pacote, "IDENTIDADE.txt").split()[-1]
        r1, deb1 = deb(pacote, "1765800000")
        self.assertEqual(r1.returncode, 0, r1.stderr)

        # Palavras e figuras novas, a mesma pasta: o pacote é trocado inteiro.
        linhas = ["VACA " + self.figura("novas/vaca.png", Image.new("RGB", (30, 30), COR))]
        r = roda(self.lista(linhas + self.boas(5)[1:], "nova.txt"), pacote)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("Pacote montado de novo em %s com 5 figuras." % pacote, r.stdout)
        self.assertEqual(le(pacote, "palavras.txt").split()[0], "VACA")
        self.assertEqual(len(le(pacote, "path_img.txt").split()), 5)
        self.assertEqual(le(pacote, "IDENTIDADE.txt").split()[-1], identidade)
        self.assertEqual(sorted(os.listdir(self.tmp)).count("fazenda"), 1)
        self.assertFalse([n for n in os.listdir(self.tmp) if n.startswith(".monta")])
        r2, deb2 = deb(pacote, "1765900000")
        self.assertEqual(r2.returncode, 0, r2.stderr)
        # O mesmo pacote Debian, numa versão maior: atualiza o instalado.
        self.assertEqual(deb1, deb2)
        self.assertIn(identidade, os.path.basename(deb2))
        self.assertTrue(conteudo_do_deb(deb2))

        # O que o montador não fez não se perde numa montagem nova.
        with open(os.path.join(pacote, "notas.txt"), "w") as f:
            f.write("da professora\n")
        os.makedirs(os.path.join(pacote, "originais"))
        r = roda(self.lista(self.boas(4), "outra.txt"), pacote)
        self.assertEqual(r.returncode, 1)
        self.assertEqual(r.stderr.splitlines(), [
            "monta_pacote.py: '%s' é um pacote, mas tem o que o montador não fez; para "
            "montá-lo de novo, tire isto de lá antes (ou escolha uma pasta nova):" % pacote,
            "  notas.txt", "  originais/", "Nada foi gravado."])
        self.assertEqual(le(pacote, "palavras.txt").split()[0], "VACA")
        # Pasta com arquivos que não é pacote: recusada como sempre.
        outra = self.caminho("outra")
        os.makedirs(outra)
        open(os.path.join(outra, "x.txt"), "w").close()
        r = roda(self.lista(self.boas(4), "mais.txt"), outra)
        self.assertEqual(r.returncode, 1)
        self.assertIn("'%s' já existe, não está vazia e não é um pacote do Quelvar" % outra,
                      r.stderr)

    def test_dois_pacotes_de_mesmo_titulo(self):
        debs = []
        for professor, titulo in (("prof1", "Animais"), ("prof2", "animais")):
            pacote = self.caminho(professor, titulo)
            self.assertEqual(roda(self.lista(self.boas(4)), pacote).returncode, 0)
            r, caminho = deb(pacote)
            self.assertEqual(r.returncode, 0, r.stderr)
            debs.append(caminho)
        nomes = [campo(d, "Package") for d in debs]
        self.assertNotEqual(nomes[0], nomes[1])
        for nome in nomes:
            self.assertRegex(nome, "^quelvar-pacote-animais-[0-9a-f]{8}$")
        # Nenhum arquivo de um pacote é também do outro: os dois ficam instalados.
        self.assertFalse(set(conteudo_do_deb(debs[0])) & set(conteudo_do_deb(debs[1])))

    def test_so_o_pacote_vai_no_deb(self):
        pacote = self.caminho("pacote")
        self.assertEqual(roda(self.lista(self.boas(4)), pacote).returncode, 0)
        esperado = conteudo_do_deb(deb(pacote)[1])
        fora = self.caminho("fora")
        os.makedirs(os.path.join(fora, "turma"))
        self.figura("fora/turma/aluno.jpg", formato="JPEG")
        with open(os.path.join(pacote, ".notas-da-professora.txt"), "w") as f:
            f.write("particular\n")
        os.makedirs(os.path.join(pacote, "originais"))
        self.figura("pacote/originais/aluno.jpg", formato="JPEG")
        self.figura("pacote/Imagens/Figuras/.escondida.jpg", formato="JPEG")
        os.symlink(os.path.join(fora, "turma"), os.path.join(pacote, "turma"))
        os.symlink(os.path.join(fora, "turma", "aluno.jpg"),
                   os.path.join(pacote, "Imagens", "Figuras", "aluno.jpg"))
        # Um link para dentro da pasta vale: vai o arquivo.
        letra_a = os.path.join(pacote, "Imagens", "Letras", "A.jpg")
        os.rename(letra_a, os.path.join(pacote, "Imagens", "Letras", "a-de-verdade.jpg"))
        os.symlink("a-de-verdade.jpg", letra_a)
        r, caminho = deb(pacote)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(conteudo_do_deb(caminho), esperado)
        self.assertEqual(r.stdout.splitlines()[:7], [
            "Ficam fora do .deb (os catálogos não os nomeiam):",
            "  .notas-da-professora.txt", "  Imagens/Figuras/.escondida.jpg",
            "  Imagens/Figuras/aluno.jpg", "  Imagens/Letras/a-de-verdade.jpg",
            "  originais/", "  turma/"])

        # Um catálogo que nomeia o que está fora: nada de .deb.
        with open(os.path.join(pacote, "path_img.txt"), "a") as f:
            f.write("Imagens/Figuras/aluno.jpg\n.notas-da-professora.txt\n../fora/turma/aluno.jpg\n")
        os.remove(caminho)
        r, caminho = deb(pacote)
        self.assertEqual(r.returncode, 1)
        self.assertIsNone(caminho)
        self.assertEqual(r.stderr.splitlines()[1:], [
            "  'Imagens/Figuras/aluno.jpg' é um link para fora da pasta do pacote",
            "  '.notas-da-professora.txt' é um arquivo escondido",
            "  '../fora/turma/aluno.jpg' fica fora da pasta do pacote",
            "Nada foi gravado."])
        self.assertFalse([n for n in os.listdir(self.tmp) if n.endswith(".deb")])

    def test_nomes_que_nao_sao_utf8(self):
        locais = self.caminho("locales")
        os.makedirs(locais)
        gerado = subprocess.run(["localedef", "-i", "pt_BR", "-f", "UTF-8",
                                 os.path.join(locais, "pt_BR.UTF-8")],
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        if gerado.returncode not in (0, 1) or not os.path.isdir(os.path.join(locais, "pt_BR.UTF-8")):
            self.skipTest("localedef não gerou o pt_BR.UTF-8: %s" % gerado.stdout)
        ambiente = {k: v for k, v in os.environ.items() if not k.startswith("LC_")}
        ambiente.update(LOCPATH=locais, LANG="pt_BR.UTF-8", LC_ALL="pt_BR.UTF-8")
        confere = subprocess.run(["/usr/bin/python3", "-c",
                                  "import locale; print(locale.setlocale(locale.LC_ALL, ''))"],
                                 env=ambiente, stdout=subprocess.PIPE, text=True)
        self.assertEqual(confere.stdout.strip(), "pt_BR.UTF-8")

        raiz = os.fsencode(self.tmp)
        fotos = os.path.join(raiz, b"fotos")
        os.makedirs(fotos)
        for i in range(4):
            self.figura("fotos/fig%s.png" % "abcd"[i])
        open(os.path.join(fotos, b"relat\xf3rio.doc"), "w").close()
        r = roda(os.fsdecode(fotos), self.caminho("pacote"), env=ambiente)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("Não são figuras, ficaram de fora: relat\\xf3rio.doc", r.stdout)

        # Uma figura de nome Latin-1 e uma pasta nova de nome Latin-1.
        Image.new("RGB", (8, 8)).save(os.path.join(fotos, b"ma\xe7\xe3.png").decode(
            "utf-8", "surrogateescape"), "PNG")
        r = roda(os.fsdecode(fotos), self.caminho("outro"), env=ambiente)
        self.assertEqual(r.returncode, 1)
        self.sem_traceback(r)
        self.assertIn("  figura 'ma\\xe7\\xe3.png': o nome do arquivo não está em UTF-8",
                      r.stderr)
        self.assertTrue(r.stderr.endswith("Nada foi gravado.\n"))
        self.assertFalse(os.path.exists(self.caminho("outro")))
        os.remove(os.path.join(fotos, b"ma\xe7\xe3.png"))
        latina = os.fsdecode(os.path.join(raiz, b"pacote-\xe9"))
        r = roda(os.fsdecode(fotos), latina, "--deb", env=ambiente)
        self.assertEqual(r.returncode, 1)
        self.assertEqual(r.stderr.splitlines(), [
            "monta_pacote.py: o nome da pasta '%s/pacote-\\xe9' não está em UTF-8; escolha um "
            "nome escrito aqui, no teclado deste computador" % self.tmp, "Nada foi gravado."])
        self.assertFalse(os.path.exists(latina))

        # O .deb que falha depois de a pasta ficar pronta não diz "nada foi gravado".
        sem_dpkg = dict(ambiente, PATH="/nao/existe")
        r = subprocess.run(["/usr/bin/python3", MONTA, "--base", BASE, "--deb",
                            os.fsdecode(fotos), self.caminho("meio")], env=sem_dpkg,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.assertEqual(r.returncode, 1)
        self.assertNotIn("ada foi gravado", r.stderr)
        self.assertIn("A pasta do pacote ficou pronta em %s; só o .deb falhou."
                      % self.caminho("meio"), r.stderr)
        self.assertTrue(os.path.isfile(self.caminho("meio", "palavras.txt")))

    def test_memoria_com_png_de_225_megapixels(self):
        # 0,9 MB que declaram 15000 × 15000: o montador lê e reduz com menos de 1 GB.
        grande = self.caminho("grande.png")
        png_liso(grande, 15000, 15000, COR)
        self.assertLess(os.path.getsize(grande), 1024 * 1024)
        r, pico = roda_medindo(self.lista(["GRANDE " + grande] + self.boas(3)),
                               self.caminho("pacote"))
        print("\n[ medida ] PNG de 15000 x 15000 (%.2f MB): pico de memória do montador "
              "%.0f MB" % (os.path.getsize(grande) / 1e6, pico / 1e6))
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertGreater(pico, 0)
        self.assertLess(pico, 1000 * 1000 * 1000)
        with Image.open(self.caminho("pacote", "Imagens", "Figuras", "01-grande.jpg")) as im:
            # Quadrada no quadro de 290 × 250: a cor no meio, o fundo dos lados.
            self.assertTrue(all(abs(a - b) <= 5 for a, b in
                                zip(im.convert("RGB").getpixel((145, 125)), COR)))

        # Maior que isso, mas abaixo do limite de pixels: recusada sem decodificar.
        png_liso(grande, 16000, 15000, COR)
        r, pico = roda_medindo(self.lista(["GRANDE " + grande] + self.boas(3)),
                               self.caminho("recusado"))
        self.assertEqual(r.returncode, 1)
        self.assertIn("linha 1: '%s' tem 16000 × 15000 pixels, grande demais para reduzir com "
                      "a memória que o montador se permite (1 GB)" % grande, r.stderr)
        self.assertLess(pico, 200 * 1000 * 1000)
        self.assertFalse(os.path.exists(self.caminho("recusado")))


if __name__ == "__main__":
    unittest.main()
