#!/usr/bin/python3
# Monta um pacote do Quelvar (pasta de jogo) com as palavras e figuras do
# professor e, se pedido, um pacote Debian que o instala nas máquinas.
#
# Precisa de: /usr/bin/python3 com python3-pil (Debian); dpkg-deb para --deb.
# Uso: monta_pacote.py [--base PASTA] [--deb] LISTA_OU_PASTA PASTA_NOVA
#      monta_pacote.py --deb PACOTE_PRONTO
# Instalado como /usr/games/quelvar-monta-pacote.
import codecs
import errno
import gzip
import hashlib
import os
import re
import secrets
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
import unicodedata
import warnings

# O jogo sorteia entre as 28 primeiras; com menos, entre todas.
NUM_FIGURAS = 28
MIN_FIGURAS = 4
MAX_LETRAS = 10
LARGURA, ALTURA = 290, 250
FUNDO = (248, 248, 244)
QUALIDADE = 90

# Guarda contra arquivos que declaram um tamanho que os seus bytes não têm.
# Uma figura de verdade, até de uma cor só, fica abaixo de 2.000 pixels por
# byte; só um cabeçalho forjado (ou uma bomba de compressão) passa disso.
PIXELS_POR_BYTE = 20000
# Depois da redução do JPEG: uma foto de 200 megapixels em PNG ainda passa.
MAX_PIXELS = 250 * 1000 * 1000
# A figura decodificada inteira mais o resto do montador cabem em 1 GB, o
# que um notebook de 4 GB aguenta: ela é reduzida logo depois de lida.
MAX_BYTES_DECODIFICADOS = 900 * 1024 * 1024

EXTENSOES_FIGURA = (".jpg", ".jpeg", ".png", ".gif", ".bmp", ".webp", ".tif", ".tiff")
EXTENSOES_HEIC = (".heic", ".heif")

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
# As letras do jogo na ordem de path_alfabeto.txt, com o nome do arquivo da
# figura de cada uma: A a Z e, depois, as acentuadas (cópia de
# tools/caminhos.py, conferida por tests/caminhos_teste.cpp).
ACENTUADAS = [
    ("Á", "A_agudo"), ("Â", "A_circunflexo"), ("Ã", "A_til"), ("À", "A_crase"),
    ("Ç", "C_cedilha"), ("É", "E_agudo"), ("Ê", "E_circunflexo"), ("Í", "I_agudo"),
    ("Ó", "O_agudo"), ("Ô", "O_circunflexo"), ("Õ", "O_til"), ("Ú", "U_agudo"),
]
ALFABETO = [(chr(c), chr(c)) for c in range(ord("A"), ord("Z") + 1)] + ACENTUADAS
LETRAS_DO_JOGO = "".join(l for l, _ in ALFABETO)

# Guarda a identidade do pacote: o nome do pacote Debian sai dela, e ela
# passa de uma montagem para a outra na mesma pasta.
IDENTIDADE = "IDENTIDADE.txt"

# Onde os pacotes Debian de pacotes de palavras instalam a pasta de jogo.
PASTA_PACOTES = "/usr/share/games/quelvar-pacotes"

CREDITOS_DO_JOGO = """\
Letras, botões, fundos, telas finais e sons
-------------------------------------------
As pastas Imagens/Letras, Imagens/Tela_Inicial, Imagens/Tela_Intermediaria,
Imagens/Tela_Final_Feliz, Imagens/Tela_Final_Triste e Sons vêm do Quelvar.
Foram feitas para o jogo pela Equipe do Quelvar (2026) e são distribuídas
sob a licença Creative Commons Atribuição 4.0 Internacional (CC BY 4.0):
https://creativecommons.org/licenses/by/4.0/deed.pt_BR
Os textos e as letras foram desenhados com a fonte DejaVu Sans Bold
(Bitstream Vera Fonts License); a fonte não vai no pacote.
"""

USO = """uso: {prog} [--base PASTA] [--deb] LISTA PASTA_NOVA
     {prog} [--base PASTA] [--deb] PASTA_DE_FIGURAS PASTA_NOVA
     {prog} --deb PACOTE_PRONTO

Monta uma pasta de jogo do Quelvar com as suas palavras e figuras.

LISTA       arquivo de texto; em cada linha, a palavra e o caminho da figura,
            separados por espaços ou por uma tabulação. Linhas em branco e
            linhas que começam com # não contam. Caminhos relativos partem
            da pasta onde está a lista.
PASTA_DE_FIGURAS
            no lugar da lista, uma pasta de figuras com o nome das palavras
            (gato.jpg, Banana.png...), usadas em ordem alfabética.
PASTA_NOVA  pasta que vai ser criada; se ela já é um pacote montado aqui,
            é montada de novo (o .deb novo atualiza o antigo).

--base PASTA  de onde copiar letras, botões, fundos e sons (sem esta opção:
              o conteúdo do jogo instalado).
--deb         também faz, ao lado da pasta, o pacote Debian
              quelvar-pacote-NOME-ID_all.deb, que instala o pacote de
              palavras em qualquer máquina com o Quelvar, com entrada no
              menu. Só vai o que os catálogos nomeiam. Com uma pasta de
              pacote já montada, faz só o .deb.

Palavras: letras de A a Z e as acentuadas Á Â Ã À Ç É Ê Í Ó Ô Õ Ú, no
máximo 10 letras. De 4 a 28 palavras; com mais, as que passam de 28 ficam
de fora, com um aviso, e vão para um segundo pacote.
Para jogar depois: quelvar --pacote PASTA_NOVA
"""


class Problema(Exception):
    """Erro explicado ao professor; o programa sai com 1."""

    def __init__(self, texto, nada_gravado=True):
        super().__init__(texto)
        self.nada_gravado = nada_gravado


# --- Leitura da lista ---

