#!/usr/bin/python3
# A página do jogo (build-web/) de ponta a ponta num Chromium sem tela: o kit
# de cores servido como pacote do professor, cliques e toques de verdade,
# pixels lidos da aba, as mensagens do console e o som que a página mistura.
# Uso: web_teste.py PASTA_DA_PAGINA [opções do unittest]
# Precisa de: chromium, python3-websocket, python3-pil, g++.
import io
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from navegador import *  # noqa: E402,F403

FONTE = os.path.dirname(os.path.abspath(__file__))
CORES = os.path.join(FONTE, "fixtures", "cores")
NAO_PODE = "O jogo não pôde continuar."
SEM_SAMPLE = "Falha ao carregar sample."
FIGURA_F05 = PASTA_FIGURAS + "f05.jpg"

# Um servidor e um navegador para todos os casos; cada caso tem o seu pacote.
PAGINA = None
TEMP = SITE = SERVIDOR = NAVEGADOR = KIT = HOSTIS = None


def setUpModule():
    global TEMP, SITE, SERVIDOR, NAVEGADOR, KIT, HOSTIS
    TEMP = tempfile.mkdtemp(prefix="quelvar_web_")
    KIT = Kit(CORES)
    HOSTIS = os.path.join(TEMP, "hostis")
    os.mkdir(HOSTIS)
    gerador = os.path.join(TEMP, "conteudo_hostil")
    subprocess.run(["g++", "-std=c++17", "-I", FONTE, os.path.join(FONTE, "conteudo_hostil.cpp"), "-o", gerador],
                   check=True)
    subprocess.run([gerador, CORES, HOSTIS], check=True)
    SITE = monta_site(os.path.join(TEMP, "site"), PAGINA, {})
    SERVIDOR = Servidor(SITE, os.path.join(TEMP, "servidor.log"))
    NAVEGADOR = Navegador(TEMP)
    NAVEGADOR.antes_de_cada_pagina(SONDA_DE_SOM)


def tearDownModule():
    for coisa in (NAVEGADOR, SERVIDOR):
        if coisa is not None:
            coisa.para()
    if TEMP and not os.environ.get("QUELVAR_GUARDA_TEMP"):
        shutil.rmtree(TEMP, ignore_errors=True)


class NaPagina(unittest.TestCase):
    """Um caso: uma cópia do kit servida como pacote de nome próprio."""

    def setUp(self):
        self.nome = self.id().rsplit(".", 1)[-1]
        self.pacote = pasta_do_pacote(SITE, self.nome)
        shutil.copytree(CORES, self.pacote)
        self.pagina = Pagina(NAVEGADOR)
        self.jogo = Jogo(self.pagina, KIT)
        NAVEGADOR.console.clear()

    def tearDown(self):
        NAVEGADOR.chama("Emulation.clearDeviceMetricsOverride")
        NAVEGADOR.toques(False)
        NAVEGADOR.navega("about:blank")

    # --- O pacote do caso ---

    def caminho(self, relativo):
        return os.path.join(self.pacote, relativo)

    def remove(self, relativo):
        os.remove(self.caminho(relativo))

    def escreve(self, relativo, conteudo):
        with open(self.caminho(relativo), "wb") as f:
            f.write(conteudo if isinstance(conteudo, bytes) else conteudo.encode("latin-1"))

    def original(self, relativo):
        with open(os.path.join(CORES, relativo), "rb") as f:
            return f.read()

    def hostil(self, nome):
        with open(os.path.join(HOSTIS, nome), "rb") as f:
            return f.read()

    def todas_as_figuras(self, conteudo):
        """Todas as entradas apontam a f05: o índice sorteado não importa."""
        self.escreve(CATALOGO_FIGURAS, (FIGURA_F05 + "\n") * 28)
        self.escreve(FIGURA_F05, conteudo)

    def abre(self, *parametros):
        lista_do_pacote(self.pacote)
        self.pagina.abre(endereco(SERVIDOR, self.nome, *parametros))

    # --- O que se confere ---

    def erros(self):
        """O console.error da página, sem as quebras de linha (a saída de
        erro do jogo chega ao console uma linha por mensagem)."""
        return "".join(NAVEGADOR.mensagens("error"))

    def confere_erros(self, esperado):
        self.assertEqual(self.erros(), esperado.replace("\n", ""))

    def confere_falha(self, detalhe, erro):
        """A falha que encerrou o jogo: no console e escrita na página."""
        espera(lambda: NAO_PODE in self.jogo.falha_na_pagina(), PRAZO_DESENHO,
               "a falha na página; console: %s" % NAVEGADOR.mensagens())
        texto = self.jogo.falha_na_pagina()
        self.assertIn(detalhe, texto)
        self.confere_erros(erro)

    def joga_sem_letras(self):
        """Peças sem figura de letra mostram o fundo; tomar uma ainda a apaga."""
        self.espera_jogo_sem_letras()
        for i in range(10):
            self.assertTrue(self.jogo.mostra(centro_da_peca(i), FUNDO_JOGO), "a peça %d mostra algo" % i)
        self.jogo.clica(centro_da_peca(4))
        espera(lambda: self.jogo.mostra(centro_da_peca(4), FUNDO_LETRA, self.jogo.olha()), PRAZO_DESENHO,
               "a peça 4 apagada")

    def espera_jogo_sem_letras(self):
        self.jogo.espera_inicio()
        self.jogo.clica(PONTO_INICIAR)
        self.jogo._espera_provas(PROVAS_JOGO, "a tela de jogo")


