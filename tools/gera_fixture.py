#!/usr/bin/python3
# Gera duas pastas de conteúdo para os testes:
# - tests/fixtures/cores/: a mesma árvore de arquivos da pasta jogo/, mas
#   cada imagem é de uma cor só, para que um teste saiba, lendo um pixel da
#   janela, qual imagem foi desenhada onde;
# - tests/fixtures/conteudo_quebrado/: uma pasta pequena com um exemplo de
#   cada erro que o verifica-conteudo deve apontar.
#
# Precisa de: /usr/bin/python3 com python3-pil (Debian) e sox (Debian).
# Uso: /usr/bin/python3 tools/gera_fixture.py   (a partir da raiz do repositório)
#
# Os arquivos gerados ficam no git: rodar os testes não precisa deste script.
import math
import os
import shutil
import subprocess
import sys

import caminhos
from PIL import Image

RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DESTINO = os.path.join(RAIZ, "tests", "fixtures", "cores")
QUEBRADO = os.path.join(RAIZ, "tests", "fixtures", "conteudo_quebrado")

# Tamanhos médios com letras repetidas (CASA, BANANA, PEIXE...) e três de 10,
# para os testes de preenchimento e de palavra cheia.
PALAVRAS = [
    "SOL", "UVA", "CASA", "BOLA", "BANANA", "GATO", "PEIXE", "ZEBRA",
    "JANELA", "CADEIRA", "MORANGO", "ELEFANTE", "TARTARUGA", "DINOSSAURO",
    "PASSARINHO", "QUEIJO", "KIWI", "XADREZ", "YOGA", "LIVRO", "MESA",
    "FOGUETE", "COMPUTADOR", "VACA", "NUVEM", "PIPOCA", "OVO", "ESTRELA",
]

LETRAS = [chr(c) for c in range(ord("A"), ord("Z") + 1)]
FIGURAS = [caminhos.PASTA_FIGURAS + "f%02d.jpg" % i for i in range(len(PALAVRAS))]

# (caminho, largura, altura), na ordem em que as cores são distribuídas.
# Grupo (a): tudo o que pode estar na tela do jogo ao mesmo tempo.
TELA_JOGO = (
    [(caminhos.PASTA_LETRAS + "%s.jpg" % l, 68, 68) for l in LETRAS]
    + [
        (caminhos.FUNDO_LETRA, 68, 68),
        (caminhos.FUNDO_PALAVRA, 600, 88),
        (caminhos.FUNDO_JOGO, 800, 600),
        (caminhos.BOTAO_VERIFICAR, 201, 51),
    ]
    + [(f, 290, 250) for f in FIGURAS]
)
# Grupo (b): tela inicial. Grupo (c): tela final.
TELA_INICIAL = [
    (caminhos.FUNDO_INICIO, 800, 600),
    (caminhos.TITULO_INICIO, 600, 200),
    (caminhos.BOTAO_INICIAR, 301, 101),
    (caminhos.BOTAO_SAIR, 301, 101),
]
TELA_FINAL = [
    (caminhos.FIGURA_FELIZ, 800, 600),
    (caminhos.FIGURA_TRISTE, 800, 600),
]
# As letras acentuadas ficam na pasta, com cor própria, mas fora do
# path_alfabeto.txt: a fixture continua um pacote de 26 letras, e os testes
# de acento acrescentam as 12 entradas na cópia deles. Vêm por último, para
# as cores das outras imagens não mudarem.
ACENTUADAS = [(caminhos.PASTA_LETRAS + "%s.jpg" % a, 68, 68) for _, a in caminhos.LETRAS_ACENTUADAS]
IMAGENS = TELA_JOGO + TELA_INICIAL + TELA_FINAL + ACENTUADAS

DISTANCIA_MINIMA = 60
TOLERANCIA = 4


def paleta():
    """Grade de 5 níveis por canal, sem o preto (janela não desenhada é preta).

    Vizinhos da grade distam pelo menos 63, então quaisquer duas cores
    distintas da grade passam da distância mínima.
    """
    niveis = (0, 64, 128, 191, 255)
    cores = [(r, g, b) for r in niveis for g in niveis for b in niveis]
    return [c for c in cores if c != (0, 0, 0)]


def distancia(a, b):
    return math.sqrt(sum((x - y) ** 2 for x, y in zip(a, b)))


def grava_imagem(caminho, largura, altura, cor):
    completo = os.path.join(DESTINO, caminho)
    os.makedirs(os.path.dirname(completo), exist_ok=True)
    # Qualidade 100 e 4:4:4 para o pixel decodificado ficar a ±3 da cor.
    Image.new("RGB", (largura, altura), cor).save(
        completo, "JPEG", quality=100, subsampling=0)


def grava_som(caminho, frequencia):
    completo = os.path.join(DESTINO, caminho)
    os.makedirs(os.path.dirname(completo), exist_ok=True)
    subprocess.run(
        ["sox", "-D", "-n", "-r", "44100", "-b", "16", "-c", "1", "-e", "signed-integer",
         completo, "synth", "0.15", "sine", str(frequencia), "gain", "-n", "-6"],
        check=True)


