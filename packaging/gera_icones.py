#!/usr/bin/python3
# Gera os ícones do Quelvar em packaging/icones/: o SVG (quelvar.svg), os PNG
# de 16 a 256 pixels desenhados a partir dele e, para a janela do jogo, os
# pixels dos de 16, 32 e 48 em src/IconeDados.h e, para o .exe do Windows,
# quelvar.ico com os de 16, 32, 48 e 256.
#
# Desenho nosso, no estilo do título do jogo: o "Q" vermelho de contorno
# branco sobre um quadrado de céu, com uma peça de letra no canto. Nos
# tamanhos de painel (até 24 pixels) a peça some e o Q engrossa: a 16 pixels
# ela viraria um borrão.
# Precisa de: /usr/bin/python3 com python3-pil e librsvg2-bin (rsvg-convert).
# Uso: /usr/bin/python3 packaging/gera_icones.py
# O que ele gera fica no git: o build não roda este script.
import io
import os
import struct
import subprocess

from PIL import Image

AQUI = os.path.dirname(os.path.abspath(__file__))
PASTA = os.path.join(AQUI, "icones")
DADOS = os.path.join(AQUI, "..", "src", "IconeDados.h")
TAMANHOS = (16, 22, 24, 32, 48, 64, 128, 256)
PEQUENO = 24  # até este tamanho, o desenho simples
DA_JANELA = (16, 32, 48)
DO_ICO = (16, 32, 48, 256)

CEU_CIMA = "#78c4f5"
CEU_BAIXO = "#d6eefd"
VERMELHO = "#e53935"
SOMBRA = "#283c6e"
AZUL_PECA = "#1565c0"
AZUL_ESCURO = "#0f4786"  # a peça a 70 %: o relevo
AZUL_LETRA = "#0b386a"   # a sombra da letra
BRANCO = "#ffffff"


def q(cx, cy, raio, traco, contorno, cauda):
    """O Q: anel e cauda, com sombra, contorno branco e miolo vermelho."""
    (x0, y0), (x1, y1) = cauda
    partes = []
    for cor, largura, dy in ((SOMBRA, traco + 2 * contorno, 30),
                             (BRANCO, traco + 2 * contorno, 0),
                             (VERMELHO, traco, 0)):
        partes.append(
            f'<g fill="none" stroke="{cor}" stroke-width="{largura}" stroke-linecap="round"'
            f' transform="translate(0 {dy})">'
            f'<circle cx="{cx}" cy="{cy}" r="{raio}"/>'
            f'<line x1="{x0}" y1="{y0}" x2="{x1}" y2="{y1}"/></g>')
    return "\n  ".join(partes)


def peca():
    """A peça de letra com relevo, como as do jogo, e um A nela."""
    x, y, lado = 600, 600, 330
    cx = x + lado / 2
    a = (f'<polyline points="{cx - 95},{y + 262} {cx},{y + 62} {cx + 95},{y + 262}"/>'
         f'<line x1="{cx - 58}" y1="{y + 192}" x2="{cx + 58}" y2="{y + 192}"/>')
    return "\n  ".join([
        f'<rect x="{x}" y="{y + 24}" width="{lado}" height="{lado}" rx="60" fill="{AZUL_ESCURO}"/>',
        f'<rect x="{x}" y="{y}" width="{lado}" height="{lado}" rx="60" fill="{AZUL_PECA}"'
        f' stroke="{BRANCO}" stroke-width="14"/>',
        f'<g fill="none" stroke="{AZUL_LETRA}" stroke-width="48" stroke-linejoin="round"'
        f' stroke-linecap="round" transform="translate(0 8)">{a}</g>',
        f'<g fill="none" stroke="{BRANCO}" stroke-width="48" stroke-linejoin="round"'
        f' stroke-linecap="round">{a}</g>',
    ])