def decodifica(dados, nome):
    """O texto de um arquivo salvo em UTF-8, UTF-16 com BOM ou Windows-1252."""
    # O "Unicode" do Bloco de Notas é UTF-16 com BOM.
    if dados.startswith((codecs.BOM_UTF16_LE, codecs.BOM_UTF16_BE)):
        try:
            return dados.decode("utf-16")
        except UnicodeDecodeError:
            pass
    elif b"\0" not in dados:
        for codificacao in ("utf-8-sig", "cp1252"):
            try:
                return dados.decode(codificacao)
            except UnicodeDecodeError:
                pass
    raise Problema("não consegui ler '%s' como texto. Ela precisa ser um texto simples, "
                   "salvo em UTF-8, UTF-16 ou Windows-1252: abra a lista no editor de "
                   "texto (Bloco de Notas, gedit, Mousepad), use \"Salvar como\" e "
                   "escolha a codificação UTF-8." % nome)


def le_texto(caminho):
    try:
        with open(caminho, "rb") as f:
            return decodifica(f.read(), caminho)
    except OSError as erro:
        raise Problema("não consegui ler '%s': %s" % (caminho, motivo(erro)))


def sem_acento(texto):
    decomposto = unicodedata.normalize("NFD", texto)
    return "".join(c for c in decomposto if not unicodedata.combining(c))


def legivel(texto):
    """O texto pronto para o terminal: bytes de nomes que não são UTF-8 (de
    um zip do Windows, de um pendrive antigo) aparecem como \\xHH."""
    return texto.encode("utf-8", "surrogateescape").decode("utf-8", "backslashreplace")


def nome_em_utf8(nome):
    try:
        nome.encode("utf-8")
        return True
    except UnicodeEncodeError:
        return False


def palavra_do_jogo(texto):
    """(palavra em maiúsculas, None) se ela serve; (None, o que corrigir) se não."""
    # Nomes de arquivo do macOS vêm decompostos (A e o til à parte).
    palavra = unicodedata.normalize("NFC", texto)
    maiuscula = palavra.upper()
    if re.search(r"\s", palavra):
        primeira = maiuscula.split()[0] if maiuscula.split() else ""
        exemplo = (": escreva, por exemplo, %s" % primeira
                   if primeira and all(c in LETRAS_DO_JOGO for c in primeira)
                   and len(primeira) <= MAX_LETRAS else "")
        return None, "'%s' tem espaços, e a palavra do jogo é uma só%s" % (palavra, exemplo)
    fora = [c for c in maiuscula if c not in LETRAS_DO_JOGO]
    if any(not c.isalpha() for c in fora):
        return None, ("'%s' só pode ter letras (sem números, hífens ou outros sinais)"
                      % palavra)
    if fora:
        sugestao = "".join(c if c in LETRAS_DO_JOGO else sem_acento(c) for c in maiuscula)
        exemplo = (". Escreva: %s" % sugestao
                   if all(c in LETRAS_DO_JOGO for c in sugestao) else "")
        return None, ("'%s' tem %s, que o jogo não tem; as letras do jogo são A a Z e "
                      "Á Â Ã À Ç É Ê Í Ó Ô Õ Ú%s"
                      % (palavra, ", ".join(sorted(set(fora))), exemplo))
    if len(maiuscula) > MAX_LETRAS:
        return None, ("'%s' tem %d letras; o jogo aceita no máximo %d"
                      % (palavra, len(maiuscula), MAX_LETRAS))
    return maiuscula, None


class Item:
    """Uma palavra e a sua figura; `onde` diz ao professor onde corrigir."""

    def __init__(self, onde, palavra, caminho):
        self.onde, self.palavra, self.caminho = onde, palavra, caminho


def le_lista(caminho):
    pasta = os.path.dirname(os.path.abspath(caminho))
    itens, problemas = [], []
    for n, linha in enumerate(le_texto(caminho).splitlines(), start=1):
        linha = linha.strip()
        if not linha or linha.startswith("#"):
            continue
        onde = "linha %d" % n
        partes = linha.split(None, 1)
        if len(partes) < 2:
            problemas.append("%s: falta o caminho da figura depois de '%s'" % (onde, partes[0]))
            continue
        figura = partes[1].strip()
        if len(figura) >= 2 and figura[0] == figura[-1] and figura[0] in "\"'":
            figura = figura[1:-1]
        palavra, erro = palavra_do_jogo(partes[0])
        if erro:
            problemas.append("%s: %s" % (onde, erro))
            continue
        itens.append(Item(onde, palavra, os.path.join(pasta, os.path.expanduser(figura))))
    if problemas:
        raise Problema("a lista tem problemas:\n" + "\n".join(problemas))
    return itens


def le_pasta_de_figuras(pasta):
    """Cada figura da pasta vira a palavra do seu nome, em ordem alfabética."""
    try:
        # Ordem do dicionário: Árvore vem antes de Banana.
        nomes = sorted(os.listdir(pasta), key=lambda n: (sem_acento(n).casefold(), n))
    except OSError as erro:
        raise Problema("não consegui ler a pasta '%s': %s" % (pasta, motivo(erro)))
    itens, problemas, ignorados = [], [], []
    for nome in nomes:
        caminho = os.path.join(pasta, nome)
        base, extensao = os.path.splitext(nome)
        if nome.startswith(".") or not os.path.isfile(caminho):
            continue
        if extensao.lower() not in EXTENSOES_FIGURA + EXTENSOES_HEIC:
            ignorados.append(nome)
            continue
        onde = "figura '%s'" % nome
        if not nome_em_utf8(nome):
            problemas.append("%s: o nome do arquivo não está em UTF-8 (veio de um Windows "
                             "antigo ou de um pendrive?); renomeie o arquivo com a palavra "
                             "certa, por exemplo no gerenciador de arquivos" % onde)
            continue
        palavra, erro = palavra_do_jogo(base)
        if erro:
            problemas.append("%s: o nome do arquivo é a palavra do jogo, e %s. "
                             "Renomeie o arquivo." % (onde, erro))
            continue
        itens.append(Item(onde, palavra, caminho))
    if ignorados:
        print("Não são figuras, ficaram de fora: %s" % legivel(", ".join(ignorados)))
    if problemas:
        raise Problema("a pasta tem figuras com nomes que não servem:\n" + "\n".join(problemas))
    return itens