class Partidas(NaPagina):
    def test_tela_inicial(self):
        self.abre()
        self.jogo.espera_inicio()
        # nada antes: a página não mostra nada fora do lugar
        self.confere_erros("")

    def test_conteudo_do_jogo_sem_pacote(self):
        # sem ?pacote, as figuras de jogo/ que vêm com a página
        self.pagina.abre(endereco(SERVIDOR))
        fundo = Image.open(os.path.join(PAGINA, "jogo", FUNDO_INICIO)).convert("RGB")
        for ponto in ((5, 5), (795, 595)):
            esperada = fundo.getpixel(ponto)
            espera(lambda: (lambda c: c is not None and distancia(c, esperada) <= TOLERANCIA_COR)(
                self.jogo.olha().pixel(*ponto)), PRAZO_FIM, "o fundo de jogo/ em %s" % (ponto,))
        self.confere_erros("")

    def test_tela_cheia_no_primeiro_clique(self):
        # o navegador só dá a tela cheia depois de um gesto
        self.abre("tela-cheia")
        self.jogo.espera_inicio()
        self.assertFalse(NAVEGADOR.avalia("!!document.fullscreenElement"))
        self.jogo.clica((700, 560))
        espera(lambda: NAVEGADOR.avalia("!!document.fullscreenElement"), PRAZO_DESENHO, "a tela cheia")
        # ampliado sem distorcer, e os cliques ainda caem no lugar
        self.jogo.espera_inicio()
        e, t, l, a = self.pagina.canvas()
        self.assertAlmostEqual(l / a, 800 / 600, delta=0.02)
        self.jogo.ganha(self.jogo.comeca())

    def test_sair_termina_e_a_pagina_oferece_jogar_de_novo(self):
        # uma página não fecha a aba: o fim fica escrito, com o botão
        self.abre()
        self.jogo.espera_inicio()
        self.jogo.clica(PONTO_SAIR)
        espera(lambda: "O jogo terminou." in self.jogo.falha_na_pagina(), PRAZO_DESENHO, "o fim na página")
        e, t, l, a = NAVEGADOR.avalia(
            "(() => { const r = document.querySelector('#fim button').getBoundingClientRect();"
            " return [r.left, r.top, r.width, r.height]; })()")
        # o botão recarrega a página: a tela só se lê com a nova carregada
        desde = len(NAVEGADOR.eventos)
        NAVEGADOR.clica(e + l / 2, t + a / 2)
        NAVEGADOR.espera_evento("Page.loadEventFired", PRAZO_DESENHO, desde)
        self.jogo.espera_inicio()
        self.assertNotIn("O jogo terminou.", self.jogo.falha_na_pagina())
        self.confere_erros("")

    def test_sem_sair_o_botao_nao_aparece_nem_vale(self):
        self.abre("sem-sair")
        self.jogo.espera_inicio(com_sair=False)
        self.jogo.clica(PONTO_SAIR)
        time.sleep(0.5)
        self.jogo.olha()
        self.assertTrue(all(self.jogo.mostra(p, c) for p, c in PROVAS_INICIO[:3]), "a tela inicial mudou")
        self.jogo.clica(PONTO_INICIAR)
        self.jogo.espera_jogo()

    def test_ganha_com_o_mouse(self):
        self.abre()
        partida = self.jogo.comeca()
        self.jogo.ganha(partida)
        self.jogo.espera_inicio()
        self.confere_erros("")

    def test_ganha_com_toques_num_tablet_em_pe(self):
        # A página inteira num tablet em pé: o jogo ocupa a largura, com
        # faixas em cima e embaixo, e os toques caem no lugar.
        NAVEGADOR.chama("Emulation.setDeviceMetricsOverride", width=600, height=900, deviceScaleFactor=1,
                        mobile=False)
        NAVEGADOR.toques(True)
        self.jogo.toque = True
        self.abre()
        self.jogo.espera_inicio()
        e, t, l, a = self.pagina.canvas()
        self.assertAlmostEqual(l / a, 800 / 600, delta=0.02)
        self.assertGreaterEqual(l, 590)
        partida = self.jogo.comeca()
        pecas = partida.pecas_da_palavra()
        tamanho = len(partida.palavra)
        for k, i in enumerate(pecas):
            # um toque é um clique só: o espaço seguinte fica como estava
            seguinte = centro_do_espaco(tamanho, k + 1) if k + 1 < tamanho else None
            antes = self.jogo.olha().pixel(*seguinte) if seguinte else None
            self.jogo.toma_peca(partida, i, k)
            if seguinte:
                time.sleep(0.2)
                self.assertLessEqual(distancia(self.jogo.olha().pixel(*seguinte), antes), TOLERANCIA_COR,
                                     "um toque pôs mais de uma letra")
        self.jogo.clica(PONTO_VERIFICAR)
        self.jogo.espera_final(FIGURA_FELIZ)
        self.jogo.espera_inicio()
        self.confere_erros("")

    def test_tres_partidas_seguidas(self):
        self.abre()
        # 1: a palavra certa, com um segundo clique numa peça já usada e um a
        # mais com a palavra completa; nenhum dos dois conta.
        partida = self.jogo.comeca()
        pecas = partida.pecas_da_palavra()
        for k, i in enumerate(pecas):
            self.jogo.toma_peca(partida, i, k)
            if k == 0:
                self.jogo.clica(centro_da_peca(i))
        sobra = next((i for i in range(10) if i not in pecas), pecas[-1])
        antes = self.jogo.olha().pixel(*centro_da_peca(sobra))
        self.jogo.clica(centro_da_peca(sobra))
        time.sleep(0.5)
        self.assertLessEqual(distancia(self.jogo.olha().pixel(*centro_da_peca(sobra)), antes), TOLERANCIA_COR,
                             "peça %d mudou com a palavra já completa" % sobra)
        clique = time.monotonic()
        self.jogo.clica(PONTO_VERIFICAR)
        self.jogo.espera_final(FIGURA_FELIZ)
        # A tela final fica cinco segundos: ainda está lá aos quatro, e só
        # depois dos cinco a tela inicial volta (só o limite de baixo conta).
        time.sleep(max(0.0, clique + 4.0 - time.monotonic()))
        self.assertTrue(self.jogo.mostra(PONTO_FINAL, FIGURA_FELIZ, self.jogo.olha()), "a tela final saiu antes de 4 s")
        self.jogo.espera_inicio()
        self.assertGreaterEqual(time.monotonic() - clique, 5.0)

        # 2: verificar logo de cara perde; durante a contagem nada vale.
        self.jogo.clica(PONTO_INICIAR)
        self.jogo.espera_jogo()
        self.jogo.clica(PONTO_VERIFICAR)
        self.jogo.espera_final(FIGURA_TRISTE)
        self.jogo.clica(PONTO_INICIAR)
        self.jogo.espera_inicio()

        # 3: só o começo da palavra, na ordem certa, também perde.
        self.jogo.clica(PONTO_INICIAR)
        partida = self.jogo.espera_jogo()
        pecas = partida.pecas_da_palavra()
        self.jogo.toma_peca(partida, pecas[0], 0)
        self.jogo.toma_peca(partida, pecas[1], 1)
        self.jogo.clica(PONTO_VERIFICAR)
        self.jogo.espera_final(FIGURA_TRISTE)
        self.jogo.espera_inicio()
        self.confere_erros("")

    def test_som_do_clique_e_da_peca(self):
        self.abre()
        self.jogo.espera_inicio()
        self.assertEqual(estado_do_som(NAVEGADOR)["inicios"], 0, "som antes de clique")
        self.jogo.clica(PONTO_INICIAR)
        partida = self.jogo.espera_jogo()
        # O clique começou e a mistura da página passou por ele, sem
        # dispositivo de som nenhum.
        espera(lambda: estado_do_som(NAVEGADOR)["pico"] > 0.01, 5, "o som do Iniciar misturado")
        som = estado_do_som(NAVEGADOR)
        self.assertGreaterEqual(som["inicios"], 1)
        self.assertIn("running", som["estados"])
        NAVEGADOR.avalia("__sons.pico = 0")
        self.jogo.toma_peca(partida, partida.pecas_da_palavra()[0], 0)
        espera(lambda: estado_do_som(NAVEGADOR)["pico"] > 0.01, 5, "o som da peça misturado")
        self.assertGreaterEqual(estado_do_som(NAVEGADOR)["inicios"], som["inicios"] + 1)
        self.confere_erros("")


