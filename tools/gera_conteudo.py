#!/usr/bin/python3
# -*- coding: utf-8 -*-
# Gera a pasta jogo/: catálogos, imagens e sons do Quelvar.
#
# Precisa de (pacotes Debian 12):
#   python3-pil (use /usr/bin/python3), fonts-dejavu-core (DejaVu Sans Bold),
#   fonts-noto-color-emoji (desenhos das figuras) e sox (sons).
# Uso: /usr/bin/python3 tools/gera_conteudo.py   (a partir da raiz do repositório)
#
# Os arquivos gerados ficam no git: jogar e testar não precisam deste script.
# As posições abaixo são as da tela do jogo; fundos e botões são recortes do
# mesmo cenário, para as bordas dos JPEG (sem transparência) não aparecerem.
import math
import os
import random
import shutil
import subprocess

import caminhos
from PIL import Image, ImageChops, ImageDraw, ImageFont

RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
JOGO = os.path.join(RAIZ, "jogo")
FONTE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
EMOJI = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
QUALIDADE = 90
S = 4  # supersampling das formas: o ImageDraw não suaviza bordas

# Palavra, arquivo e emoji. Só palavras sem acento nem cedilha: o jogo só
# tem as letras A-Z.
FIGURAS = [
    ("SOL", "sol", "\u2600\ufe0f"),
    ("LUA", "lua", "\U0001F319"),
    ("UVA", "uva", "\U0001F347"),
    ("OVO", "ovo", "\U0001F95A"),
    ("GATO", "gato", "\U0001F408"),
    ("PATO", "pato", "\U0001F986"),
    ("BOLA", "bola", "\u26BD"),
    ("CASA", "casa", "\U0001F3E0"),
    ("SAPO", "sapo", "\U0001F438"),
    ("FLOR", "flor", "\U0001F337"),
    ("PEIXE", "peixe", "\U0001F41F"),
    ("VACA", "vaca", "\U0001F404"),
    ("ZEBRA", "zebra", "\U0001F993"),
    ("CARRO", "carro", "\U0001F697"),
    ("BANANA", "banana", "\U0001F34C"),
    ("GIRAFA", "girafa", "\U0001F992"),
    ("COELHO", "coelho", "\U0001F407"),
    ("MACACO", "macaco", "\U0001F412"),
    ("ESTRELA", "estrela", "\u2B50"),
    ("FOGUETE", "foguete", "\U0001F680"),
    ("MORANGO", "morango", "\U0001F353"),
    ("PINGUIM", "pinguim", "\U0001F427"),
    ("ELEFANTE", "elefante", "\U0001F418"),
    ("JOANINHA", "joaninha", "\U0001F41E"),
    ("BORBOLETA", "borboleta", "\U0001F98B"),
    ("TARTARUGA", "tartaruga", "\U0001F422"),
    ("DINOSSAURO", "dinossauro", "\U0001F995"),
    ("PASSARINHO", "passarinho", "\U0001F426"),
]

BRANCO = (255, 255, 255)
# Cantos das peças de letra: tudo onde uma letra pode cair (trilho da
# palavra e bandeja das peças) é branco puro.
FUNDO_PECA = BRANCO
VOGAL = (216, 67, 21)
CONSOANTE = (21, 101, 192)


def fonte(tamanho):
    return ImageFont.truetype(FONTE, tamanho)


