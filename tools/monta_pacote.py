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
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
import unicodedata
import warnings

NUM_FIGURAS = 28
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
LETRAS = [chr(c) for c in range(ord("A"), ord("Z") + 1)]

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
PASTA_NOVA  pasta que vai ser criada (não pode existir com arquivos dentro).

--base PASTA  de onde copiar letras, botões, fundos e sons (sem esta opção:
              o conteúdo do jogo instalado).
--deb         também faz, ao lado da pasta, o pacote Debian
              quelvar-pacote-NOME_all.deb, que instala o pacote de palavras
              em qualquer máquina com o Quelvar, com entrada no menu.
              Com uma pasta de pacote já montada, faz só o .deb.

Palavras: só letras de A a Z, sem acento nem cedilha, no máximo 10 letras.
São precisas pelo menos 28 palavras; só as 28 primeiras são usadas.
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


def confere_palavra(palavra):
    """O que corrigir na palavra, ou None se ela serve."""
    sugestao = sem_acento(palavra).upper()
    if re.search(r"\s", palavra):
        primeira = sugestao.split()[0] if sugestao.split() else ""
        exemplo = (": escreva, por exemplo, %s" % primeira
                   if re.fullmatch("[A-Z]{1,%d}" % MAX_LETRAS, primeira) else "")
        return ("'%s' tem espaços, e a palavra do jogo é uma só, sem acento nem "
                "cedilha%s" % (palavra, exemplo))
    if not palavra.isascii():
        if re.fullmatch("[A-Z]+", sugestao):
            return ("'%s' tem acento ou cedilha, e o jogo só tem as letras de A a Z. "
                    "Escreva sem acento: %s" % (palavra, sugestao))
        return "'%s' tem sinais que não são letras de A a Z" % palavra
    if not re.fullmatch("[A-Z]+", palavra.upper()):
        return ("'%s' só pode ter letras de A a Z (sem números, hífens ou outros sinais)"
                % palavra)
    if len(palavra) > MAX_LETRAS:
        return ("'%s' tem %d letras; o jogo aceita no máximo %d"
                % (palavra, len(palavra), MAX_LETRAS))
    return None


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
        erro = confere_palavra(partes[0])
        if erro:
            problemas.append("%s: %s" % (onde, erro))
            continue
        itens.append(Item(onde, partes[0].upper(),
                          os.path.join(pasta, os.path.expanduser(figura))))
    if problemas:
        raise Problema("a lista tem problemas:\n" + "\n".join(problemas))
    return itens


def le_pasta_de_figuras(pasta):
    """Cada figura da pasta vira a palavra do seu nome, em ordem alfabética."""
    try:
        nomes = sorted(os.listdir(pasta), key=lambda n: (n.casefold(), n))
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
        erro = confere_palavra(base)
        if erro:
            problemas.append("%s: o nome do arquivo é a palavra do jogo, e %s. "
                             "Renomeie o arquivo." % (onde, erro))
            continue
        itens.append(Item(onde, base.upper(), caminho))
    if ignorados:
        print("Não são figuras, ficaram de fora: %s" % ", ".join(ignorados))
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
            cru = modo_cru(im)
            im.load()
            try:
                # Fotos de celular guardam a rotação à parte.
                im = ImageOps.exif_transpose(im)
            except Exception:
                pass  # EXIF estragado: fica sem girar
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
    """Antes de qualquer trabalho: a pasta nova pode ser criada e gravada?"""
    if not destino.strip():
        raise Problema("falta o nome da pasta nova")
    if os.path.exists(destino):
        if not os.path.isdir(destino):
            raise Problema("'%s' já existe e é um arquivo; escolha uma pasta nova" % destino)
        if os.listdir(destino):
            raise Problema("'%s' já existe e não está vazia; escolha uma pasta nova" % destino)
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
    linhas += ["  %s: %s, de \"%s\"" % (c, i.palavra, os.path.basename(i.caminho))
               for i, c in zip(itens, caminhos)]
    return "\n".join(linhas) + "\n\n" + CREDITOS_DO_JOGO


def grava_texto(pasta, nome, texto, codificacao="ascii"):
    with open(os.path.join(pasta, nome), "w", encoding=codificacao, newline="\n") as f:
        f.write(texto)