class Falhas(NaPagina):
    """Arquivos do pacote que faltam: a mensagem no console e, quando a falha
    encerra o jogo, escrita na página, como na janela de aviso do Linux."""

    def falha_no_inicio(self, remover, erro):
        for relativo in remover:
            self.remove(relativo)
        self.abre()
        self.confere_falha(erro.rstrip("\n"), erro)

    def test_sem_fundo(self):
        self.falha_no_inicio([FUNDO_INICIO], "Falha ao carregar imagem 1.\n")

    def test_sem_titulo(self):
        # sem o título, os botões nem são tentados
        self.falha_no_inicio([TITULO_INICIO, BOTAO_INICIAR], "Falha ao carregar imagem 2.\n")

    def test_sem_iniciar(self):
        self.falha_no_inicio([BOTAO_INICIAR], "Falha ao carregar imagem 3.\n")

    def test_sem_sair(self):
        self.falha_no_inicio([BOTAO_SAIR], "Falha ao carregar imagem 4.\n")

    def test_sair_que_nao_e_jpeg(self):
        self.escreve(BOTAO_SAIR, "isto não é JPEG")
        self.abre()
        self.confere_falha("Falha ao carregar imagem 4.", "Falha ao carregar imagem 4.\n")

    def test_pacote_que_nao_existe(self):
        self.pagina.abre(endereco(SERVIDOR, "nao_ha"))
        texto = "O pacote \u201cnao_ha\u201d n\u00e3o foi encontrado neste site."
        self.confere_falha(texto, texto)

    def test_sem_fundo_do_jogo(self):
        self.remove(FUNDO_JOGO)
        self.abre()
        self.jogo.espera_inicio()
        self.jogo.clica(PONTO_INICIAR)
        self.confere_falha("Falha ao carregar imagem fundo.", "Falha ao carregar imagem fundo.\n")

    def sem_a_figura_da_palavra(self, caminho, na_pagina):
        self.escreve(CATALOGO_FIGURAS, (caminho + b"\n") * 28)
        self.abre()
        self.jogo.espera_inicio()
        self.jogo.clica(PONTO_INICIAR)
        self.confere_falha(na_pagina, na_pagina)

    def test_sem_a_figura_da_palavra(self):
        # o caminho no console e na página
        self.sem_a_figura_da_palavra(b"Imagens/Figuras/nao_ha.jpg", "Imagens/Figuras/nao_ha.jpg")

    def test_sem_a_figura_da_palavra_utf8(self):
        self.sem_a_figura_da_palavra("Imagens/maçã.jpg".encode(), "Imagens/maçã.jpg")

    def test_sem_a_figura_da_palavra_latin1(self):
        # o caminho salvo em ANSI aparece legível, como na janela do Linux
        self.sem_a_figura_da_palavra("Imagens/maçã.jpg".encode("latin-1"), "Imagens/maçã.jpg")

    def test_sem_catalogo_de_figuras(self):
        # sem caminho nenhum, a página ainda diz o que faltou
        self.remove(CATALOGO_FIGURAS)
        self.abre()
        self.jogo.espera_inicio()
        self.jogo.clica(PONTO_INICIAR)
        self.confere_falha("Falha ao carregar a figura da palavra.", "")

    def test_sem_catalogo_de_letras(self):
        # as peças ficam sem desenho e o jogo segue, sem mensagem
        self.remove(CATALOGO_ALFABETO)
        self.abre()
        self.joga_sem_letras()
        self.confere_erros("")

    def test_sem_catalogo_de_palavras(self):
        # dez peças de enchimento: verificar perde, e o jogo segue
        self.remove(CATALOGO_PALAVRAS)
        self.abre()
        self.jogo.comeca()
        self.jogo.clica(PONTO_VERIFICAR)
        self.jogo.espera_final(FIGURA_TRISTE)
        self.jogo.espera_inicio()
        self.confere_erros("")

    def test_sem_sons(self):
        # Iniciar pede o clique, a peça o seu som: uma mensagem por som
        self.remove(SOM_CLIQUE)
        self.remove(SOM_LETRA)
        self.abre()
        partida = self.jogo.comeca()
        self.jogo.toma_peca(partida, partida.pecas_da_palavra()[0], 0)
        espera(lambda: self.erros().count(SEM_SAMPLE) >= 2, PRAZO_DESENHO, "as mensagens dos sons")
        self.confere_erros(SEM_SAMPLE * 2)

    def test_sem_figuras_finais_nem_verificar(self):
        # a caixa do botão vale, nenhuma tela final aparece e a tela inicial
        # volta depois da contagem
        for relativo in (BOTAO_VERIFICAR, FIGURA_FELIZ, FIGURA_TRISTE):
            self.remove(relativo)
        self.abre()
        self.jogo.espera_inicio()
        self.jogo.clica(PONTO_INICIAR)
        self.jogo.espera_jogo(com_verificar=False)
        self.assertTrue(self.jogo.mostra(PONTO_VERIFICAR, FUNDO_JOGO), "botão sem figura desenhado")
        clique = time.monotonic()
        self.jogo.clica(PONTO_VERIFICAR)
        self.jogo.espera_inicio()
        self.assertGreaterEqual(time.monotonic() - clique, 5.0)
        self.confere_erros("Falha ao carregar imagem final de triste")


