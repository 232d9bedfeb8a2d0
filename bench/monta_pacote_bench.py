#!/usr/bin/python3
# Benchmark do montador de pacotes: 28 fotos de 12 megapixels, como as de um
# celular, montadas num pacote; imprime o tempo e o pico de memória de cada
# rodada e a mediana. Meta: menos de 5 s e menos de 100 MB. Depois, um PNG
# de 0,9 MB que declara 15000 x 15000 (225 megapixels) com 27 das fotos: o
# pico de memória, com a meta de menos de 1 GB.
#
# Uso: bench/monta_pacote_bench.py [--rodadas N] [--montador SCRIPT]
#   --montador  outro monta_pacote.py (por exemplo, uma versão antiga tirada
#               com "git show COMMIT:tools/monta_pacote.py"), para comparar.
# Precisa de: /usr/bin/python3 com python3-pil.
import argparse
import os
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import zlib

from PIL import Image, ImageFilter

RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LARGURA, ALTURA = 4000, 3000  # 12 megapixels
ORIENTACAO = 0x0112


def foto(pasta):
    """28 fotos de 12 MP com ruído e degradês, do tamanho de fotos de verdade."""
    ruido = [Image.effect_noise((LARGURA // 4, ALTURA // 4), s).resize((LARGURA, ALTURA))
             for s in (40, 60, 80)]
    degrade = Image.linear_gradient("L").resize((LARGURA, ALTURA))
    canais = [Image.blend(r, degrade, 0.5) for r in ruido]
    im = Image.merge("RGB", canais).filter(ImageFilter.GaussianBlur(1))
    fino = Image.effect_noise((LARGURA, ALTURA), 12).convert("RGB")
    im = Image.blend(im, fino, 0.15)
    exif = im.getexif()
    # Um terço das fotos "em pé", com a rotação no EXIF, como no celular.
    for i in range(28):
        caminho = os.path.join(pasta, "foto%02d.jpg" % i)
        if i == 0:
            im.save(caminho, "JPEG", quality=92)
            deitada = caminho
        elif i % 3 == 1:
            exif[ORIENTACAO] = 6
            im.save(caminho, "JPEG", quality=92, exif=exif.tobytes())
        else:
            shutil.copyfile(deitada, caminho)


def png_liso(caminho, largura, altura, cor):
    """Um PNG RGB de uma cor só, escrito linha a linha: um PNG de centenas de
    megapixels sem precisar deles na memória."""
    def bloco(f, tipo, dados):
        f.write(struct.pack(">I", len(dados)) + tipo + dados
                + struct.pack(">I", zlib.crc32(tipo + dados) & 0xFFFFFFFF))
    linha = b"\0" + bytes(cor) * largura
    compressor = zlib.compressobj(9)
    partes = [compressor.compress(linha) for _ in range(altura)]
    partes.append(compressor.flush())
    with open(caminho, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        bloco(f, b"IHDR", struct.pack(">IIBBBBB", largura, altura, 8, 2, 0, 0, 0))
        bloco(f, b"IDAT", b"".join(partes))
        bloco(f, b"IEND", b"")


def mede(montador, lista, destino):
    """(segundos, pico de memória em MB) de uma montagem."""
    shutil.rmtree(destino, ignore_errors=True)
    inicio = time.monotonic()
    processo = subprocess.Popen(["/usr/bin/python3", montador, "--base",
                                 os.path.join(RAIZ, "jogo"), lista, destino],
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, uso = os.wait4(processo.pid, 0)
    segundos = time.monotonic() - inicio
    erro = processo.stderr.read().decode("utf-8", "replace")
    processo.stderr.close()
    processo.returncode = os.waitstatus_to_exitcode(status)
    if processo.returncode != 0:
        sys.exit("o montador falhou (%d): %s" % (processo.returncode, erro))
    return segundos, uso.ru_maxrss / 1024


def main():
    opcoes = argparse.ArgumentParser(description=__doc__)
    opcoes.add_argument("--rodadas", type=int, default=3)
    opcoes.add_argument("--montador", default=os.path.join(RAIZ, "tools", "monta_pacote.py"))
    opcoes.add_argument("--gera", help=argparse.SUPPRESS)
    args = opcoes.parse_args()
    if args.gera:
        foto(args.gera)
        return
    with tempfile.TemporaryDirectory() as tmp:
        print("gerando 28 fotos de %d x %d..." % (LARGURA, ALTURA), flush=True)
        # Num processo à parte: o pico de memória medido é só o do montador,
        # e não herda a memória das fotos geradas.
        subprocess.run([sys.executable, os.path.abspath(__file__), "--gera", tmp], check=True)
        fotos = sorted(os.path.join(tmp, f) for f in os.listdir(tmp) if f.endswith(".jpg"))
        tamanho = sum(os.path.getsize(f) for f in fotos) / 1e6
        lista = os.path.join(tmp, "lista.txt")
        with open(lista, "w") as f:
            for i, caminho in enumerate(fotos):
                f.write("FOTO%s %s\n" % (chr(ord("A") + i % 26) * (1 + i // 26), caminho))
        print("%d fotos, %.0f MB de JPEG; montador: %s" % (len(fotos), tamanho, args.montador))
        tempos, picos = [], []
        for rodada in range(1, args.rodadas + 1):
            segundos, pico = mede(args.montador, lista, os.path.join(tmp, "pacote"))
            tempos.append(segundos)
            picos.append(pico)
            print("rodada %d: %.2f s, pico de memória %.0f MB" % (rodada, segundos, pico),
                  flush=True)
        print("mediana: %.2f s, pico de memória %.0f MB (meta: < 5 s, < 100 MB)"
              % (statistics.median(tempos), statistics.median(picos)))

        grande = os.path.join(tmp, "grande.png")
        png_liso(grande, 15000, 15000, (200, 80, 30))
        with open(lista, "w") as f:
            f.write("GRANDE %s\n" % grande)
            # 28 palavras: a lista que um montador antigo também aceita.
            for i, caminho in enumerate(fotos[:27]):
                f.write("FOTO%s %s\n" % (chr(ord("A") + i % 26) * (1 + i // 26), caminho))
        segundos, pico = mede(args.montador, lista, os.path.join(tmp, "pacote"))
        print("PNG de 15000 x 15000 (%.2f MB) e 27 fotos: %.2f s, pico de memória %.0f MB "
              "(meta: < 1000 MB)" % (os.path.getsize(grande) / 1e6, segundos, pico))


if __name__ == "__main__":
    main()