# --- Figuras ---

def confere_declarado(item, im, bytes_arquivo):
    largura, altura = im.size
    if largura * altura > PIXELS_POR_BYTE * max(bytes_arquivo, 1):
        raise Problema("%s: '%s' diz ter %d × %d pixels, mas o arquivo tem só %d bytes. "
                       "Ele está estragado ou não é uma figura de verdade; use outra."
                       % (item.onde, item.caminho, largura, altura, bytes_arquivo))


def confere_decodificado(item, im):
    largura, altura = im.size
    if largura * altura > MAX_PIXELS:
        raise Problema("%s: '%s' tem %d × %d pixels (%d megapixels); o montador aceita "
                       "até %d. Reduza a figura num editor de imagens."
                       % (item.onde, item.caminho, largura, altura,
                          largura * altura // 1000000, MAX_PIXELS // 1000000))


def confere_memoria(item, im):
    """Recusa antes de decodificar o que não cabe no teto de memória."""
    # O Pillow guarda em 4 bytes cada pixel de mais de uma banda ou de 32
    # bits; o WebP ainda passa por uma cópia do decodificador.
    por_pixel = 1 if im.mode in ("1", "L", "P") else 2 if im.mode.startswith("I;16") else 4
    if im.format == "WEBP":
        por_pixel *= 2
    largura, altura = im.size
    if largura * altura * por_pixel > MAX_BYTES_DECODIFICADOS:
        raise Problema("%s: '%s' tem %d × %d pixels, grande demais para reduzir com a "
                       "memória que o montador se permite (1 GB). Reduza a figura num "
                       "editor de imagens, ou salve-a em JPEG."
                       % (item.onde, item.caminho, largura, altura))


# Como desfazer cada orientação EXIF (a mesma tabela do ImageOps).
GIROS = {2: "FLIP_LEFT_RIGHT", 3: "ROTATE_180", 4: "FLIP_TOP_BOTTOM", 5: "TRANSPOSE",
         6: "ROTATE_270", 7: "TRANSVERSE", 8: "ROTATE_90"}


def orientacao(im):
    try:
        return im.getexif().get(0x0112, 1)
    except Exception:
        return 1  # EXIF estragado: fica sem girar


def reduz(im):
    """A figura já perto do tamanho do quadro (o dobro dele, para a última
    redução ficar boa); a grande sai da memória logo depois."""
    fator = int(max(im.width / LARGURA, im.height / ALTURA) / 2)
    if fator < 2:
        return im
    tamanho = (max(1, im.width // fator), max(1, im.height // fator))
    # Média de índices de paleta não é cor nenhuma: esses vão pelo vizinho.
    if im.mode in ("1", "P") or im.mode.startswith("I;16"):
        return im.resize(tamanho, Image.NEAREST)
    return im.reduce(fator)


def escala_cinza(im, cru):
    """Tons de cinza de 16 ou 32 bits (ou reais) levados para 0..255."""
    if im.mode == "F":
        # Figuras em ponto flutuante guardam o branco em 1,0, quase sempre.
        maximo = 1.0 if im.getextrema()[1] <= 1.0 else 255.0
    elif "16" in cru or im.mode.startswith("I;16"):
        maximo = 65535.0
    elif "32" in cru and "S" not in cru:
        maximo = 4294967295.0
    else:
        maximo = 2147483647.0
    if im.mode != "I" and im.mode != "F":
        im = im.convert("I")
    return im.point(lambda v: v * (255.0 / maximo)).convert("L")


def para_rgb(im, cru):
    """RGB de qualquer modo do Pillow; o transparente vira o fundo claro."""
    if im.mode.startswith("I") or im.mode == "F":
        im = escala_cinza(im, cru)
    if im.mode in ("RGBA", "LA", "PA", "RGBa", "La") or "transparency" in im.info:
        im = im.convert("RGBA")
        fundo = Image.new("RGBA", im.size, FUNDO + (255,))
        im = Image.alpha_composite(fundo, im)
    return im.convert("RGB")


def modo_cru(im):
    """Como os pixels estão guardados no arquivo (o modo sozinho não diz)."""
    if not im.tile:
        return ""
    argumentos = im.tile[0][3]
    if isinstance(argumentos, tuple):
        argumentos = argumentos[0] if argumentos else ""
    return argumentos if isinstance(argumentos, str) else ""


def abre_figura(item):
    caminho = item.caminho
    if os.path.splitext(caminho)[1].lower() in EXTENSOES_HEIC:
        raise Problema("%s: '%s' é uma foto HEIC (de iPhone), que o montador não abre. "
                       "Converta para JPEG antes, com: heif-convert FOTO.heic FOTO.jpg "
                       "(pacote libheif-examples)" % (item.onde, caminho))
    if not os.path.isfile(caminho):
        raise Problema("%s: a figura '%s' não existe" % (item.onde, caminho))
    try:
        with Image.open(caminho) as im:
            confere_declarado(item, im, os.path.getsize(caminho))
            if im.format == "JPEG":
                # O JPEG se decodifica já reduzido (até 1/8): bem mais rápido,
                # com bem menos memória, e o resultado no quadro é o mesmo.
                lado = max(LARGURA, ALTURA)
                im.draft("RGB", (lado, lado))
            confere_decodificado(item, im)
            confere_memoria(item, im)
            # Antes do EXIF, que no PNG já decodifica (e o tile some).
            cru = modo_cru(im)
            # Fotos de celular guardam a rotação à parte.
            giro = GIROS.get(orientacao(im))
            im.load()
            im = reduz(im)
            if giro:
                im = im.transpose(getattr(Image.Transpose, giro))
            return enquadra(para_rgb(im, cru))
    except Problema:
        raise
    except MemoryError:
        raise Problema("%s: '%s' é grande demais para a memória deste computador; "
                       "reduza a figura num editor de imagens" % (item.onde, caminho))
    except Exception:
        raise Problema("%s: não consegui abrir '%s' como figura "
                       "(use JPEG, PNG, GIF, BMP, WebP ou TIFF)" % (item.onde, caminho))


def enquadra(im):
    """A figura inteira no quadro do jogo, centrada, sem mudar a proporção."""
    k = min(LARGURA / im.width, ALTURA / im.height)
    tamanho = (max(1, round(im.width * k)), max(1, round(im.height * k)))
    quadro = Image.new("RGB", (LARGURA, ALTURA), FUNDO)
    quadro.paste(im.resize(tamanho, Image.LANCZOS, reducing_gap=3.0),
                 ((LARGURA - tamanho[0]) // 2, (ALTURA - tamanho[1]) // 2))
    return quadro


# --- Montagem da pasta ---

def motivo(erro):
    """O motivo de um erro do sistema em português."""
    textos = {
        errno.EACCES: "sem permissão",
        errno.EPERM: "sem permissão",
        errno.EROFS: "o disco é só de leitura",
        errno.ENOSPC: "o disco está cheio",
        errno.EDQUOT: "a cota do disco acabou",
        errno.ENOTDIR: "um dos nomes do caminho é um arquivo, não uma pasta",
        errno.ENOENT: "não existe",
        errno.EISDIR: "é uma pasta",
        errno.ENAMETOOLONG: "o nome é comprido demais",
    }
    return textos.get(erro.errno, "erro %s do sistema" % erro.errno)


def confere_destino(destino):
    """Antes de qualquer trabalho: a pasta nova pode ser criada e gravada?
    Devolve True quando ela é um pacote montado antes, a montar de novo."""
    if not destino.strip():
        raise Problema("falta o nome da pasta nova")
    if not nome_em_utf8(os.path.abspath(destino)):
        raise Problema("o nome da pasta '%s' não está em UTF-8; escolha um nome escrito "
                       "aqui, no teclado deste computador" % destino)
    refaz = False
    if os.path.exists(destino):
        if not os.path.isdir(destino):
            raise Problema("'%s' já existe e é um arquivo; escolha uma pasta nova" % destino)
        if os.listdir(destino):
            if not eh_pacote(destino):
                raise Problema("'%s' já existe, não está vazia e não é um pacote do Quelvar; "
                               "escolha uma pasta nova" % destino)
            # Montar de novo troca a pasta inteira: nada que o montador não fez
            # pode se perder nisso.
            _, estranhos = separa_arquivos(destino)
            if estranhos:
                raise Problema("'%s' é um pacote, mas tem o que o montador não fez; para "
                               "montá-lo de novo, tire isto de lá antes (ou escolha uma "
                               "pasta nova):\n%s" % (destino, "\n".join(estranhos)))
            refaz = True
    acima = os.path.dirname(os.path.abspath(destino))
    while not os.path.exists(acima):
        acima = os.path.dirname(acima)
    if not os.path.isdir(acima):
        raise Problema("não dá para criar '%s': '%s' é um arquivo, não uma pasta"
                       % (destino, acima))
    # Só criar de verdade diz se dá: permissões, disco só de leitura...
    try:
        os.rmdir(tempfile.mkdtemp(prefix=".monta-pacote-", dir=acima))
    except OSError as erro:
        raise Problema("não consigo gravar em '%s' (%s); escolha outra pasta para o pacote"
                       % (acima, motivo(erro)))
    return refaz


# --- O que é do pacote ---

def eh_pacote(pasta):
    return all(os.path.isfile(os.path.join(pasta, c))
               for c in ("palavras.txt", "path_img.txt", "path_alfabeto.txt"))


def eh_documento(nome):
    """Créditos e licenças, na raiz do pacote, vão junto com ele."""
    return re.match(r"(CREDITOS|LICEN[CÇ]A|LICENSE|COPYING|LEIA-?ME)", nome, re.I) is not None


def arquivos_nomeados(pacote):
    """(caminhos que vão no pacote, problemas): os catálogos, o que eles e os
    caminhos fixos nomeiam, e os créditos e licenças da raiz."""
    real = os.path.realpath(pacote)
    nomes = ["palavras.txt", "path_img.txt", "path_alfabeto.txt"] + FIXOS
    for catalogo in ("path_img.txt", "path_alfabeto.txt"):
        if os.path.isfile(os.path.join(pacote, catalogo)):
            nomes += le_texto(os.path.join(pacote, catalogo)).split()
    nomes += sorted(n for n in os.listdir(pacote) if eh_documento(n)
                    and os.path.isfile(os.path.join(pacote, n)))
    vao, problemas = [], []
    for nome in nomes:
        relativo = os.path.normpath(nome)
        completo = os.path.realpath(os.path.join(pacote, relativo))
        if os.path.isabs(nome) or relativo.split(os.sep)[0] == os.pardir:
            problemas.append("'%s' fica fora da pasta do pacote" % nome)
        elif any(parte.startswith(".") for parte in relativo.split(os.sep)):
            problemas.append("'%s' é um arquivo escondido" % nome)
        elif completo != real and not completo.startswith(real + os.sep):
            problemas.append("'%s' é um link para fora da pasta do pacote" % nome)
        elif not os.path.isfile(completo):
            problemas.append("'%s' falta" % nome)
        elif relativo not in vao:
            vao.append(relativo)
    return vao, problemas


def separa_arquivos(pacote):
    """(o que vai no pacote, o que fica de fora): escondidos, outras pastas,
    links e arquivos que os catálogos não nomeiam ficam de fora."""
    vao, _ = arquivos_nomeados(pacote)
    necessarias = set()
    for v in vao:
        d = os.path.dirname(v)
        while d:
            necessarias.add(d)
            d = os.path.dirname(d)
    fora = []
    for pasta, subpastas, arquivos in os.walk(pacote):
        relativa = os.path.relpath(pasta, pacote)
        relativa = "" if relativa == os.curdir else relativa
        for sub in sorted(subpastas):
            r = os.path.join(relativa, sub)
            if r not in necessarias or os.path.islink(os.path.join(pasta, sub)):
                fora.append(legivel(r) + "/")
        subpastas[:] = sorted(s for s in subpastas if os.path.join(relativa, s) in necessarias
                              and not os.path.islink(os.path.join(pasta, s)))
        for arquivo in sorted(arquivos):
            r = os.path.join(relativa, arquivo)
            if r not in vao and r != IDENTIDADE:
                fora.append(legivel(r))
    return vao, sorted(fora)


def le_identidade(pacote):
    """A identidade guardada na pasta do pacote, ou None."""
    try:
        with open(os.path.join(pacote, IDENTIDADE), encoding="utf-8", errors="replace") as f:
            for linha in f:
                if re.fullmatch(r"[0-9a-f]{8}", linha.strip()):
                    return linha.strip()
    except OSError:
        pass
    return None


def grava_identidade(pasta, identidade):
    grava_texto(pasta, IDENTIDADE, (
        "# Identidade deste pacote de palavras do Quelvar. O pacote Debian feito\n"
        "# desta pasta leva este número no nome, e um .deb novo atualiza o que já\n"
        "# está instalado nas máquinas. Não apague. Numa cópia da pasta que vai\n"
        "# virar outro pacote, apague este arquivo: ela ganha um número novo.\n"
        "%s\n" % identidade), "utf-8")


def arquivos_da_base(base):
    """Pares (origem, destino relativo) do que o pacote copia da base."""
    catalogo = os.path.join(base, "path_alfabeto.txt")
    if not os.path.isfile(catalogo):
        raise Problema("'%s' não é uma pasta do jogo: falta path_alfabeto.txt" % base)
    alfabeto = le_texto(catalogo).split()
    if len(alfabeto) < 26:
        raise Problema("a pasta base '%s' tem só %d letras em path_alfabeto.txt"
                       % (base, len(alfabeto)))
    pares = [(os.path.join(base, f), f) for f in FIXOS]
    # As 26 de A a Z e, se a base as tem, as acentuadas.
    for (_, arquivo), entrada in zip(ALFABETO, alfabeto):
        extensao = os.path.splitext(entrada)[1] or ".jpg"
        pares.append((os.path.join(base, entrada), "Imagens/Letras/%s%s" % (arquivo, extensao)))
    faltam = [o for o, _ in pares if not os.path.isfile(o)]
    if faltam:
        raise Problema("na pasta base '%s' faltam arquivos (indique a pasta do jogo "
                       "com --base):\n%s" % (base, "\n".join(faltam)))
    return pares


def creditos(itens, caminhos):
    """CREDITOS.txt do pacote: as figuras do professor, sem licença, e as do jogo."""
    linhas = [
        "Quelvar - créditos deste pacote de palavras",
        "===========================================",
        "",
        "Figuras de quem montou o pacote",
        "-------------------------------",
        "As %d figuras abaixo foram escolhidas por quem montou este pacote; cada"
        % len(itens),
        "uma é de quem a fez. Este arquivo não dá licença nenhuma para elas:",
        "antes de passar o pacote para outras pessoas, confira se pode.",
        "Em cada linha: a figura no pacote, a palavra e o arquivo de origem.",
    ]
    linhas += ["  %s: %s, de \"%s\"" % (c, i.palavra, legivel(os.path.basename(i.caminho)))
               for i, c in zip(itens, caminhos)]
    return "\n".join(linhas) + "\n\n" + CREDITOS_DO_JOGO


def grava_texto(pasta, nome, texto, codificacao="ascii"):
    with open(os.path.join(pasta, nome), "w", encoding=codificacao, newline="\n") as f:
        f.write(texto)


def escolhe_palavras(itens, origem):
    """As palavras que entram; as que passam de 28 ficam de fora, com aviso."""
    if len(itens) < MIN_FIGURAS:
        raise Problema("%s tem %d palavras; o jogo precisa de pelo menos %d. "
                       "Acrescente mais %d." % (origem, len(itens), MIN_FIGURAS,
                                                  MIN_FIGURAS - len(itens)))
    if len(itens) > NUM_FIGURAS:
        fora = itens[NUM_FIGURAS:]
        print("%s tem %d palavras, e um pacote leva no máximo %d. Ficaram de fora %d:"
              % (legivel(origem.capitalize()), len(itens), NUM_FIGURAS, len(fora)))
        for item in fora:
            print("  %s (%s)" % (item.palavra, legivel(item.onde)))
        print("Para usá-las, monte um segundo pacote com elas, numa lista (ou pasta de "
              "figuras) só delas e com outra pasta nova.")
        itens = itens[:NUM_FIGURAS]
    return itens


def monta(itens, destino, base, refaz, origem="a lista"):
    itens = escolhe_palavras(itens, origem)
    copias = arquivos_da_base(base)
    letras = "".join(l for (l, _), (_, r) in zip(ALFABETO, [c for c in copias
                                                             if c[1].startswith("Imagens/Letras/")]))
    sem_peca = [i.palavra for i in itens if any(c not in letras for c in i.palavra)]
    if sem_peca:
        raise Problema("as palavras %s têm acento ou cedilha, mas a pasta base '%s' só tem "
                       "as letras de A a Z; use a pasta do jogo instalado (sem --base)"
                       % (", ".join(sem_peca), base))

    figuras, problemas = [], []
    for item in itens:
        try:
            figuras.append(abre_figura(item))
        except Problema as p:
            problemas.append(str(p))
    if problemas:
        raise Problema("algumas figuras não abriram:\n" + "\n".join(problemas))

    # Monta ao lado e só no fim põe no lugar: nada de pacote pela metade, e
    # o pacote de antes fica inteiro até o novo estar pronto.
    pai = os.path.dirname(os.path.abspath(destino))
    identidade = (le_identidade(destino) if refaz else None) or secrets.token_hex(4)
    obra = None
    try:
        os.makedirs(pai, exist_ok=True)
        obra = tempfile.mkdtemp(prefix=".monta-pacote-", dir=pai)
        caminhos = []
        os.makedirs(os.path.join(obra, "Imagens", "Figuras"))
        for i, (item, im) in enumerate(zip(itens, figuras), start=1):
            # Nomes de arquivo só em ASCII: valem em qualquer disco e locale.
            relativo = "Imagens/Figuras/%02d-%s.jpg" % (i, sem_acento(item.palavra).lower())
            im.save(os.path.join(obra, relativo), "JPEG", quality=QUALIDADE, subsampling=0)
            caminhos.append(relativo)
        for origem_base, relativo in copias:
            os.makedirs(os.path.dirname(os.path.join(obra, relativo)), exist_ok=True)
            shutil.copyfile(origem_base, os.path.join(obra, relativo))
        grava_texto(obra, "palavras.txt", "".join(i.palavra + "\n" for i in itens), "utf-8")
        grava_texto(obra, "path_img.txt", "".join(c + "\n" for c in caminhos))
        grava_texto(obra, "path_alfabeto.txt",
                    "".join(r + "\n" for _, r in copias if r.startswith("Imagens/Letras/")))
        grava_texto(obra, "CREDITOS.txt", creditos(itens, caminhos), "utf-8")
        grava_identidade(obra, identidade)
        os.chmod(obra, 0o755)
        if refaz:
            velho = os.path.join(pai, ".monta-pacote-velho-" + secrets.token_hex(4))
            os.rename(destino, velho)
            try:
                os.rename(obra, destino)
            except OSError:
                os.rename(velho, destino)
                raise
            # Uma pasta que era um link: sai o link, e o que ele apontava fica.
            if os.path.islink(velho):
                os.remove(velho)
            else:
                shutil.rmtree(velho, ignore_errors=True)
        else:
            if os.path.isdir(destino):
                os.rmdir(destino)
            os.rename(obra, destino)
    except OSError as erro:
        if obra:
            shutil.rmtree(obra, ignore_errors=True)
        raise Problema("não consegui gravar o pacote em '%s' (%s)" % (destino, motivo(erro)))
    except BaseException:
        if obra:
            shutil.rmtree(obra, ignore_errors=True)
        raise
    return len(itens)


# --- Pacote Debian ---

def nome_debian(pasta):
    """O nome do pacote Debian a partir do nome da pasta: minúsculas, a-z, 0-9 e -."""
    nome = re.sub("[^a-z0-9]+", "-", sem_acento(os.path.basename(os.path.abspath(pasta))).lower())
    nome = nome.strip("-")
    if len(nome) < 2:
        raise Problema("o nome da pasta '%s' precisa ter ao menos duas letras ou números "
                       "para virar o nome do pacote Debian" % pasta)
    return nome


def mantenedor():
    """Quem assina o pacote: DEBFULLNAME e DEBEMAIL, como nas ferramentas da Debian."""
    nome = os.environ.get("DEBFULLNAME", "").strip()
    if not nome:
        import pwd
        try:
            conta = pwd.getpwuid(os.getuid())
            nome = conta.pw_gecos.split(",")[0].strip()
            if conta.pw_uid == 0:
                nome = ""
        except KeyError:
            pass
    nome = re.sub(r"[<>,()\"\x00-\x1f]", "", nome) or "Professor do Quelvar"
    email = os.environ.get("DEBEMAIL", "").strip()
    if not re.fullmatch(r"[^@\s<>]+@[^@\s<>]+\.[^@\s<>]+", email):
        email = "professor@example.org"
    return "%s <%s>" % (nome, email)


def icone(figura, lado):
    """O meio quadrado da figura, do tamanho de um ícone."""
    with Image.open(figura) as im:
        im = im.convert("RGB")
        menor = min(im.size)
        x, y = (im.width - menor) // 2, (im.height - menor) // 2
        return im.crop((x, y, x + menor, y + menor)).resize((lado, lado), Image.LANCZOS)


def grava_normalizado(caminho, conteudo):
    with open(caminho, "wb") as f:
        f.write(conteudo)
    os.chmod(caminho, 0o644)


def monta_deb(pacote):
    """Faz quelvar-pacote-NOME-IDENTIDADE_all.deb ao lado da pasta; devolve o
    caminho dele."""
    for catalogo in ("palavras.txt", "path_img.txt", "path_alfabeto.txt"):
        if not os.path.isfile(os.path.join(pacote, catalogo)):
            raise Problema("'%s' não é um pacote do Quelvar: falta %s" % (pacote, catalogo))
    if not nome_em_utf8(os.path.abspath(pacote)):
        raise Problema("o nome da pasta '%s' não está em UTF-8; renomeie a pasta com um "
                       "nome escrito aqui, no teclado deste computador" % pacote)
    dpkg_deb = shutil.which("dpkg-deb")
    if not dpkg_deb:
        raise Problema("para fazer o pacote Debian é preciso o dpkg-deb, que vem em todo "
                       "Debian e Ubuntu; este computador não tem")
    # Só vai o que o jogo lê: anotações, originais e o que um link traz de
    # fora da pasta ficam nesta máquina.
    vao, problemas = arquivos_nomeados(pacote)
    if problemas:
        raise Problema("'%s' tem arquivos nomeados nos catálogos que não podem ir no "
                       "pacote:\n%s" % (pacote, "\n".join(problemas)))
    _, fora = separa_arquivos(pacote)
    if fora:
        print("Ficam fora do .deb (os catálogos não os nomeiam):")
        for nome_fora in fora:
            print("  " + nome_fora)
    palavras = le_texto(os.path.join(pacote, "palavras.txt")).split()
    # A identidade é o que distingue dois pacotes de mesmo título, e ela
    # fica na pasta: o .deb refeito daqui atualiza o instalado.
    identidade = le_identidade(pacote)
    nova = identidade is None
    if nova:
        identidade = secrets.token_hex(4)
    nome = nome_debian(pacote)
    exibido = re.sub(r"[\x00-\x1f\x7f;]", "", os.path.basename(os.path.abspath(pacote)))
    pacote_deb = "quelvar-pacote-%s-%s" % (nome, identidade)
    instalado = "%s/%s-%s" % (PASTA_PACOTES, nome, identidade)
    saida = os.path.join(os.path.dirname(os.path.abspath(pacote)), pacote_deb + "_all.deb")
    # A versão é o instante da montagem: um pacote refeito atualiza o antigo.
    instante = time.gmtime(int(os.environ.get("SOURCE_DATE_EPOCH", time.time())))
    versao = time.strftime("%Y.%m.%d.%H%M%S", instante)
    quem = mantenedor()

    raiz = tempfile.mkdtemp(prefix=".monta-deb-")
    try:
        dados = os.path.join(raiz, instalado.lstrip("/"))
        for relativo in vao:
            os.makedirs(os.path.dirname(os.path.join(dados, relativo)), exist_ok=True)
            shutil.copyfile(os.path.join(pacote, relativo), os.path.join(dados, relativo))
        figuras = le_texto(os.path.join(pacote, "path_img.txt")).split()
        if not figuras:
            raise Problema("'%s' não tem figuras em path_img.txt" % pacote)
        for lado in (48, 128):
            pasta = os.path.join(raiz, "usr/share/icons/hicolor/%dx%d/apps" % (lado, lado))
            os.makedirs(pasta)
            icone(os.path.join(pacote, figuras[0]), lado).save(
                os.path.join(pasta, pacote_deb + ".png"), "PNG", optimize=True)
        aplicativos = os.path.join(raiz, "usr/share/applications")
        os.makedirs(aplicativos)
        grava_normalizado(os.path.join(aplicativos, pacote_deb + ".desktop"), (
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Name=Quelvar: %s\n"
            "Comment=Jogo de formar palavras com as figuras do pacote %s\n"
            "Keywords=palavras;letras;alfabeto;soletrar;leitura;crianças;\n"
            "Icon=%s\n"
            "Exec=quelvar --pacote %s\n"
            "Terminal=false\n"
            "Categories=Game;KidsGame;Education;\n" % (exibido, exibido, pacote_deb, instalado)
        ).encode("utf-8"))
        doc = os.path.join(raiz, "usr/share/doc", pacote_deb)
        os.makedirs(doc)
        creditos_pacote = os.path.join(pacote, "CREDITOS.txt")
        texto = (le_texto(creditos_pacote) if os.path.isfile(creditos_pacote)
                 else "Sem créditos: a pasta do pacote não tinha CREDITOS.txt.\n")
        grava_normalizado(os.path.join(doc, "copyright"), (
            "Pacote de palavras \"%s\" para o Quelvar, montado com o quelvar-monta-pacote.\n\n"
            "Figuras: de quem fez cada uma (veja abaixo); nenhuma licença é dada aqui.\n"
            "Letras, botões, fundos, telas finais e sons: Copyright 2026 Equipe do\n"
            "Quelvar, sob a licença CC BY 4.0.\n\n"
            "O mesmo texto está em %s/CREDITOS.txt:\n\n%s"
            % (exibido, instalado, texto)).encode("utf-8"))
        # Avisos do lintian que não valem para um pacote de dados do jogo.
        excecoes = os.path.join(raiz, "usr/share/lintian/overrides")
        os.makedirs(excecoes)
        grava_normalizado(os.path.join(excecoes, pacote_deb), (
            "# O comando do menu é do pacote quelvar, de que este depende.\n"
            "desktop-command-not-in-package quelvar [usr/share/applications/%s.desktop]\n"
            "# Os catálogos e os créditos são dados que o jogo lê da pasta do pacote.\n"
            "package-contains-documentation-outside-usr-share-doc [%s/*]\n"
            % (pacote_deb, instalado.lstrip("/"))).encode("utf-8"))
        mudancas = ("%s (%s) unstable; urgency=medium\n\n"
                    "  * Pacote de palavras montado com o quelvar-monta-pacote.\n\n"
                    " -- %s  %s\n" % (pacote_deb, versao, quem,
                                      time.strftime("%a, %d %b %Y %H:%M:%S +0000", instante)))
        with open(os.path.join(doc, "changelog.gz"), "wb") as bruto:
            with gzip.GzipFile(filename="", mode="wb", fileobj=bruto, compresslevel=9,
                               mtime=0) as f:
                f.write(mudancas.encode("utf-8"))

        # Donos e permissões de qualquer umask: pastas 755, arquivos 644.
        md5, bytes_total = [], 0
        for pasta, subpastas, arquivos in os.walk(raiz):
            subpastas.sort()
            os.chmod(pasta, 0o755)
            for nome_arquivo in sorted(arquivos):
                caminho = os.path.join(pasta, nome_arquivo)
                os.chmod(caminho, 0o644)
                with open(caminho, "rb") as f:
                    conteudo = f.read()
                bytes_total += len(conteudo)
                md5.append("%s  %s\n" % (hashlib.md5(conteudo).hexdigest(),
                                         os.path.relpath(caminho, raiz)))
        controle = os.path.join(raiz, "DEBIAN")
        os.makedirs(controle)
        os.chmod(controle, 0o755)
        grava_normalizado(os.path.join(controle, "md5sums"), "".join(md5).encode("utf-8"))
        grava_normalizado(os.path.join(controle, "control"), (
            "Package: %s\n"
            "Version: %s\n"
            "Architecture: all\n"
            "Maintainer: %s\n"
            "Installed-Size: %d\n"
            "Depends: quelvar\n"
            "Section: games\n"
            "Priority: optional\n"
            "Description: pacote de palavras %s para o Quelvar\n"
            " As %d figuras e palavras do pacote \"%s\" para o Quelvar, o jogo\n"
            " de formar palavras. O pacote aparece no menu como \"Quelvar: %s\".\n"
            % (pacote_deb, versao, quem, (bytes_total + 1023) // 1024, nome,
               min(len(palavras), NUM_FIGURAS), exibido, exibido)
        ).encode("utf-8"))

        temporario = saida + ".parcial"
        feito = subprocess.run([dpkg_deb, "--root-owner-group", "-Zxz", "--build", raiz,
                                temporario], stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True)
        if feito.returncode != 0:
            if os.path.exists(temporario):
                os.remove(temporario)
            raise Problema("o dpkg-deb não conseguiu fazer o pacote:\n" + feito.stderr.strip())
        os.replace(temporario, saida)
        if nova:
            try:
                grava_identidade(pacote, identidade)
            except OSError as erro:
                print("Aviso: não consegui guardar a identidade do pacote em '%s' (%s); "
                      "um .deb refeito desta pasta terá outro nome e não atualizará este."
                      % (pacote, motivo(erro)))
    except OSError as erro:
        raise Problema("não consegui fazer o pacote Debian '%s' (%s)" % (saida, motivo(erro)))
    finally:
        shutil.rmtree(raiz, ignore_errors=True)
    return saida


# --- Linha de comando ---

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


# A pasta do pacote, depois de posta no lugar: daí em diante, uma falha não
# pode dizer que nada foi gravado.
GRAVADA = []


def o_que_ficou():
    if GRAVADA:
        return "a pasta do pacote ficou pronta em %s" % GRAVADA[0]
    return "nada foi gravado"


def executa(entrada, destino, base, deb):
    if destino is None:
        # Só o .deb de uma pasta de pacote já montada.
        if not os.path.isdir(entrada):
            raise Problema("'%s' não é uma pasta de pacote. Para montar o pacote e o .deb "
                           "de uma vez: quelvar-monta-pacote --deb LISTA PASTA_NOVA" % entrada)
        saida = monta_deb(entrada)
        print("Pacote Debian pronto: %s" % saida)
        return
    if not os.path.exists(entrada):
        raise Problema("não achei a lista '%s'" % entrada)
    refaz = confere_destino(destino)
    if base is None:
        base = base_padrao()
        if base is None:
            raise Problema("não achei o conteúdo do jogo; indique a pasta com --base")
    if os.path.isdir(entrada):
        n = monta(le_pasta_de_figuras(entrada), destino, base, refaz, "a pasta de figuras")
    else:
        n = monta(le_lista(entrada), destino, base, refaz)
    GRAVADA.append(destino)
    print("Pacote %s em %s com %d figuras." % ("montado de novo" if refaz else "montado",
                                               destino, n))
    print("Para jogar: quelvar --pacote %s" % shlex.quote(destino))
    if deb:
        try:
            saida = monta_deb(destino)
        except Exception as p:
            # A pasta já foi gravada: o "nada foi gravado" seria mentira.
            texto = (str(p) if isinstance(p, Problema) else
                     "erro inesperado (%s: %s). Avise a equipe do Quelvar." % (type(p).__name__, p))
            raise Problema("%s\nA pasta do pacote ficou pronta em %s; só o .deb falhou."
                           % (texto, destino), nada_gravado=False)
        print("Pacote Debian pronto: %s" % saida)
        print("Para instalar: sudo apt install %s" % shlex.quote(saida))


def main(argv):
    prog = os.path.basename(argv[0])
    args, base, deb = [], None, False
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
        elif a == "--deb":
            deb = True
        elif a.startswith("-") and a != "-":
            print("%s: opção desconhecida: %s\n\n%s" % (prog, a, USO.format(prog=prog)),
                  file=sys.stderr, end="")
            return 2
        else:
            args.append(a)
    if not (len(args) == 2 or len(args) == 1 and deb):
        print(USO.format(prog=prog), file=sys.stderr, end="")
        return 2
    try:
        executa(args[0], args[1] if len(args) == 2 else None, base, deb)
    except Problema as p:
        primeira, *outras = legivel(str(p)).split("\n")
        print("%s: %s" % (prog, primeira), file=sys.stderr)
        for linha in outras:
            print("  " + linha, file=sys.stderr)
        if p.nada_gravado:
            print("Nada foi gravado.", file=sys.stderr)
        return 1
    except KeyboardInterrupt:
        print("\n%s: interrompido; %s." % (prog, o_que_ficou()), file=sys.stderr)
        return 130
    except Exception as erro:
        # Rede de segurança: o professor não deve ver um traceback do Python.
        print(legivel("%s: erro inesperado (%s: %s); %s. Avise a equipe do Quelvar."
                      % (prog, type(erro).__name__, erro, o_que_ficou())), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    # Um nome de arquivo que escapou do legivel() não derruba a mensagem.
    for saida in (sys.stdout, sys.stderr):
        saida.reconfigure(errors="backslashreplace")
    # As bibliotecas avisam em inglês; o que importa ao professor vai nas mensagens.
    warnings.simplefilter("ignore")
    try:
        from PIL import Image
    except ImportError:
        print("%s: falta o pacote python3-pil (instale com: sudo apt install python3-pil)"
              % os.path.basename(sys.argv[0]), file=sys.stderr)
        sys.exit(1)
    # A guarda contra figuras enormes é a nossa (confere_declarado e confere_decodificado), que vale
    # também para fotos de 200 megapixels de verdade.
    Image.MAX_IMAGE_PIXELS = None
    sys.exit(main(sys.argv))
