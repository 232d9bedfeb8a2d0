#!/usr/bin/python3
# Monta um pacote do Quelvar (pasta de jogo) a partir de uma lista de
# palavras e figuras feita pelo professor.
#
# Precisa de: /usr/bin/python3 com python3-pil (Debian).
# Uso: monta_pacote.py [--base PASTA] LISTA PASTA_NOVA
# Instalado como /usr/games/quelvar-monta-pacote.
import os
import re
import shlex
import shutil
import sys
import tempfile
import unicodedata

from PIL import Image, ImageOps, UnidentifiedImageError

NUM_FIGURAS = 28
MAX_LETRAS = 10
LARGURA, ALTURA = 290, 250
FUNDO = (248, 248, 244)
QUALIDADE = 90

# O que o jogo abre por caminho fixo; vem da pasta base.
FIXOS = [
    "Imagens/Tela_Inicial/fundo_tela_inicial.jpg",
    "Imagens/Tela_Inicial/titulo.jpg",
    "Imagens/Tela_Inicial/botao_iniciar.jpg",
    "Imagens/Tela_Inicial/bota_sair.jpg",
    "Imagens/Tela_Intermediaria/fundo_tela_inter.jpg",
    "Imagens/Tela_Intermediaria/botao_verificar.jpg",
    "Imagens/Tela_Intermediaria/fundo_letra.jpg",
    "Imagens/Tela_Intermediaria/fundo_palavra.jpg",
    "Imagens/Tela_Final_Feliz/sorriso.jpg",
    "Imagens/Tela_Final_Triste/triste.jpg",
    "Sons/button-14.wav",
    "Sons/button-3.wav",
]
LETRAS = [chr(c) for c in range(ord("A"), ord("Z") + 1)]

USO = """uso: {prog} [--base PASTA] LISTA PASTA_NOVA

Monta uma pasta de jogo do Quelvar com as suas palavras e figuras.

LISTA       arquivo de texto; em cada linha, a palavra e o caminho da figura,
            separados por espaços ou por uma tabulação. Linhas em branco e
            linhas que começam com # não contam. Caminhos relativos partem
            da pasta onde está a lista.
PASTA_NOVA  pasta que vai ser criada (não pode existir com arquivos dentro).

--base PASTA  de onde copiar letras, botões, fundos e sons (sem esta opção:
              o conteúdo do jogo instalado).

Palavras: só letras de A a Z, sem acento nem cedilha, no máximo 10 letras.
São precisas pelo menos 28 palavras; só as 28 primeiras são usadas.
Para jogar depois: quelvar --pacote PASTA_NOVA
"""


class Problema(Exception):
    """Erro explicado ao professor; o programa sai com 1."""


def base_padrao():
    # Na árvore do código a ferramenta mora em tools/, ao lado de jogo/;
    # instalada, mora em <prefixo>/games, ao lado de <prefixo>/share.
    aqui = os.path.dirname(os.path.realpath(__file__))
    for candidata in (os.path.join(aqui, os.pardir, "jogo"),
                      os.path.join(aqui, os.pardir, "share", "games", "quelvar"),
                      "/usr/share/games/quelvar"):
        if os.path.isfile(os.path.join(candidata, "path_alfabeto.txt")):
            return os.path.normpath(candidata)
    return None


def le_texto(caminho):
    with open(caminho, "rb") as f:
        dados = f.read()
    # Listas salvas no Windows costumam vir em Latin-1 (cp1252).
    try:
        return dados.decode("utf-8-sig")
    except UnicodeDecodeError:
        return dados.decode("cp1252", errors="replace")


def sem_acento(texto):
    decomposto = unicodedata.normalize("NFD", texto)
    return "".join(c for c in decomposto if not unicodedata.combining(c))


def confere_palavra(palavra, n):
    """A palavra em maiúsculas, ou Problema dizendo o que corrigir."""
    if not palavra.isascii():
        sugestao = sem_acento(palavra).upper()
        if re.fullmatch("[A-Z]+", sugestao):
            raise Problema("linha %d: '%s' tem acento ou cedilha, e o jogo só tem as "
                           "letras de A a Z. Escreva sem acento: %s" % (n, palavra, sugestao))
        raise Problema("linha %d: '%s' tem sinais que não são letras de A a Z"
                       % (n, palavra))
    maiuscula = palavra.upper()
    if not re.fullmatch("[A-Z]+", maiuscula):
        raise Problema("linha %d: '%s' só pode ter letras de A a Z (sem números, "
                       "hífens ou outros sinais)" % (n, palavra))
    if len(maiuscula) > MAX_LETRAS:
        raise Problema("linha %d: '%s' tem %d letras; o jogo aceita no máximo %d"
                       % (n, palavra, len(maiuscula), MAX_LETRAS))
    return maiuscula