def monta(itens, destino, base, origem="a lista"):
    if len(itens) < NUM_FIGURAS:
        raise Problema("%s tem %d palavras; o jogo precisa de pelo menos %d. "
                       "Acrescente mais %d." % (origem, len(itens), NUM_FIGURAS,
                                                  NUM_FIGURAS - len(itens)))
    if len(itens) > NUM_FIGURAS:
        ultimo = itens[NUM_FIGURAS - 1]
        print("%s tem %d palavras; só as %d primeiras entram no pacote "
              "(até a %s, '%s')." % (origem.capitalize(), len(itens), NUM_FIGURAS,
                                     ultimo.onde, ultimo.palavra))
        itens = itens[:NUM_FIGURAS]
    copias = arquivos_da_base(base)

    figuras, problemas = [], []
    for item in itens:
        try:
            figuras.append(abre_figura(item))
        except Problema as p:
            problemas.append(str(p))
    if problemas:
        raise Problema("algumas figuras não abriram:\n" + "\n".join(problemas))

    # Monta ao lado e só no fim põe no lugar: nada de pacote pela metade.
    pai = os.path.dirname(os.path.abspath(destino))
    obra = None
    try:
        os.makedirs(pai, exist_ok=True)
        obra = tempfile.mkdtemp(prefix=".monta-pacote-", dir=pai)
        caminhos = []
        os.makedirs(os.path.join(obra, "Imagens", "Figuras"))
        for i, (item, im) in enumerate(zip(itens, figuras), start=1):
            relativo = "Imagens/Figuras/%02d-%s.jpg" % (i, item.palavra.lower())
            im.save(os.path.join(obra, relativo), "JPEG", quality=QUALIDADE, subsampling=0)
            caminhos.append(relativo)
        for origem, relativo in copias:
            os.makedirs(os.path.dirname(os.path.join(obra, relativo)), exist_ok=True)
            shutil.copyfile(origem, os.path.join(obra, relativo))
        grava_texto(obra, "palavras.txt", "".join(i.palavra + "\n" for i in itens))
        grava_texto(obra, "path_img.txt", "".join(c + "\n" for c in caminhos))
        grava_texto(obra, "path_alfabeto.txt",
                    "".join(r + "\n" for _, r in copias if r.startswith("Imagens/Letras/")))
        grava_texto(obra, "CREDITOS.txt", creditos(itens, caminhos), "utf-8")
        os.chmod(obra, 0o755)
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
    """Faz quelvar-pacote-NOME_all.deb ao lado da pasta; devolve o caminho dele."""
    for catalogo in ("palavras.txt", "path_img.txt", "path_alfabeto.txt"):
        if not os.path.isfile(os.path.join(pacote, catalogo)):
            raise Problema("'%s' não é um pacote do Quelvar: falta %s" % (pacote, catalogo))
    dpkg_deb = shutil.which("dpkg-deb")
    if not dpkg_deb:
        raise Problema("para fazer o pacote Debian é preciso o dpkg-deb, que vem em todo "
                       "Debian e Ubuntu; este computador não tem")
    nome = nome_debian(pacote)
    exibido = re.sub(r"[\x00-\x1f\x7f;]", "", os.path.basename(os.path.abspath(pacote)))
    pacote_deb = "quelvar-pacote-" + nome
    instalado = "%s/%s" % (PASTA_PACOTES, nome)
    saida = os.path.join(os.path.dirname(os.path.abspath(pacote)), pacote_deb + "_all.deb")
    # A versão é o instante da montagem: um pacote refeito atualiza o antigo.
    instante = time.gmtime(int(os.environ.get("SOURCE_DATE_EPOCH", time.time())))
    versao = time.strftime("%Y.%m.%d.%H%M%S", instante)
    quem = mantenedor()

    raiz = tempfile.mkdtemp(prefix=".monta-deb-")
    try:
        dados = os.path.join(raiz, instalado.lstrip("/"))
        shutil.copytree(pacote, dados, symlinks=False)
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
            " As 28 figuras e palavras do pacote \"%s\" para o Quelvar, o jogo\n"
            " de formar palavras. O pacote aparece no menu como \"Quelvar: %s\".\n"
            % (pacote_deb, versao, quem, (bytes_total + 1023) // 1024, nome, exibido, exibido)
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
    confere_destino(destino)
    if base is None:
        base = base_padrao()
        if base is None:
            raise Problema("não achei o conteúdo do jogo; indique a pasta com --base")
    if os.path.isdir(entrada):
        monta(le_pasta_de_figuras(entrada), destino, base, "a pasta de figuras")
    else:
        monta(le_lista(entrada), destino, base)
    print("Pacote montado em %s com %d figuras." % (destino, NUM_FIGURAS))
    print("Para jogar: quelvar --pacote %s" % shlex.quote(destino))
    if deb:
        try:
            saida = monta_deb(destino)
        except Problema as p:
            raise Problema("%s\nA pasta do pacote ficou pronta em %s; só o .deb falhou."
                           % (p, destino), nada_gravado=False)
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
        primeira, *outras = str(p).split("\n")
        print("%s: %s" % (prog, primeira), file=sys.stderr)
        for linha in outras:
            print("  " + linha, file=sys.stderr)
        if p.nada_gravado:
            print("Nada foi gravado.", file=sys.stderr)
        return 1
    except KeyboardInterrupt:
        print("\n%s: interrompido; nada foi gravado." % prog, file=sys.stderr)
        return 130
    except Exception as erro:
        # Rede de segurança: o professor não deve ver um traceback do Python.
        print("%s: erro inesperado (%s: %s); nada foi gravado. Avise a equipe do Quelvar."
              % (prog, type(erro).__name__, erro), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    # As bibliotecas avisam em inglês; o que importa ao professor vai nas mensagens.
    warnings.simplefilter("ignore")
    try:
        from PIL import Image, ImageOps
    except ImportError:
        print("%s: falta o pacote python3-pil (instale com: sudo apt install python3-pil)"
              % os.path.basename(sys.argv[0]), file=sys.stderr)
        sys.exit(1)
    # A guarda contra figuras enormes é a nossa (confere_declarado e confere_decodificado), que vale
    # também para fotos de 200 megapixels de verdade.
    Image.MAX_IMAGE_PIXELS = None
    sys.exit(main(sys.argv))
