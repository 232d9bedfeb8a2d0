# Caminhos dos arquivos do jogo, relativos à pasta de execução, para as
# ferramentas em Python: cópia de src/Caminhos.h, conferida por
# tests/caminhos_teste.cpp. Também a escrita de um catálogo.
import os
CATALOGO_FIGURAS = "path_img.txt"
CATALOGO_PALAVRAS = "palavras.txt"
CATALOGO_ALFABETO = "path_alfabeto.txt"

PASTA_FIGURAS = "Imagens/Figuras/"
PASTA_LETRAS = "Imagens/Letras/"

FUNDO_INICIO = "Imagens/Tela_Inicial/fundo_tela_inicial.jpg"
TITULO_INICIO = "Imagens/Tela_Inicial/titulo.jpg"
BOTAO_INICIAR = "Imagens/Tela_Inicial/botao_iniciar.jpg"
BOTAO_SAIR = "Imagens/Tela_Inicial/bota_sair.jpg"

FUNDO_JOGO = "Imagens/Tela_Intermediaria/fundo_tela_inter.jpg"
BOTAO_VERIFICAR = "Imagens/Tela_Intermediaria/botao_verificar.jpg"
FUNDO_LETRA = "Imagens/Tela_Intermediaria/fundo_letra.jpg"
FUNDO_PALAVRA = "Imagens/Tela_Intermediaria/fundo_palavra.jpg"

FIGURA_FELIZ = "Imagens/Tela_Final_Feliz/sorriso.jpg"
FIGURA_TRISTE = "Imagens/Tela_Final_Triste/triste.jpg"

SOM_CLIQUE = "Sons/button-14.wav"
SOM_LETRA = "Sons/button-3.wav"


def grava_catalogo(pasta, nome, entradas):
    """Uma entrada por linha, em ASCII."""
    with open(os.path.join(pasta, nome), "w", encoding="ascii") as f:
        for e in entradas:
            f.write(e + "\n")


# As letras acentuadas, depois das 26 de A a Z em path_alfabeto.txt, nesta
# ordem (a de src/Alfabeto.h), com o nome do arquivo da figura de cada uma.
LETRAS_ACENTUADAS = [
    ("Á", "A_agudo"), ("Â", "A_circunflexo"), ("Ã", "A_til"), ("À", "A_crase"),
    ("Ç", "C_cedilha"), ("É", "E_agudo"), ("Ê", "E_circunflexo"), ("Í", "I_agudo"),
    ("Ó", "O_agudo"), ("Ô", "O_circunflexo"), ("Õ", "O_til"), ("Ú", "U_agudo"),
]
# (letra, nome do arquivo sem extensão) de todas as letras, na ordem do catálogo.
ALFABETO = [(chr(c), chr(c)) for c in range(ord("A"), ord("Z") + 1)] + LETRAS_ACENTUADAS
