#!/usr/bin/python3
"""Corpus do teste de paridade: figuras em todos os formatos e modos, sons WAV
de todo tipo, e versões estragadas de cada um, numa pasta dada.

Uso: gera_corpus.py PASTA
     gera_corpus.py --converte ENTRADA SAIDA FORMATO   (uma figura noutro formato)
"""
import os
import random
import struct
import sys
import zlib

from PIL import Image

LARGURA, ALTURA = 37, 23


def base():
    img = Image.new("RGBA", (LARGURA, ALTURA))
    for y in range(ALTURA):
        for x in range(LARGURA):
            img.putpixel((x, y), (x * 7 % 256, y * 11 % 256, (x * y) % 256, 255 if (x + y) % 5 else 128))
    return img


def figuras_boas(pasta):
    """Cada formato nos modos que o Pillow grava; devolve {nome: bytes}."""
    img = base()
    rgb = img.convert("RGB")
    casos = {
        "png_rgb.png": (rgb, "PNG", {}),
        "png_rgba.png": (img, "PNG", {}),
        "png_cinza.png": (rgb.convert("L"), "PNG", {}),
        "png_paleta.png": (rgb.convert("P"), "PNG", {}),
        "png_1bit.png": (rgb.convert("1"), "PNG", {}),
        "png_cinza_alfa.png": (img.convert("LA"), "PNG", {}),
        "png_16bits.png": (rgb.convert("I"), "PNG", {}),
        "png_paleta_transparente.png": (rgb.convert("P"), "PNG", {"transparency": 3}),
        "png_rgb_transparente.png": (rgb, "PNG", {"transparency": (0, 0, 0)}),
        "png_cinza_transparente.png": (rgb.convert("L"), "PNG", {"transparency": 0}),
        "bmp_24.bmp": (rgb, "BMP", {}),
        "bmp_32.bmp": (img, "BMP", {}),
        "bmp_cinza.bmp": (rgb.convert("L"), "BMP", {}),
        "bmp_paleta.bmp": (rgb.convert("P"), "BMP", {}),
        "bmp_1bit.bmp": (rgb.convert("1"), "BMP", {}),
        "tga_24.tga": (rgb, "TGA", {}),
        "tga_32.tga": (img, "TGA", {}),
        "tga_cinza.tga": (rgb.convert("L"), "TGA", {}),
        "tga_paleta.tga": (rgb.convert("P"), "TGA", {}),
        "tga_24_rle.tga": (rgb, "TGA", {"compression": "tga_rle"}),
        "tga_cinza_rle.tga": (rgb.convert("L"), "TGA", {"compression": "tga_rle"}),
        "pcx_24.pcx": (rgb, "PCX", {}),
        "pcx_paleta.pcx": (rgb.convert("P"), "PCX", {}),
        "pcx_cinza.pcx": (rgb.convert("L"), "PCX", {}),
        "pcx_1bit.pcx": (rgb.convert("1"), "PCX", {}),
        # Largura par: a ímpar ganha um byte de enchimento, que o add-on
        # recusa.
        "pcx_24_par.pcx": (rgb.crop((0, 0, LARGURA - 1, ALTURA)), "PCX", {}),
        "pcx_paleta_par.pcx": (rgb.crop((0, 0, LARGURA - 1, ALTURA)).convert("P"), "PCX", {}),
        "jpg_normal.jpg": (rgb, "JPEG", {"quality": 90}),
        "jpg_cinza.jpg": (rgb.convert("L"), "JPEG", {}),
        "jpg_progressivo.jpg": (rgb, "JPEG", {"progressive": True}),
        "jpg_444.jpg": (rgb, "JPEG", {"subsampling": 0}),
        "jpg_cmyk.jpg": (rgb.convert("CMYK"), "JPEG", {}),
        "webp_perdas.webp": (rgb, "WEBP", {"quality": 80}),
        "webp_sem_perdas.webp": (img, "WEBP", {"lossless": True}),
    }
    boas = {}
    for nome, (figura, formato, opcoes) in casos.items():
        caminho = os.path.join(pasta, nome)
        figura.save(caminho, formato, **opcoes)
        with open(caminho, "rb") as f:
            boas[nome] = f.read()
    return boas


def png_com_tamanho(dados, largura, altura):
    ihdr = bytearray(dados[12:29])
    ihdr[4:12] = struct.pack(">II", largura, altura)
    crc = struct.pack(">I", zlib.crc32(bytes(ihdr)) & 0xFFFFFFFF)
    return dados[:12] + bytes(ihdr) + crc + dados[33:]


def com_tamanho(nome, dados, largura, altura):
    """A mesma figura declarando outro tamanho no cabeçalho."""
    d = bytearray(dados)
    if nome.endswith(".png"):
        return png_com_tamanho(dados, largura, altura)
    if nome.endswith(".bmp"):
        d[18:26] = struct.pack("<ii", largura, altura)
    elif nome.endswith(".tga"):
        d[12:16] = struct.pack("<HH", largura, altura)
    elif nome.endswith(".pcx"):
        d[4:12] = struct.pack("<hhhh", 0, 0, largura - 1, altura - 1)
    elif nome.endswith(".jpg"):
        i = 2
        while i + 9 < len(d):
            if d[i + 1] in (0xC0, 0xC1, 0xC2):
                d[i + 5:i + 9] = struct.pack(">HH", altura, largura)
                break
            i += 2 + (d[i + 2] << 8 | d[i + 3])
    else:
        return None
    return bytes(d)