def le_lista(caminho):
    """Lista de (número da linha, palavra, caminho da figura)."""
    pasta = os.path.dirname(os.path.abspath(caminho))
    itens, problemas = [], []
    for n, linha in enumerate(le_texto(caminho).splitlines(), start=1):
        linha = linha.strip()
        if not linha or linha.startswith("#"):
            continue
        partes = linha.split(None, 1)
        if len(partes) < 2:
            problemas.append("linha %d: falta o caminho da figura depois de '%s'"
                             % (n, partes[0]))
            continue
        figura = partes[1].strip()
        if len(figura) >= 2 and figura[0] == figura[-1] and figura[0] in "\"'":
            figura = figura[1:-1]
        try:
            palavra = confere_palavra(partes[0], n)
        except Problema as p:
            problemas.append(str(p))
            continue
        itens.append((n, palavra, os.path.join(pasta, os.path.expanduser(figura))))
    if problemas:
        raise Problema("a lista tem problemas:\n" + "\n".join(problemas))
    return itens


def abre_figura(n, caminho):
    if not os.path.isfile(caminho):
        raise Problema("linha %d: a figura '%s' não existe" % (n, caminho))
    try:
        with Image.open(caminho) as im:
            im.load()
            # Fotos de celular guardam a rotação à parte.
            im = ImageOps.exif_transpose(im)
            if im.mode in ("RGBA", "LA", "PA") or "transparency" in im.info:
                im = im.convert("RGBA")
                fundo = Image.new("RGBA", im.size, FUNDO + (255,))
                im = Image.alpha_composite(fundo, im)
            return im.convert("RGB")
    except (UnidentifiedImageError, OSError, ValueError):
        raise Problema("linha %d: não consegui abrir '%s' como figura "
                       "(use JPEG, PNG, GIF ou BMP)" % (n, caminho))