def confere(cores_por_caminho):
    problemas = []
    for grupo in (TELA_JOGO + ACENTUADAS, TELA_INICIAL, TELA_FINAL):
        for i, (a, _, _) in enumerate(grupo):
            for b, _, _ in grupo[i + 1:]:
                d = distancia(cores_por_caminho[a], cores_por_caminho[b])
                if d < DISTANCIA_MINIMA:
                    problemas.append("%s e %s: distância %.1f" % (a, b, d))
    for caminho, largura, altura in IMAGENS:
        with Image.open(os.path.join(DESTINO, caminho)) as im:
            im = im.convert("RGB")
            if im.size != (largura, altura):
                problemas.append("%s: tamanho %s" % (caminho, im.size))
            pontos = [(largura // 2, altura // 2), (0, 0), (largura - 1, 0),
                      (0, altura - 1), (largura - 1, altura - 1)]
            esperada = cores_por_caminho[caminho]
            for p in pontos:
                lida = im.getpixel(p)
                if any(abs(x - y) > TOLERANCIA for x, y in zip(lida, esperada)):
                    problemas.append("%s em %s: %s, esperado %s"
                                     % (caminho, p, lida, esperada))
    return problemas


def gera_quebrado():
    """Um erro de cada tipo; a saída esperada está no teste do verificador."""
    if os.path.isdir(QUEBRADO):
        shutil.rmtree(QUEBRADO)

    def imagem(caminho, largura, altura):
        completo = os.path.join(QUEBRADO, caminho)
        os.makedirs(os.path.dirname(completo), exist_ok=True)
        Image.new("RGB", (largura, altura), (128, 128, 128)).save(completo, "JPEG", quality=50)

    def texto(caminho, conteudo):
        completo = os.path.join(QUEBRADO, caminho)
        os.makedirs(os.path.dirname(completo), exist_ok=True)
        with open(completo, "w", encoding="utf-8") as f:
            f.write(conteudo)

    # 5 palavras e 4 figuras: poucas, e em número diferente.
    texto(caminhos.CATALOGO_PALAVRAS, "GATO\nCASA1\nABCDEFGHIJK\nMAÇÃ\nBOLA\n")
    texto(caminhos.CATALOGO_FIGURAS, "Imagens/Figuras/f00.jpg\nImagens/Figuras/falta.jpg\n"
                          "Imagens/Figuras/grande.jpg\nImagens/Figuras/texto.jpg\n")
    imagem("Imagens/Figuras/f00.jpg", 290, 250)
    imagem("Imagens/Figuras/grande.jpg", 300, 250)
    texto("Imagens/Figuras/texto.jpg", "isto não é uma imagem\n")
    # Falta o Z, e o B é largo demais.
    texto(caminhos.CATALOGO_ALFABETO, "".join("Imagens/Letras/%s.jpg\n" % l for l in LETRAS[:-1]))
    for l in LETRAS[:-1]:
        imagem(caminhos.PASTA_LETRAS + "%s.jpg" % l, 70 if l == "B" else 68, 68)

    imagem(caminhos.FUNDO_INICIO, 800, 600)
    imagem(caminhos.TITULO_INICIO, 700, 270)
    imagem(caminhos.BOTAO_INICIAR, 300, 101)
    # bota_sair.jpg falta.
    imagem(caminhos.FUNDO_JOGO, 800, 600)
    imagem(caminhos.BOTAO_VERIFICAR, 201, 51)
    imagem(caminhos.FUNDO_LETRA, 68, 68)
    imagem(caminhos.FUNDO_PALAVRA, 701, 88)
    imagem(caminhos.FIGURA_FELIZ, 800, 600)
    texto(caminhos.FIGURA_TRISTE, "isto também não\n")
    # button-14.wav falta; button-3.wav não é som.
    texto(caminhos.SOM_LETRA, "RIFF quebrado\n")


def main():
    cores = paleta()
    # Cada imagem tem cor própria em todo o conjunto, não só no seu grupo.
    assert len(IMAGENS) <= len(cores)
    cores_por_caminho = {}
    for (caminho, largura, altura), cor in zip(IMAGENS, cores):
        grava_imagem(caminho, largura, altura, cor)
        cores_por_caminho[caminho] = cor

    assert len(PALAVRAS) == 28
    assert all(p.isascii() and p.isalpha() and p.isupper() and 3 <= len(p) <= 10
               for p in PALAVRAS)
    caminhos.grava_catalogo(DESTINO, caminhos.CATALOGO_PALAVRAS, PALAVRAS)
    caminhos.grava_catalogo(DESTINO, caminhos.CATALOGO_FIGURAS, FIGURAS)
    caminhos.grava_catalogo(DESTINO, caminhos.CATALOGO_ALFABETO,
                   [caminhos.PASTA_LETRAS + "%s.jpg" % l for l in LETRAS])

    grava_som(caminhos.SOM_CLIQUE, 880)
    grava_som(caminhos.SOM_LETRA, 440)

    with open(os.path.join(DESTINO, "cores.txt"), "w", encoding="ascii") as f:
        for caminho, _, _ in IMAGENS:
            f.write("%s %d %d %d\n" % ((caminho,) + cores_por_caminho[caminho]))

    problemas = confere(cores_por_caminho)
    for p in problemas:
        print(p, file=sys.stderr)
    if problemas:
        sys.exit(1)
    print("Fixture gerada em %s: %d imagens." % (DESTINO, len(IMAGENS)))
    gera_quebrado()
    print("Conteúdo quebrado gerado em %s." % QUEBRADO)


if __name__ == "__main__":
    main()