class ConteudoRuim(NaPagina):
    """Bombas e arquivos estragados (os mesmos dos testes do Linux), servidos
    no pacote: nada derruba nem trava a página, e o desfecho é o do Linux."""

    def estraga_fundo(self, conteudo):
        self.escreve(FUNDO_INICIO, conteudo)
        self.abre()
        self.confere_falha("Falha ao carregar imagem 1.", "Falha ao carregar imagem 1.\n")

    def test_fundo_vazio(self):
        self.estraga_fundo(b"")

    def test_fundo_pela_metade(self):
        original = self.original(FUNDO_INICIO)
        self.estraga_fundo(original[:len(original) // 2])

    def test_fundo_de_bytes_ao_acaso(self):
        self.estraga_fundo(random.Random(2015).randbytes(len(self.original(FUNDO_INICIO))))

    def test_fundo_enorme(self):
        # um byte além do limite de 64 MiB das figuras (esparso no disco)
        with open(self.caminho(FUNDO_INICIO), "r+b") as f:
            f.truncate(64 * 2 ** 20 + 1)
        self.abre()
        self.confere_falha("Falha ao carregar imagem 1.", "Falha ao carregar imagem 1.\n")

    def test_bomba_na_tela_inicial_nao_chega_ao_navegador(self):
        # As figuras da tela inicial são decodificadas adiantadas, antes de a
        # tela pedi-las: só as que passaram pelo exame do cabeçalho em C++
        # (antes, a página entregava ao navegador os bytes que chegavam).
        bomba = self.hostil("jpeg_de_23000_pixels.jpg")
        self.escreve(FUNDO_INICIO, bomba)
        sonda = NAVEGADOR.chama("Page.addScriptToEvaluateOnNewDocument", source=(
            "window.__decodificadas = []; const decodifica = window.createImageBitmap;"
            " window.createImageBitmap = function (f, ...o) {"
            "   __decodificadas.push(f instanceof Blob ? f.size : -1); return decodifica.call(this, f, ...o); };"))
        try:
            self.abre()
            self.confere_falha("Falha ao carregar imagem 1.", "Falha ao carregar imagem 1.\n")
            decodificadas = NAVEGADOR.avalia("__decodificadas")
        finally:
            NAVEGADOR.chama("Page.removeScriptToEvaluateOnNewDocument", identifier=sonda["identifier"])
        # as outras três da tela inicial foram, a bomba não
        tamanhos = sorted(len(self.original(c)) for c in (TITULO_INICIO, BOTAO_INICIAR, BOTAO_SAIR))
        self.assertEqual(sorted(decodificadas), tamanhos)
        self.assertNotIn(len(bomba), decodificadas)

    def figura_que_nao_carrega(self, nome):
        self.todas_as_figuras(self.hostil(nome))
        self.abre()
        self.jogo.espera_inicio()
        self.jogo.clica(PONTO_INICIAR)
        self.confere_falha(FIGURA_F05, FIGURA_F05)

    def test_jpeg_de_23000_pixels(self):
        self.figura_que_nao_carrega("jpeg_de_23000_pixels.jpg")

    def test_jpeg_progressivo_de_65500_pixels(self):
        self.figura_que_nao_carrega("jpeg_progressivo_de_65500_pixels.jpg")

    def test_jpeg_de_9000_por_8(self):
        self.figura_que_nao_carrega("jpeg_de_9000_por_8.jpg")

    def test_foto_deitada_nao_gira(self):
        # 290 x 250 com a orientação EXIF 6: em pé ela cobriria (530, 100)
        # de fundo; deitada como os bytes dizem, cobre
        self.todas_as_figuras(self.hostil("jpeg_orientacao_6.jpg"))
        self.abre()
        self.jogo.comeca()
        self.assertTrue(self.jogo.mostra((530, 100), FIGURA_F05), "a figura foi girada")
        self.assertTrue(self.jogo.mostra((400, 296), FIGURA_F05), "a figura foi girada")
        self.confere_erros("")

    def test_tga_e_pcx_aparecem(self):
        # O navegador não lê TGA nem PCX: o leitor em C++ da página lê, com
        # as cores do arquivo (o nome continua .jpg; o formato vem dos bytes)
        def convertida(relativo, formato, **opcoes):
            saida = io.BytesIO()
            Image.open(self.caminho(relativo)).convert("RGB").save(saida, formato, **opcoes)
            return saida.getvalue()
        self.escreve(FUNDO_INICIO, convertida(FUNDO_INICIO, "TGA", compression="tga_rle"))
        self.todas_as_figuras(convertida(FIGURA_F05, "PCX"))
        self.abre()
        self.jogo.comeca()
        self.assertTrue(self.jogo.mostra((400, 150), FIGURA_F05), "a figura em PCX")
        self.confere_erros("")

    def sons(self, conteudo, audivel, erro, tamanho=None):
        for som in (SOM_CLIQUE, SOM_LETRA):
            self.escreve(som, conteudo)
            if tamanho:
                with open(self.caminho(som), "r+b") as f:
                    f.truncate(tamanho)
        self.abre()
        partida = self.jogo.comeca()
        NAVEGADOR.avalia("__sons.pico = 0")
        self.jogo.toma_peca(partida, partida.pecas_da_palavra()[0], 0)
        time.sleep(0.5)
        self.assertEqual(estado_do_som(NAVEGADOR)["pico"] > 0.01, audivel, "som da peça")
        self.confere_erros(erro)

    def test_wav_riff_negativo(self):
        # carrega os 16 bytes de silêncio que tem
        self.sons(self.hostil("wav_riff_negativo.wav"), False, "")

    def test_wav_de_pipe(self):
        # declara 2 GiB e toca o que tem
        self.sons(self.hostil("wav_de_pipe.wav"), True, "")

    def test_wav_de_uma_hora(self):
        # 600 MiB: nenhum dos dois sons carrega (Iniciar e a peça)
        self.sons(self.hostil("wav_de_uma_hora.wav"), False, SEM_SAMPLE * 2, 44 + 3600 * 88200)

    def test_catalogo_de_figuras_de_lixo(self):
        # a consulta de algum índice: um token de bytes ao acaso
        self.escreve(CATALOGO_FIGURAS, random.Random(3).randbytes(4096))
        self.abre()
        self.jogo.espera_inicio()
        self.jogo.clica(PONTO_INICIAR)
        espera(lambda: NAO_PODE in self.jogo.falha_na_pagina(), PRAZO_DESENHO, "a falha na página")


class SemRede(unittest.TestCase):
    """A página aberta uma vez segue jogando com o servidor parado (o
    service worker guarda a página e o pacote): a rede da escola caiu."""

    def test_joga_depois_de_a_rede_cair(self):
        pasta = os.path.join(TEMP, "sem_rede")
        site = monta_site(os.path.join(pasta, "site"), PAGINA, {"cores": CORES})
        servidor = Servidor(site, os.path.join(pasta, "servidor.log"))
        navegador = Navegador(pasta)
        try:
            pagina = Pagina(navegador)
            jogo = Jogo(pagina, KIT)
            url = endereco(servidor, "cores")
            pagina.abre(url)
            jogo.espera_inicio()
            espera(lambda: pacote_guardado(navegador, "cores"), PRAZO_FIM,
                   "o pacote guardado pelo service worker", intervalo=0.2)
            servidor.para()
            servidor = None
            with self.assertRaises(Exception, msg="o servidor ainda responde"):
                urllib.request.urlopen(url, timeout=2)
            pagina.abre(url)
            partida = jogo.comeca()
            jogo.ganha(partida)
            jogo.espera_inicio()
            self.assertEqual(navegador.mensagens("error"), [])
        finally:
            navegador.para()
            if servidor is not None:
                servidor.para()


class SemCodigo(unittest.TestCase):
    """O quelvar.js que não chega (a rede caiu no meio da primeira visita):
    a página diz por quê em vez de ficar preta. Um site e um perfil só dele,
    sem o service worker dos outros casos guardando o arquivo."""

    def test_sem_o_quelvar_js(self):
        pasta = os.path.join(TEMP, "sem_codigo")
        site = monta_site(os.path.join(pasta, "site"), PAGINA, {"cores": CORES})
        os.remove(os.path.join(site, "quelvar.js"))
        servidor = Servidor(site, os.path.join(pasta, "servidor.log"))
        navegador = Navegador(pasta)
        try:
            jogo = Jogo(Pagina(navegador), KIT)
            jogo.pagina.abre(endereco(servidor, "cores"))
            espera(lambda: NAO_PODE in jogo.falha_na_pagina(), PRAZO_DESENHO,
                   "a falha na página; console: %s" % navegador.mensagens())
            self.assertIn("Sem conex\u00e3o com o site do jogo.", jogo.falha_na_pagina())
        finally:
            navegador.para()
            servidor.para()


if __name__ == "__main__":
    if len(sys.argv) < 2 or not os.path.isfile(os.path.join(sys.argv[1], "index.html")):
        sys.stderr.write("uso: %s PASTA_DA_PAGINA [opções do unittest]\n" % sys.argv[0])
        sys.exit(2)
    PAGINA = os.path.abspath(sys.argv.pop(1))
    para_tudo_com_sinal()
    unittest.main(verbosity=2)
