#!/usr/bin/python3
# Gera os ícones do Quelvar (48, 128 e 256 pixels) em packaging/icones/.
#
# Desenho nosso, no estilo do título do jogo: o "Q" vermelho de contorno
# branco sobre um quadrado de céu, com uma peça de letra no canto.
# Precisa de: /usr/bin/python3 com python3-pil e fonts-dejavu-core (Debian).
# Uso: /usr/bin/python3 packaging/gera_icones.py
# Os PNG gerados ficam no git: o build não roda este script.
import os

from PIL import Image, ImageDraw, ImageFont

PASTA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "icones")
FONTE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
TAMANHOS = (48, 128, 256)
GRANDE = 1024  # desenha grande e reduz: o ImageDraw não suaviza bordas

CEU_CIMA = (120, 196, 245)
CEU_BAIXO = (214, 238, 253)
VERMELHO = (229, 57, 53)
SOMBRA = (40, 60, 110)
AZUL_PECA = (21, 101, 192)
BRANCO = (255, 255, 255)


def escurece(cor, f):
    return tuple(round(c * f) for c in cor)


def texto_no_centro(d, centro, texto, fonte, **opcoes):
    x0, y0, x1, y1 = d.textbbox((0, 0), texto, font=fonte,
                                stroke_width=opcoes.get("stroke_width", 0))
    d.text((centro[0] - (x0 + x1) / 2, centro[1] - (y0 + y1) / 2), texto,
           font=fonte, **opcoes)


def desenha():
    t = GRANDE
    ceu = Image.new("RGB", (t, t))
    for y in range(t):
        k = y / (t - 1)
        cor = tuple(round(a + (b - a) * k) for a, b in zip(CEU_CIMA, CEU_BAIXO))
        ceu.paste(cor, (0, y, t, y + 1))
    # Quadrado de cantos redondos com margem transparente, como os ícones do tema.
    mascara = Image.new("L", (t, t), 0)
    ImageDraw.Draw(mascara).rounded_rectangle((32, 32, t - 33, t - 33), radius=190, fill=255)
    im = Image.new("RGBA", (t, t), (0, 0, 0, 0))
    im.paste(ceu, (0, 0), mascara)

    d = ImageDraw.Draw(im)
    q = ImageFont.truetype(FONTE, 720)
    centro = (t / 2 - 40, t / 2 - 40)
    texto_no_centro(d, (centro[0], centro[1] + 30), "Q", q, fill=SOMBRA,
                    stroke_width=48, stroke_fill=SOMBRA)
    texto_no_centro(d, centro, "Q", q, fill=VERMELHO, stroke_width=48,
                    stroke_fill=BRANCO)

    # Peça de letra com relevo, como as do jogo.
    x0, y0, lado = 600, 600, 330
    d.rounded_rectangle((x0, y0 + 24, x0 + lado, y0 + lado + 24), radius=60,
                        fill=escurece(AZUL_PECA, 0.7))
    d.rounded_rectangle((x0, y0, x0 + lado, y0 + lado), radius=60, fill=AZUL_PECA,
                        outline=BRANCO, width=14)
    a = ImageFont.truetype(FONTE, 230)
    texto_no_centro(d, (x0 + lado / 2, y0 + lado / 2 + 8), "A", a,
                    fill=escurece(AZUL_PECA, 0.55))
    texto_no_centro(d, (x0 + lado / 2, y0 + lado / 2), "A", a, fill=BRANCO)
    return im


def main():
    os.makedirs(PASTA, exist_ok=True)
    grande = desenha()
    for tam in TAMANHOS:
        caminho = os.path.join(PASTA, "quelvar-%d.png" % tam)
        grande.resize((tam, tam), Image.LANCZOS).save(caminho, "PNG", optimize=True)
        print("gravado", caminho)


if __name__ == "__main__":
    main()