def svg(pequeno):
    if pequeno:
        letra = q(500, 480, 300, 170, 40, ((690, 670), (850, 830)))
        resto = ""
    else:
        letra = q(460, 450, 255, 120, 48, ((560, 560), (720, 720)))
        resto = "\n  " + peca()
    return f'''<?xml version="1.0" encoding="UTF-8"?>
<!-- Ícone do Quelvar; gerado por packaging/gera_icones.py. -->
<svg xmlns="http://www.w3.org/2000/svg" width="1024" height="1024" viewBox="0 0 1024 1024">
  <defs>
    <linearGradient id="ceu" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="{CEU_CIMA}"/>
      <stop offset="1" stop-color="{CEU_BAIXO}"/>
    </linearGradient>
  </defs>
  <rect x="32" y="32" width="960" height="960" rx="190" fill="url(#ceu)"/>
  {letra}{resto}
</svg>
'''


def desenha(fonte, tam):
    png = subprocess.run(["rsvg-convert", "-w", str(tam), "-h", str(tam)],
                         input=fonte.encode(), stdout=subprocess.PIPE, check=True).stdout
    return Image.open(io.BytesIO(png)).convert("RGBA")


def entrada_ico(imagem):
    """Bytes de um tamanho do .ico: até 48 pixels, DIB de 32 bits (o que todo
    Windows lê); o de 256, PNG, como o Windows Vista em diante espera."""
    tam = imagem.width
    if tam >= 256:
        png = io.BytesIO()
        imagem.save(png, "PNG", optimize=True)
        return png.getvalue()
    # BITMAPINFOHEADER com a altura dobrada (cor e máscara), linhas de baixo
    # para cima em BGRA, e a máscara AND toda zero (o alfa manda).
    cabecalho = struct.pack("<IiiHHIIiiII", 40, tam, 2 * tam, 1, 32, 0, 0, 0, 0, 0, 0)
    r, g, b, a = imagem.split()
    bgra = Image.merge("RGBA", (b, g, r, a)).transpose(Image.Transpose.FLIP_TOP_BOTTOM).tobytes()
    linha_mascara = ((tam + 31) // 32) * 4
    return cabecalho + bgra + bytes(linha_mascara * tam)


def grava_ico(caminho, imagens):
    entradas = [entrada_ico(imagens[tam]) for tam in DO_ICO]
    diretorio = struct.pack("<HHH", 0, 1, len(entradas))
    deslocamento = 6 + 16 * len(entradas)
    for tam, dados in zip(DO_ICO, entradas):
        lado = tam % 256  # 0 quer dizer 256
        diretorio += struct.pack("<BBBBHHII", lado, lado, 0, 0, 1, 32, len(dados), deslocamento)
        deslocamento += len(dados)
    with open(caminho, "wb") as f:
        f.write(diretorio + b"".join(entradas))
    print("gravado", caminho)


def main():
    os.makedirs(PASTA, exist_ok=True)
    grande = svg(False)
    with open(os.path.join(PASTA, "quelvar.svg"), "w", encoding="utf-8") as f:
        f.write(grande)
    imagens = {}
    for tam in TAMANHOS:
        imagens[tam] = desenha(svg(tam <= PEQUENO), tam)
        caminho = os.path.join(PASTA, "quelvar-%d.png" % tam)
        imagens[tam].save(caminho, "PNG", optimize=True)
        print("gravado", caminho)

    grava_ico(os.path.join(PASTA, "quelvar.ico"), imagens)

    # Bytes R, G, B, A de cada pixel, linha a linha.
    linhas = ["// Ícones da janela do jogo (_NET_WM_ICON), em RGBA linha a linha.",
              "// Gerado por packaging/gera_icones.py: não edite à mão.",
              "#ifndef ICONE_DADOS_H", "#define ICONE_DADOS_H", ""]
    for tam in DA_JANELA:
        dados = imagens[tam].tobytes()
        linhas.append(f"inline constexpr unsigned char ICONE_{tam}[{len(dados)}] = {{")
        for i in range(0, len(dados), 24):
            linhas.append("    " + ", ".join(str(b) for b in dados[i:i + 24]) + ",")
        linhas.append("};")
        linhas.append("")
    linhas.append("#endif")
    with open(DADOS, "w", encoding="utf-8") as f:
        f.write("\n".join(linhas) + "\n")
    print("gravado", os.path.normpath(DADOS))


if __name__ == "__main__":
    main()