def enquadra(im):
    """A figura inteira no quadro do jogo, centrada, sem mudar a proporção."""
    k = min(LARGURA / im.width, ALTURA / im.height)
    tamanho = (max(1, round(im.width * k)), max(1, round(im.height * k)))
    quadro = Image.new("RGB", (LARGURA, ALTURA), FUNDO)
    quadro.paste(im.resize(tamanho, Image.LANCZOS),
                 ((LARGURA - tamanho[0]) // 2, (ALTURA - tamanho[1]) // 2))
    return quadro


def arquivos_da_base(base):
    """Pares (origem, destino relativo) do que o pacote copia da base."""
    catalogo = os.path.join(base, "path_alfabeto.txt")
    if not os.path.isfile(catalogo):
        raise Problema("'%s' não é uma pasta do jogo: falta path_alfabeto.txt" % base)
    alfabeto = le_texto(catalogo).split()
    if len(alfabeto) < len(LETRAS):
        raise Problema("a pasta base '%s' tem só %d letras em path_alfabeto.txt"
                       % (base, len(alfabeto)))
    pares = [(os.path.join(base, f), f) for f in FIXOS]
    for letra, entrada in zip(LETRAS, alfabeto):
        extensao = os.path.splitext(entrada)[1] or ".jpg"
        pares.append((os.path.join(base, entrada), "Imagens/Letras/%s%s" % (letra, extensao)))
    # Créditos e licenças acompanham a arte copiada (CC BY pede atribuição).
    for nome in sorted(os.listdir(base)):
        if nome == "CREDITOS.txt" or nome.startswith("LICENCA"):
            pares.append((os.path.join(base, nome), nome))
    faltam = [o for o, _ in pares if not os.path.isfile(o)]
    if faltam:
        raise Problema("na pasta base '%s' faltam arquivos (indique a pasta do jogo "
                       "com --base):\n%s" % (base, "\n".join(faltam)))
    return pares


def grava_catalogo(pasta, nome, entradas):
    with open(os.path.join(pasta, nome), "w", encoding="ascii", newline="\n") as f:
        f.write("".join(e + "\n" for e in entradas))


def monta(lista, destino, base):
    itens = le_lista(lista)
    if len(itens) < NUM_FIGURAS:
        raise Problema("a lista tem %d palavras; o jogo precisa de pelo menos %d. "
                       "Acrescente mais %d." % (len(itens), NUM_FIGURAS,
                                                  NUM_FIGURAS - len(itens)))
    if len(itens) > NUM_FIGURAS:
        print("A lista tem %d palavras; só as %d primeiras entram no pacote "
              "(até a linha %d, '%s')." % (len(itens), NUM_FIGURAS,
                                           itens[NUM_FIGURAS - 1][0], itens[NUM_FIGURAS - 1][1]))
        itens = itens[:NUM_FIGURAS]

    if os.path.exists(destino) and (not os.path.isdir(destino) or os.listdir(destino)):
        raise Problema("'%s' já existe e não está vazia; escolha uma pasta nova" % destino)
    copias = arquivos_da_base(base)

    figuras, problemas = [], []
    for n, palavra, caminho in itens:
        try:
            figuras.append(enquadra(abre_figura(n, caminho)))
        except Problema as p:
            problemas.append(str(p))
    if problemas:
        raise Problema("algumas figuras não abriram:\n" + "\n".join(problemas))

    # Monta ao lado e só no fim põe no lugar: nada de pacote pela metade.
    pai = os.path.dirname(os.path.abspath(destino))
    os.makedirs(pai, exist_ok=True)
    obra = tempfile.mkdtemp(prefix=".monta-pacote-", dir=pai)
    try:
        caminhos = []
        os.makedirs(os.path.join(obra, "Imagens", "Figuras"))
        for i, ((_, palavra, _), im) in enumerate(zip(itens, figuras), start=1):
            relativo = "Imagens/Figuras/%02d-%s.jpg" % (i, palavra.lower())
            im.save(os.path.join(obra, relativo), "JPEG", quality=QUALIDADE, subsampling=0)
            caminhos.append(relativo)
        for origem, relativo in copias:
            os.makedirs(os.path.dirname(os.path.join(obra, relativo)), exist_ok=True)
            shutil.copyfile(origem, os.path.join(obra, relativo))
        grava_catalogo(obra, "palavras.txt", [p for _, p, _ in itens])
        grava_catalogo(obra, "path_img.txt", caminhos)
        grava_catalogo(obra, "path_alfabeto.txt",
                       [r for _, r in copias if r.startswith("Imagens/Letras/")])
        os.chmod(obra, 0o755)
        if os.path.isdir(destino):
            os.rmdir(destino)
        os.rename(obra, destino)
    except BaseException:
        shutil.rmtree(obra, ignore_errors=True)
        raise


def main(argv):
    prog = os.path.basename(argv[0])
    args, base = [], None
    resto = argv[1:]
    while resto:
        a = resto.pop(0)
        if a in ("-h", "--ajuda", "--help"):
            print(USO.format(prog=prog), end="")
            return 0
        if a == "--base":
            if not resto:
                print("%s: falta a pasta depois de --base\n" % prog, file=sys.stderr)
                return 2
            base = resto.pop(0)
        elif a.startswith("--base="):
            base = a[len("--base="):]
        elif a.startswith("-") and a != "-":
            print("%s: opção desconhecida: %s\n\n%s" % (prog, a, USO.format(prog=prog)),
                  file=sys.stderr, end="")
            return 2
        else:
            args.append(a)
    if len(args) != 2:
        print(USO.format(prog=prog), file=sys.stderr, end="")
        return 2
    lista, destino = args
    if base is None:
        base = base_padrao()
        if base is None:
            print("%s: não achei o conteúdo do jogo; indique a pasta com --base" % prog,
                  file=sys.stderr)
            return 1
    try:
        if not os.path.isfile(lista):
            raise Problema("não achei a lista '%s'" % lista)
        monta(lista, destino, base)
    except Problema as p:
        primeira, *outras = str(p).split("\n")
        print("%s: %s" % (prog, primeira), file=sys.stderr)
        for linha in outras:
            print("  " + linha, file=sys.stderr)
        print("Nada foi gravado.", file=sys.stderr)
        return 1
    print("Pacote montado em %s com %d figuras." % (destino, NUM_FIGURAS))
    print("Para jogar: quelvar --pacote %s" % shlex.quote(destino))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