def mistura(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def escurece(cor, f=0.75):
    return tuple(round(c * f) for c in cor)


def degrade(largura, altura, cima, baixo):
    im = Image.new("RGB", (largura, altura))
    d = ImageDraw.Draw(im)
    for y in range(altura):
        d.line([(0, y), (largura, y)], fill=mistura(cima, baixo, y / (altura - 1)))
    return im


def camada(largura, altura, desenha):
    """Desenha em escala S com transparência e reduz: formas suavizadas."""
    grande = Image.new("RGBA", (largura * S, altura * S), (0, 0, 0, 0))
    desenha(ImageDraw.Draw(grande), grande)
    return grande.resize((largura, altura), Image.LANCZOS)


def sobre(base, camada_rgba, pos=(0, 0)):
    base = base.convert("RGBA")
    base.alpha_composite(camada_rgba, pos)
    return base.convert("RGB")


def r(*v):
    """Coordenadas da escala final para a escala do desenho."""
    return [x * S for x in v]


def texto_centrado(d, centro, texto, tam, cor, contorno=0, cor_contorno=None,
                   sombra=None):
    """Centra pela caixa real do texto (a âncora da fonte sobra embaixo)."""
    f = fonte(tam * S)
    x0, y0, x1, y1 = d.textbbox((0, 0), texto, font=f,
                                stroke_width=contorno * S)
    x = centro[0] * S - (x0 + x1) / 2
    y = centro[1] * S - (y0 + y1) / 2
    if sombra:
        dx, dy, cs = sombra
        d.text((x + dx * S, y + dy * S), texto, font=f, fill=cs,
               stroke_width=contorno * S, stroke_fill=cs)
    d.text((x, y), texto, font=f, fill=cor, stroke_width=contorno * S,
           stroke_fill=cor_contorno)


def emoji(caractere, caixa):
    """O emoji em RGBA, cortado e ampliado para caber em `caixa`."""
    f = ImageFont.truetype(EMOJI, 109)  # o único tamanho da fonte colorida
    im = Image.new("RGBA", (200, 200), (0, 0, 0, 0))
    ImageDraw.Draw(im).text((20, 20), caractere, font=f, embedded_color=True)
    im = im.crop(im.getbbox())
    k = min(caixa[0] / im.width, caixa[1] / im.height)
    return im.resize((round(im.width * k), round(im.height * k)), Image.LANCZOS)


def grava(im, caminho):
    completo = os.path.join(JOGO, caminho)
    os.makedirs(os.path.dirname(completo), exist_ok=True)
    im.convert("RGB").save(completo, "JPEG", quality=QUALIDADE, subsampling=0,
                           optimize=True)


def nuvem(d, cx, cy, tam, cor=(255, 255, 255, 235)):
    for dx, dy, rr in ((-0.9, 0.15, 0.55), (-0.3, -0.25, 0.75), (0.45, -0.05, 0.65),
                       (1.0, 0.2, 0.45), (0.0, 0.3, 0.6)):
        x, y, raio = cx + dx * tam, cy + dy * tam, rr * tam
        d.ellipse(r(x - raio, y - raio, x + raio, y + raio), fill=cor)


def estrela(d, cx, cy, raio, cor, pontas=5, giro=-90):
    pts = []
    for i in range(pontas * 2):
        rr = raio if i % 2 == 0 else raio * 0.45
        a = math.radians(giro + i * 180 / pontas)
        pts.append((S * (cx + rr * math.cos(a)), S * (cy + rr * math.sin(a))))
    d.polygon(pts, fill=cor)


def peca(d, x, y, letra, cor, tam=68, tam_letra=46):
    """Peça de letra com borda inferior mais escura (efeito de relevo)."""
    d.rounded_rectangle(r(x + 1, y + 4, x + tam - 2, y + tam - 1), radius=12 * S,
                        fill=escurece(cor, 0.7))
    d.rounded_rectangle(r(x + 1, y + 1, x + tam - 2, y + tam - 5), radius=12 * S,
                        fill=cor)
    texto_centrado(d, (x + tam / 2 - 0.5, y + (tam - 4) / 2), letra, tam_letra,
                   BRANCO, sombra=(0, 2, escurece(cor, 0.55)))


# ---------------------------------------------------------------- tela do jogo

def fundo_jogo():
    im = degrade(800, 600, (176, 220, 248), (226, 243, 253))

    def desenha(d, _):
        # Nuvens só nas laterais, longe da figura (x 255..545).
        nuvem(d, 120, 95, 48)
        nuvem(d, 60, 215, 30, (255, 255, 255, 200))
        nuvem(d, 680, 130, 44)
        nuvem(d, 760, 40, 28, (255, 255, 255, 200))
        # Trilho da palavra e bandeja das peças, brancos como os cantos das
        # peças; a sombra azulada os destaca do céu.
        for y0, y1 in ((296, 392), (490, 580)):
            d.rounded_rectangle(r(6, y0 + 3, 794, y1 + 3), radius=24 * S,
                                fill=(150, 190, 225, 255))
            d.rounded_rectangle(r(6, y0, 794, y1), radius=24 * S, fill=BRANCO)
        # Grama na borda de baixo.
        d.rectangle(r(0, 588, 800, 600), fill=(124, 179, 66, 255))
        for x in range(0, 800, 12):
            d.polygon([(S * x, S * 590), (S * (x + 6), S * 583), (S * (x + 12), S * 590)],
                      fill=(124, 179, 66, 255))
    return sobre(im, camada(800, 600, desenha))


def figura(fundo, caractere):
    x0, y0 = 255, 50
    base = fundo.crop((x0, y0, x0 + 290, y0 + 250))

    def desenha(d, _):
        d.rounded_rectangle(r(6, 9, 284, 246), radius=26 * S, fill=(120, 170, 215, 255))
        d.rounded_rectangle(r(6, 5, 284, 242), radius=26 * S, fill=(255, 253, 246, 255),
                            outline=(144, 202, 249, 255), width=3 * S)
    im = sobre(base, camada(290, 250, desenha))
    desenho = emoji(caractere, (200, 190))
    return sobre(im, desenho, ((290 - desenho.width) // 2, 5 + (237 - desenho.height) // 2))


def letra(l):
    cor = VOGAL if l in "AEIOUÁÂÃÀÉÊÍÓÔÕÚ" else CONSOANTE
    # Acento e cedilha passam da altura da maiúscula: a letra diminui um
    # pouco para o desenho inteiro caber na peça.
    tam_letra = 46 if l.isascii() else 40
    im = Image.new("RGB", (68, 68), FUNDO_PECA)
    return sobre(im, camada(68, 68, lambda d, _: peca(d, 0, 0, l, cor, tam_letra=tam_letra)))


def fundo_letra():
    im = Image.new("RGB", (68, 68), FUNDO_PECA)

    def desenha(d, _):
        d.rounded_rectangle(r(1, 1, 66, 66), radius=12 * S, fill=(236, 240, 244, 255))
        # Contorno tracejado: a peça já foi usada, fica só o lugar dela.
        cor = (176, 190, 202, 255)
        for i in range(6, 62, 8):
            for seg in ((i, 3, i + 4, 3), (i, 64, i + 4, 64), (3, i, 3, i + 4), (64, i, 64, i + 4)):
                d.line(r(*seg), fill=cor, width=2 * S)
    return sobre(im, camada(68, 68, desenha))


def fundo_palavra(fundo):
    # Pautas de caderno que somem nas pontas: palavras de 8 a 10 letras
    # passam da faixa sem parecer que saíram dela.
    base = fundo.crop((100, 300, 700, 388))
    linhas = Image.new("RGBA", (600, 88), (0, 0, 0, 0))
    d = ImageDraw.Draw(linhas)
    d.rectangle((0, 4, 599, 5), fill=(144, 202, 249, 255))
    d.rectangle((0, 82, 599, 84), fill=(239, 154, 154, 255))
    desvanece = Image.new("L", (600, 88))
    dd = ImageDraw.Draw(desvanece)
    for x in range(600):
        dd.line([(x, 0), (x, 87)], fill=round(255 * min(1.0, min(x, 599 - x) / 80)))
    linhas.putalpha(ImageChops.multiply(linhas.getchannel("A"), desvanece))
    return sobre(base, linhas)


def botao(fundo, pos, tam, texto, cor, tam_texto, icone=None):
    largura, altura = tam
    base = fundo.crop((pos[0], pos[1], pos[0] + largura, pos[1] + altura))
    raio = altura // 2 - 2

    def desenha(d, _):
        d.rounded_rectangle(r(3, 6, largura - 4, altura - 2), radius=raio * S,
                            fill=escurece(cor, 0.65) + (255,))
        d.rounded_rectangle(r(3, 2, largura - 4, altura - 6), radius=raio * S,
                            fill=cor + (255,), outline=(255, 255, 255, 255), width=2 * S)
        cx = largura / 2 + (altura * 0.22 if icone else 0)
        cy = (altura - 6) / 2 + 2
        texto_centrado(d, (cx, cy), texto, tam_texto, BRANCO,
                       sombra=(0, 2, escurece(cor, 0.5)))
        if icone:
            f = fonte(tam_texto * S)
            x0, _, x1, _ = d.textbbox((0, 0), texto, font=f)
            esq = cx - (x1 - x0) / S / 2 - altura * 0.55
            icone(d, esq, cy, altura * 0.2)
    return sobre(base, camada(largura, altura, desenha))


def icone_certo(d, x, y, t):
    d.line(r(x - t, y, x - t * 0.25, y + t * 0.8, x + t * 1.1, y - t * 0.9),
           fill=BRANCO, width=round(t * 0.45 * S), joint="curve")


def icone_play(d, x, y, t):
    d.polygon([(S * (x - t * 0.7), S * (y - t)), (S * (x - t * 0.7), S * (y + t)),
               (S * (x + t), S * y)], fill=BRANCO)


def icone_porta(d, x, y, t):
    # Seta para fora: sair.
    d.line(r(x - t, y, x + t * 0.9, y), fill=BRANCO, width=round(t * 0.4 * S))
    d.polygon([(S * (x + t * 1.2), S * y), (S * (x + t * 0.3), S * (y - t * 0.75)),
               (S * (x + t * 0.3), S * (y + t * 0.75))], fill=BRANCO)


# -------------------------------------------------------------- tela inicial

def fundo_inicial():
    im = degrade(800, 600, (129, 212, 250), (225, 245, 254))

    def desenha(d, _):
        d.ellipse(r(700, -40, 840, 100), fill=(255, 213, 79, 255))
        for i in range(12):
            a = math.radians(90 + i * 30)
            d.line(r(770 + 85 * math.cos(a), 30 + 85 * math.sin(a),
                     770 + 115 * math.cos(a), 30 + 115 * math.sin(a)),
                   fill=(255, 213, 79, 255), width=6 * S)
        nuvem(d, 70, 300, 40)
        nuvem(d, 720, 250, 34)
        # Morros.
        d.ellipse(r(-200, 470, 450, 820), fill=(139, 195, 74, 255))
        d.ellipse(r(350, 490, 1000, 840), fill=(124, 179, 66, 255))
        d.ellipse(r(120, 530, 680, 900), fill=(156, 204, 101, 255))
        # Peças soltas nos morros, longe dos botões (x 250..551).
        for (x, y, l) in ((40, 430, "A"), (120, 470, "B"), (60, 515, "C"),
                          (610, 440, "X"), (690, 480, "Y"), (620, 520, "Z")):
            peca(d, x, y, l, VOGAL if l in "AEIOU" else CONSOANTE, tam=60, tam_letra=38)
    return sobre(im, camada(800, 600, desenha))


def titulo(fundo):
    largura, altura = 600, 240
    base = fundo.crop((100, 20, 100 + largura, 20 + altura))
    cores = [(229, 57, 53), (251, 140, 0), (253, 216, 53), (67, 160, 71),
             (30, 136, 229), (94, 53, 177), (216, 27, 96)]

    def desenha(d, _):
        f = fonte(120 * S)
        nome = "Quelvar"
        larguras = [d.textlength(c, font=f) for c in nome]
        total = sum(larguras)
        x = (largura * S - total) / 2
        for c, w, cor in zip(nome, larguras, cores):
            for dx, dy, cc, cont in ((0, 6, (40, 60, 110, 255), 8), (0, 0, cor + (255,), 8)):
                d.text((x + dx * S, 18 * S + dy * S), c, font=f, fill=cc,
                       stroke_width=cont * S,
                       stroke_fill=(255, 255, 255, 255) if dy == 0 else cc)
            x += w
        texto_centrado(d, (largura / 2, 205), "Jogo de formar palavras", 30,
                       (255, 255, 255, 255), contorno=4, cor_contorno=(30, 100, 170, 255))
    return sobre(base, camada(largura, altura, desenha))


# --------------------------------------------------------------- tela final

def rosto(d, cx, cy, raio, feliz):
    d.ellipse(r(cx - raio, cy - raio + 8, cx + raio, cy + raio + 8), fill=(0, 0, 0, 40))
    d.ellipse(r(cx - raio, cy - raio, cx + raio, cy + raio), fill=(255, 202, 40, 255),
              outline=(230, 150, 0, 255), width=6 * S)
    olho = raio * 0.13
    for lado in (-1, 1):
        ox, oy = cx + lado * raio * 0.36, cy - raio * 0.22
        if feliz:
            # Olhos fechados de alegria: arcos para cima.
            d.arc(r(ox - olho * 1.6, oy - olho * 1.2, ox + olho * 1.6, oy + olho * 2.0),
                  200, 340, fill=(93, 64, 55, 255), width=round(olho * 0.8 * S))
        else:
            d.ellipse(r(ox - olho, oy - olho * 1.3, ox + olho, oy + olho * 1.3),
                      fill=(93, 64, 55, 255))
            # Sobrancelhas tristes.
            d.line(r(ox - lado * olho * 2.2, oy - olho * 3.6, ox + lado * olho * 1.2, oy - olho * 2.4),
                   fill=(93, 64, 55, 255), width=round(olho * 0.5 * S))
    if feliz:
        boca = raio * 0.55
        d.pieslice(r(cx - boca, cy - boca * 0.45, cx + boca, cy + boca * 1.1), 0, 180,
                   fill=(93, 64, 55, 255))
        d.chord(r(cx - boca * 0.55, cy + boca * 0.55, cx + boca * 0.55, cy + boca * 1.15),
                200, 340, fill=(239, 83, 80, 255))
        for lado in (-1, 1):
            bx = cx + lado * raio * 0.62
            d.ellipse(r(bx - raio * 0.14, cy + raio * 0.1, bx + raio * 0.14, cy + raio * 0.26),
                      fill=(255, 138, 101, 150))
    else:
        boca = raio * 0.4
        d.arc(r(cx - boca, cy + raio * 0.3, cx + boca, cy + raio * 0.3 + boca * 1.2),
              200, 340, fill=(93, 64, 55, 255), width=round(raio * 0.07 * S))
        # Uma lágrima.
        lx, ly = cx + raio * 0.38, cy + raio * 0.05
        d.ellipse(r(lx - 14, ly, lx + 14, ly + 30), fill=(100, 181, 246, 255))
        d.polygon([(S * (lx - 13), S * (ly + 12)), (S * (lx + 13), S * (ly + 12)),
                   (S * lx, S * (ly - 18))], fill=(100, 181, 246, 255))


def tela_feliz():
    im = degrade(800, 600, (255, 249, 196), (255, 204, 128))
    sorteio = random.Random(7)
    cores = [(229, 57, 53), (30, 136, 229), (67, 160, 71), (142, 36, 170), (251, 140, 0)]

    def desenha(d, _):
        for _ in range(70):
            x, y = sorteio.uniform(0, 800), sorteio.uniform(0, 600)
            if (180 < x < 620 and 20 < y < 440) or 450 < y < 575:
                continue
            cor = sorteio.choice(cores) + (255,)
            if sorteio.random() < 0.5:
                d.ellipse(r(x - 6, y - 6, x + 6, y + 6), fill=cor)
            else:
                a = sorteio.uniform(0, math.pi)
                dx, dy = 12 * math.cos(a), 12 * math.sin(a)
                d.line(r(x - dx, y - dy, x + dx, y + dy), fill=cor, width=6 * S)
        for (x, y, raio) in ((150, 120, 40), (660, 110, 48), (110, 420, 30), (690, 400, 36)):
            estrela(d, x, y, raio, (255, 193, 7, 255))
        rosto(d, 400, 240, 170, True)
        texto_centrado(d, (400, 512), "Muito bem!", 84, (46, 125, 50, 255), contorno=8,
                       cor_contorno=(255, 255, 255, 255),
                       sombra=(0, 5, (120, 80, 20, 120)))
    return sobre(im, camada(800, 600, desenha))


def tela_triste():
    im = degrade(800, 600, (227, 242, 253), (197, 202, 233))

    def desenha(d, _):
        nuvem(d, 130, 130, 50)
        nuvem(d, 670, 150, 44)
        rosto(d, 400, 240, 170, False)
        texto_centrado(d, (400, 512), "Tente outra vez!", 70, (57, 73, 171, 255), contorno=8,
                       cor_contorno=(255, 255, 255, 255),
                       sombra=(0, 5, (60, 60, 120, 100)))
    return sobre(im, camada(800, 600, desenha))


# -------------------------------------------------------------------- sons

def som(caminho, efeitos):
    completo = os.path.join(JOGO, caminho)
    os.makedirs(os.path.dirname(completo), exist_ok=True)
    # -D: sem dither, para o arquivo sair igual a cada geração.
    subprocess.run(["sox", "-D", "-n", "-r", "44100", "-b", "16", "-c", "1",
                    "-e", "signed-integer", completo] + efeitos + ["gain", "-n", "-3"],
                   check=True)


def versao_debian(pacote):
    try:
        return subprocess.run(["dpkg-query", "-W", "-f=${Version}", pacote],
                              capture_output=True, text=True, check=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return "?"


def grava_creditos():
    figuras = "\n".join(
        "  Imagens/Figuras/%s.jpg: %s" % (a, " ".join("U+%04X" % ord(c) for c in e if c != "\ufe0f"))
        for _, a, e in FIGURAS)
    texto = """Quelvar - créditos do conteúdo desta pasta
==========================================

Arte e sons próprios
--------------------
Todas as imagens e os dois sons desta pasta foram feitos para o Quelvar pelo
script tools/gera_conteudo.py (desenho em Python com Pillow; sons sintetizados
com o SoX). Essa arte é nossa e é distribuída sob a licença
Creative Commons Atribuição 4.0 Internacional (CC BY 4.0):
https://creativecommons.org/licenses/by/4.0/deed.pt_BR
O código do jogo é distribuído sob a licença MIT.

Fontes de terceiros usadas no desenho
-------------------------------------
1. Fonte DejaVu Sans Bold (todos os textos e letras das peças)
   Origem: pacote Debian fonts-dejavu-core, versão {dejavu}
   Licença: Bitstream Vera Fonts License (permissiva); as mudanças do
   projeto DejaVu estão em domínio público. Só usamos o texto desenhado
   com a fonte; a fonte em si não é distribuída.
   Texto da licença: /usr/share/doc/fonts-dejavu-core/copyright

2. Noto Color Emoji, de Google Inc. (desenhos dentro das 28 figuras)
   Origem: pacote Debian fonts-noto-color-emoji, versão {noto}
   Licença: a fonte está sob a SIL Open Font License 1.1 e as imagens dos
   emoji sob a Apache License 2.0 (cópia em LICENCA-APACHE-2.0.txt).
   Cada figura é um emoji ampliado sobre um cartão nosso; não alteramos o
   desenho do emoji além do tamanho. Emoji usados:
{figuras}

Ferramentas (não distribuídas): python3-pil {pil}, sox {sox}.
""".format(dejavu=versao_debian("fonts-dejavu-core"),
           noto=versao_debian("fonts-noto-color-emoji"),
           pil=versao_debian("python3-pil"), sox=versao_debian("sox"),
           figuras=figuras)
    with open(os.path.join(JOGO, "CREDITOS.txt"), "w", encoding="utf-8") as f:
        f.write(texto)
    # A Apache 2.0 pede que a licença acompanhe a obra derivada.
    shutil.copyfile("/usr/share/common-licenses/Apache-2.0",
                    os.path.join(JOGO, "LICENCA-APACHE-2.0.txt"))


def main():
    palavras = [p for p, _, _ in FIGURAS]
    assert len(palavras) == 28 and len(set(palavras)) == 28
    assert all(p.isascii() and p.isalpha() and p.isupper() and 3 <= len(p) <= 10
               for p in palavras)
    assert len(set(e for _, _, e in FIGURAS)) == 28

    jogo = fundo_jogo()
    grava(jogo, caminhos.FUNDO_JOGO)
    grava(fundo_palavra(jogo), caminhos.FUNDO_PALAVRA)
    grava(fundo_letra(), caminhos.FUNDO_LETRA)
    grava(botao(jogo, (300, 420), (201, 51), "Verificar", (67, 160, 71), 24, icone_certo),
          caminhos.BOTAO_VERIFICAR)
    for _, arquivo, caractere in FIGURAS:
        grava(figura(jogo, caractere), caminhos.PASTA_FIGURAS + "%s.jpg" % arquivo)
    for l, arquivo in caminhos.ALFABETO:
        grava(letra(l), caminhos.PASTA_LETRAS + "%s.jpg" % arquivo)

    inicio = fundo_inicial()
    grava(inicio, caminhos.FUNDO_INICIO)
    grava(titulo(inicio), caminhos.TITULO_INICIO)
    grava(botao(inicio, (250, 280), (301, 101), "Iniciar", (67, 160, 71), 44, icone_play),
          caminhos.BOTAO_INICIAR)
    grava(botao(inicio, (250, 400), (301, 101), "Sair", (229, 57, 53), 44, icone_porta),
          caminhos.BOTAO_SAIR)

    grava(tela_feliz(), caminhos.FIGURA_FELIZ)
    grava(tela_triste(), caminhos.FIGURA_TRISTE)

    # Clique de botão: nota curta que some rápido; letra: "pop" subindo.
    som(caminhos.SOM_CLIQUE, ["synth", "0.12", "sine", "880", "sine", "1320",
                               "remix", "-", "fade", "q", "0.004", "0.12", "0.1"])
    som(caminhos.SOM_LETRA, ["synth", "0.09", "sine", "350:900",
                              "fade", "q", "0.004", "0.09", "0.06"])

    caminhos.grava_catalogo(JOGO, caminhos.CATALOGO_PALAVRAS, palavras)
    caminhos.grava_catalogo(JOGO, caminhos.CATALOGO_FIGURAS,
                            [caminhos.PASTA_FIGURAS + "%s.jpg" % a for _, a, _ in FIGURAS])
    caminhos.grava_catalogo(JOGO, caminhos.CATALOGO_ALFABETO,
                            [caminhos.PASTA_LETRAS + "%s.jpg" % a for _, a in caminhos.ALFABETO])
    grava_creditos()
    print("Conteúdo gerado em", JOGO)


if __name__ == "__main__":
    main()