def estragos(nome, dados):
    raiz, ext = os.path.splitext(nome)
    sorteio = random.Random(zlib.crc32(nome.encode()))
    casos = {
        "metade": dados[: len(dados) // 2],
        "sem_ultimo_byte": dados[:-1],
        "so_cabecalho": dados[:20],
        "vazio": b"",
    }
    for n in range(3):
        trocado = bytearray(dados)
        for _ in range(4):
            i = sorteio.randrange(len(dados) // 3, len(dados))
            trocado[i] ^= 1 << sorteio.randrange(8)
        casos["bits_trocados%d" % n] = bytes(trocado)
    for sufixo, (largura, altura) in {"23000x23000": (23000, 23000), "9000x8": (9000, 8),
                                       "1000x700": (1000, 700), "0x0": (0, 0)}.items():
        grande = com_tamanho(nome, dados, largura, altura)
        if grande is not None:
            casos["declara_" + sufixo] = grande
    return {"%s_%s%s" % (raiz, k, ext): v for k, v in casos.items()}


def wav(blocos, riff=None):
    corpo = b"WAVE" + b"".join(blocos)
    return b"RIFF" + struct.pack("<I", len(corpo) if riff is None else riff) + corpo


def fmt(canais=1, taxa=44100, bits=16, codigo=1, extra=b""):
    quadro = canais * bits // 8
    conteudo = struct.pack("<HHIIHH", codigo, canais, taxa, taxa * quadro, quadro, bits) + extra
    return b"fmt " + struct.pack("<I", len(conteudo)) + conteudo


def bloco(nome, conteudo, declarado=None):
    tamanho = len(conteudo) if declarado is None else declarado
    return nome + struct.pack("<I", tamanho) + conteudo + (b"\0" if len(conteudo) % 2 else b"")


def sons():
    sorteio = random.Random(2015)
    amostras = bytes(sorteio.randrange(256) for _ in range(2000))
    return {
        "wav_mono16.wav": wav([fmt(), bloco(b"data", amostras)]),
        "wav_estereo16.wav": wav([fmt(2), bloco(b"data", amostras)]),
        "wav_mono8.wav": wav([fmt(1, 22050, 8), bloco(b"data", amostras)]),
        "wav_estereo8.wav": wav([fmt(2, 22050, 8), bloco(b"data", amostras)]),
        "wav_500hz.wav": wav([fmt(1, 500), bloco(b"data", amostras)]),
        "wav_400khz.wav": wav([fmt(1, 400000), bloco(b"data", amostras)]),
        "wav_1hz.wav": wav([fmt(1, 1), bloco(b"data", amostras)]),
        "wav_0hz.wav": wav([fmt(1, 0), bloco(b"data", amostras)]),
        "wav_fmt_18.wav": wav([fmt(extra=b"\0\0"), bloco(b"data", amostras)]),
        "wav_com_list.wav": wav([fmt(), bloco(b"LIST", b"INFOISFT\x04\0\0\0abc\0"), bloco(b"data", amostras)]),
        "wav_list_impar.wav": wav([fmt(), bloco(b"LIST", b"abc"), bloco(b"data", amostras)]),
        "wav_sem_fmt.wav": wav([bloco(b"data", amostras)]),
        "wav_float.wav": wav([fmt(1, 44100, 32, 3), bloco(b"data", amostras)]),
        "wav_24bits.wav": wav([fmt(1, 44100, 24), bloco(b"data", amostras[:1998])]),
        "wav_3canais.wav": wav([fmt(3), bloco(b"data", amostras[:1998])]),
        "wav_fmt_curto.wav": wav([b"fmt " + struct.pack("<I", 14) + b"\1\0\1\0\x44\xac\0\0\x88\x58\1\0\2\0",
                                  bloco(b"data", amostras)]),
        "wav_dados_cortados.wav": wav([fmt(), bloco(b"data", amostras)])[:1000],
        "wav_dados_impar.wav": wav([fmt(), bloco(b"data", amostras[:1999])]),
        "wav_riff_negativo.wav": wav([fmt(), bloco(b"data", amostras)], riff=0xFFFFFFF0),
        "wav_so_cabecalho.wav": wav([fmt()]),
        "wav_vazio.wav": b"",
        "wav_lixo.wav": bytes(sorteio.randrange(256) for _ in range(500)),
        "wav_rifx.wav": b"RIFX" + wav([fmt(), bloco(b"data", amostras)])[4:],
    }


def main():
    if sys.argv[1] == "--converte":
        Image.open(sys.argv[2]).convert("RGB").save(sys.argv[3], sys.argv[4])
        return
    pasta = sys.argv[1]
    boas = figuras_boas(pasta)
    for nome, dados in boas.items():
        for estragado, conteudo in estragos(nome, dados).items():
            with open(os.path.join(pasta, estragado), "wb") as f:
                f.write(conteudo)
    # Conteúdo e nome que não combinam: o conteúdo decide, como no add-on.
    trocas = {"png_rgb.png": "png_chamado.jpg", "bmp_24.bmp": "bmp_chamado.png",
              "jpg_normal.jpg": "jpg_chamado.tga", "tga_24.tga": "tga_chamado.bmp",
              "pcx_24.pcx": "pcx_chamado.png", "tga_24_rle.tga": "tga_sem_extensao"}
    for origem, destino in trocas.items():
        with open(os.path.join(pasta, destino), "wb") as f:
            f.write(boas[origem])
    sorteio = random.Random(7)
    for ext in (".jpg", ".png", ".bmp", ".tga", ".pcx", ".webp", ".gif"):
        with open(os.path.join(pasta, "lixo" + ext), "wb") as f:
            f.write(bytes(sorteio.randrange(256) for _ in range(3000)))
    for nome, dados in sons().items():
        with open(os.path.join(pasta, nome), "wb") as f:
            f.write(dados)


if __name__ == "__main__":
    main()
