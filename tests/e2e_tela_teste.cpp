// A tela da sala de aula: linha de comando, tela cheia em telas de vários
// tamanhos, o modo sem Sair, janelas que se redesenham sozinhas depois de
// cobertas ou minimizadas e o clique que não atrasa com um mouse rápido.
#include "e2e_comum.h"

#include "Locales.h"

#include "Relogio.h"
#include "XvfbProprio.h"

#include <algorithm>
#include <cmath>

namespace {

using Tela = JogoE2E;

// --- Linha de comando ---

struct Linha {
    std::string nome;
    std::vector<std::string> argumentos;
    int status;
    std::string saida_comeca; // começo exato do stdout
    std::string erro;         // stderr exato
    std::string locale = "C"; // de quem roda
};

void PrintTo(const Linha& l, std::ostream* saida)
{
    *saida << l.nome;
}

const std::string USO = "Uso: quelvar [--tela-cheia] [--sem-sair] [--help] [--version]\n";

class LinhaDeComando : public JogoE2E, public ::testing::WithParamInterface<Linha> {};

// Sem janela nenhuma: o programa responde e sai.
TEST_P(LinhaDeComando, RespondeESaiSemAbrirJanela)
{
    const Linha& l = GetParam();
    jogo->DefineArgumentos(l.argumentos);
    for (const auto& [nome, valor] : AmbienteDoLocale(l.locale))
        jogo->DefineAmbiente(nome, valor);
    Inicia();
    ResultadoJogo r = jogo->Espera(PRAZO_FIM);
    ASSERT_TRUE(r.terminou);
    EXPECT_FALSE(r.por_sinal);
    EXPECT_EQ(r.status, l.status);
    EXPECT_EQ(r.saida.substr(0, l.saida_comeca.size()), l.saida_comeca);
    if (l.saida_comeca.empty()) {
        EXPECT_EQ(r.saida, "");
    }
    EXPECT_EQ(r.erro, l.erro);
    EXPECT_TRUE(x->ProcuraJanelas(TITULO, jogo->Pid()).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Opcoes, LinhaDeComando,
    ::testing::Values(
        Linha{"help", {"--help"}, 0, "Uso: quelvar [OP\xc7\xc3O]...\n", ""},
        // num terminal UTF-8, a ajuda e o erro saem em UTF-8
        Linha{"help_utf8", {"--help"}, 0, "Uso: quelvar [OP\xc3\x87\xc3\x83O]...\n", "", "C.UTF-8"},
        Linha{"desconhecida_utf8", {"-x"}, 2, "", "quelvar: op\xc3\xa7\xc3\xa3o inv\xc3\xa1lida: -x\n" + USO, "C.UTF-8"},
        // a ajuda vale mesmo depois de outra opção, e antes de qualquer janela
        Linha{"help_depois_de_opcao", {"--tela-cheia", "--help"}, 0, "Uso: quelvar [OP\xc7\xc3O]...\n", ""},
        Linha{"version", {"--version"}, 0, "quelvar 1.0.0\nCopyright (C) 2026 Equipe do Quelvar\n", ""},
        Linha{"desconhecida", {"--tela-inteira"}, 2, "", "quelvar: op\xe7\xe3o inv\xe1lida: --tela-inteira\n" + USO},
        Linha{"curta", {"-x"}, 2, "", "quelvar: op\xe7\xe3o inv\xe1lida: -x\n" + USO},
        Linha{"com_argumento", {"--sem-sair=1"}, 2, "", "quelvar: op\xe7\xe3o inv\xe1lida: --sem-sair=1\n" + USO},
        Linha{"argumento_solto", {"jogo"}, 2, "", "quelvar: argumento inesperado: jogo\n" + USO}),
    [](const auto& info) { return info.param.nome; });

TEST_F(Tela, AjudaExplicaAsOpcoes)
{
    jogo->DefineArgumentos({"--help"});
    Inicia();
    ResultadoJogo r = jogo->Espera(PRAZO_FIM);
    for (const char* opcao : {"--tela-cheia", "--sem-sair", "--help", "--version"})
        EXPECT_NE(r.saida.find(std::string("  ") + opcao + " "), std::string::npos) << opcao;
}

// --- Tela cheia ---

// A tela cheia comparada, pixel a pixel, com a janela comum ampliada: onde
// os quatro pixels vizinhos da janela comum têm a mesma cor, a tela cheia
// tem essa cor (nas bordas entre figuras, qualquer uma serve).
struct Comparacao {
    long diferentes = 0; // longe da cor que a ampliação dá
    long faixa_suja = 0; // pixel das faixas que não é preto
};

Comparacao ComparaAmpliada(const ImagemJanela& comum, const ImagemJanela& cheia)
{
    const double s = std::min(cheia.largura / 800.0, cheia.altura / 600.0);
    const int lw = static_cast<int>(std::lround(800 * s)), lh = static_cast<int>(std::lround(600 * s));
    const int ox = (cheia.largura - lw) / 2, oy = (cheia.altura - lh) / 2;
    Comparacao c;
    for (int y = 0; y < cheia.altura; ++y) {
        for (int x = 0; x < cheia.largura; ++x) {
            const Cor p = cheia.Pixel(x, y);
            if (x < ox || x >= ox + lw || y < oy || y >= oy + lh) {
                c.faixa_suja += p != 0;
                continue;
            }
            auto limita = [](int v, int maximo) { return std::clamp(v, 0, maximo); };
            const double u = (x - ox + 0.5) / s - 0.5, v = (y - oy + 0.5) / s - 0.5;
            const int u0 = limita(static_cast<int>(std::floor(u)), 799), v0 = limita(static_cast<int>(std::floor(v)), 599);
            const int u1 = limita(u0 + 1, 799), v1 = limita(v0 + 1, 599);
            const Cor vizinhos[4] = {comum.Pixel(u0, v0), comum.Pixel(u1, v0), comum.Pixel(u0, v1), comum.Pixel(u1, v1)};
            const bool lisa = std::all_of(std::begin(vizinhos), std::end(vizinhos),
                                          [&](Cor o) { return CoresProximas(o, vizinhos[0], 4); });
            if (lisa)
                c.diferentes += !CoresProximas(p, vizinhos[0]);
        }
    }
    return c;
}

struct TamanhoDeTela {
    int largura, altura;
    std::vector<std::string> argumentos; // sem --tela-cheia: a tela não cabe a janela
};

void PrintTo(const TamanhoDeTela& t, std::ostream* saida)
{
    *saida << t.largura << "x" << t.altura;
}

// Um teste num servidor X próprio, de outro tamanho ou com gerenciador de
// janelas: o jogo e o cliente X de teste passam para ele.
class NoutroServidor : public JogoE2E {
protected:
    void MudaPara(int largura, int altura, bool com_gerenciador = false)
    {
        servidor = std::make_unique<XvfbProprio>(largura, altura);
        if (com_gerenciador && !servidor->ComGerenciador())
            Falha("o openbox não subiu");
        x = std::make_unique<X11Teste>(servidor->Display());
        jogo = std::make_unique<ProcessoJogo>(QUELVAR_PROGRAMA, kit.pasta);
        jogo->DefineAmbiente("DISPLAY", servidor->Display());
    }
    // A tela inicial como a janela comum a mostra, no servidor de sempre.
    ImagemJanela TelaInicialComum()
    {
        Inicia();
        JanelaX inicio = EsperaTelaInicial();
        std::optional<ImagemJanela> comum = x->LeImagem(inicio);
        if (!comum)
            Falha("a tela inicial sumiu antes de ser lida");
        x->Clica(inicio, PONTO_SAIR.x, PONTO_SAIR.y);
        TerminaBem();
        return *comum;
    }

    // Jogo e cliente saem antes do servidor deles.
    void TearDown() override
    {
        jogo.reset();
        x.reset();
        servidor.reset();
    }

    std::unique_ptr<XvfbProprio> servidor;
};

class TelaCheia : public NoutroServidor, public ::testing::WithParamInterface<TamanhoDeTela> {};

TEST_P(TelaCheia, MostraOJogoAmpliadoEOsCliquesCaemNoLugar)
{
    const TamanhoDeTela& t = GetParam();
    const ImagemJanela comum = TelaInicialComum();

    MudaPara(t.largura, t.altura);
    jogo->DefineArgumentos(t.argumentos);
    x->UsaTelaCheia(t.largura, t.altura);
    Inicia();
    JanelaX inicio = EsperaTelaInicial();
    std::optional<ImagemJanela> cheia = x->LeImagem(inicio);
    ASSERT_TRUE(cheia);
    ASSERT_EQ(cheia->largura, t.largura);
    ASSERT_EQ(cheia->altura, t.altura);
    // O filtro linear, que as figuras de cor sólida não mostram, é conferido
    // em desenho_teste.
    Comparacao c = ComparaAmpliada(comum, *cheia);
    EXPECT_EQ(c.diferentes, 0);
    EXPECT_EQ(c.faixa_suja, 0);

    // Uma partida ganha com cliques nos pontos ampliados, e Sair no fim.
    Ganha(Comeca(inicio));
    JanelaX fim = x->EsperaJanela(TITULO_FINAL, PRAZO_JANELA, jogo->Pid());
    ASSERT_NE(fim, NENHUMA_JANELA);
    ExigeCor(fim, PONTO_FINAL, CorDe(FIGURA_FELIZ), "figura feliz ampliada");
    inicio = EsperaTelaInicial(inicio);
    x->Clica(inicio, PONTO_SAIR.x, PONTO_SAIR.y);
    ResultadoJogo r = TerminaBem();
    EXPECT_EQ(r.erro, "");
}

INSTANTIATE_TEST_SUITE_P(Telas, TelaCheia,
                         ::testing::Values(
                             // o netbook: a janela e a barra de título não cabem
                             TamanhoDeTela{1024, 600, {}},
                             // nem as peças caberiam
                             TamanhoDeTela{640, 480, {}},
                             TamanhoDeTela{1920, 1080, {"--tela-cheia"}},
                             // quadro interativo de sala
                             TamanhoDeTela{3840, 2160, {"--tela-cheia"}}),
                         [](const auto& info) {
                             return std::to_string(info.param.largura) + "x" + std::to_string(info.param.altura);
                         });

// Com um gerenciador de janelas, que põe a janela de tela cheia numa moldura
// e pode mudá-la de tamanho: a imagem é a mesma, e minimizada e restaurada
// ela volta inteira.
TEST_F(NoutroServidor, TelaCheiaComGerenciadorDeJanelas)
{
    const ImagemJanela comum = TelaInicialComum();
    MudaPara(1366, 768, true);
    jogo->DefineArgumentos({"--tela-cheia"});
    x->UsaTelaCheia(1366, 768);
    Inicia();
    JanelaX cliente = x->EsperaCliente(TITULO, PRAZO_JANELA);
    ASSERT_NE(cliente, NENHUMA_JANELA);
    for (const Prova& prova : PROVAS_INICIO)
        ExigeCor(cliente, prova.ponto, CorDe(prova.figura), prova.oque);
    Assenta();
    std::optional<ImagemJanela> cheia = x->LeImagem(cliente);
    ASSERT_TRUE(cheia);
    ASSERT_EQ(cheia->largura, 1366);
    ASSERT_EQ(cheia->altura, 768);
    Comparacao c = ComparaAmpliada(comum, *cheia);
    EXPECT_EQ(c.diferentes, 0);
    EXPECT_EQ(c.faixa_suja, 0);
    x->Minimiza(cliente);
    ASSERT_TRUE(x->EsperaSumir(cliente, PRAZO_JANELA)) << "a janela não minimizou";
    x->Restaura(cliente);
    ASSERT_GE(Aguarda([&] { return x->Visivel(cliente); }, Agora(), PRAZO_JANELA, 0.001), 0);
    for (const Prova& prova : PROVAS_INICIO)
        ExigeCor(cliente, prova.ponto, CorDe(prova.figura), prova.oque + std::string(", restaurada"));
    x->PedeFechar(cliente);
    TerminaBem();
}

// --- Sem Sair ---

TEST_F(Tela, SemSairOBotaoNaoApareceNemValeEOFecharAindaEncerra)
{
    jogo->DefineArgumentos({"--sem-sair"});
    Inicia();
    JanelaX inicio = x->EsperaJanela(TITULO, PRAZO_JANELA, jogo->Pid());
    ASSERT_NE(inicio, NENHUMA_JANELA);
    for (const Prova& prova : PROVAS_INICIO) {
        if (prova.figura != BOTAO_SAIR)
            ExigeCor(inicio, prova.ponto, CorDe(prova.figura), prova.oque);
    }
    ExigeCor(inicio, PONTO_SAIR, CorDe(FUNDO_INICIO), "fundo no lugar do Sair");
    Assenta();
    // Sair não faz nada: o clique seguinte, em Iniciar, ainda encontra a tela.
    x->Clica(inicio, PONTO_SAIR.x, PONTO_SAIR.y);
    JanelaX w = Comeca(inicio);
    x->Clica(w, PONTO_VERIFICAR.x, PONTO_VERIFICAR.y);
    EsperaSumir(w);
    inicio = x->EsperaJanela(TITULO, PRAZO_FIM, jogo->Pid(), inicio);
    ASSERT_NE(inicio, NENHUMA_JANELA);
    ExigeCor(inicio, PONTO_SAIR, CorDe(FUNDO_INICIO), "fundo no lugar do Sair");
    // O pedido de fechar, sem mexer o mouse, encerra o jogo.
    Assenta();
    x->PedeFechar(inicio);
    ResultadoJogo r = TerminaBem();
    EXPECT_EQ(r.erro, "");
}

// --- Redesenho ---

// Segundos até a janela mostrar de novo a imagem `antes`, ou -1 depois de
// 2 s. Ler a janela inteira leva dezenas de milissegundos com a máquina
// ocupada: o instante vem de nove pixels espalhados (uma ida e volta ao
// servidor cada), e a imagem inteira é conferida depois.
double SegundosAteVoltar(X11Teste& x, JanelaX w, const ImagemJanela& antes, double desde)
{
    const double s = Aguarda(
        [&] {
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 3; ++j) {
                    const int px = antes.largura * (2 * i + 1) / 6, py = antes.altura * (2 * j + 1) / 6;
                    auto lido = x.LePixel(w, px, py);
                    if (!lido || !CoresProximas(*lido, antes.Pixel(px, py), 4))
                        return false;
                }
            }
            return true;
        },
        desde, 2.0, 0.001);
    auto agora = x.LeImagem(w);
    if (s < 0 || !agora || agora->pixels.size() != antes.pixels.size())
        return -1;
    for (size_t i = 0; i < antes.pixels.size(); ++i) {
        if (!CoresProximas(agora->pixels[i], antes.pixels[i], 4))
            return -1;
    }
    return s;
}

// Cobre a janela inteira com a de outro cliente, descobre e mede. Com a
// máquina ocupada por outros processos uma vez pode passar do prazo: vale a
// melhor de três (-1 se alguma não voltou).
double CobreEDescobre(X11Teste& x, JanelaX w)
{
    auto antes = x.LeImagem(w);
    if (!antes)
        throw std::runtime_error("a janela sumiu antes de ser coberta");
    double melhor = -1;
    for (int vez = 0; vez < 3 && (melhor < 0 || melhor >= 0.1); ++vez) {
        JanelaX capa = x.CobreCom(0, 0, x.LarguraDaTela(), x.AlturaDaTela(), Rgb(255, 255, 255));
        Dorme(0.2);
        const double descoberta = Agora();
        x.Descobre(capa);
        const double s = SegundosAteVoltar(x, w, *antes, descoberta);
        if (s < 0)
            return -1;
        melhor = melhor < 0 ? s : std::min(melhor, s);
    }
    return melhor;
}

TEST_F(Tela, JanelaDescobertaSeRedesenhaSemClique)
{
    Inicia();
    JanelaX inicio = EsperaTelaInicial();
    const double s_inicio = CobreEDescobre(*x, inicio);
    JanelaX w = Comeca(inicio);
    Partida p = LePartida(w);
    TomaPeca(w, p, PecasDaPalavra(p)[0], 0);
    Assenta();
    const double s_jogo = CobreEDescobre(*x, w);
    x->Clica(w, PONTO_VERIFICAR.x, PONTO_VERIFICAR.y);
    EsperaSumir(w);
    JanelaX fim = x->EsperaJanela(TITULO_FINAL, PRAZO_JANELA, jogo->Pid());
    ASSERT_NE(fim, NENHUMA_JANELA);
    ExigeCor(fim, PONTO_FINAL, CorDe(FIGURA_TRISTE), "figura triste");
    const double s_final = CobreEDescobre(*x, fim);
    std::printf("[ medida   ] redesenho depois de descoberta: início %.0f ms, jogo %.0f ms, final %.0f ms\n",
                s_inicio * 1e3, s_jogo * 1e3, s_final * 1e3);
    for (double s : {s_inicio, s_jogo, s_final}) {
        EXPECT_GE(s, 0) << "a janela não voltou a mostrar a imagem";
        EXPECT_LT(s, 0.1);
    }
}

class Minimizada : public NoutroServidor {};

TEST_F(Minimizada, RestauradaSeRedesenhaSemClique)
{
    MudaPara(1024, 768, true);
    Inicia();
    JanelaX cliente = x->EsperaCliente(TITULO, PRAZO_JANELA);
    ASSERT_NE(cliente, NENHUMA_JANELA);
    for (const Prova& prova : PROVAS_INICIO)
        ExigeCor(cliente, prova.ponto, CorDe(prova.figura), prova.oque);
    Assenta();
    auto antes = x->LeImagem(cliente);
    ASSERT_TRUE(antes);
    x->Minimiza(cliente);
    ASSERT_TRUE(x->EsperaSumir(cliente, PRAZO_JANELA)) << "a janela não minimizou";
    Dorme(0.3);
    x->Restaura(cliente);
    const double pedido = Agora();
    ASSERT_GE(Aguarda([&] { return x->Visivel(cliente); }, pedido, PRAZO_JANELA, 0.001), 0)
        << "a janela não voltou";
    const double visivel = Agora();
    const double s = SegundosAteVoltar(*x, cliente, *antes, visivel);
    std::printf("[ medida   ] redesenho depois de restaurada: %.0f ms\n", s * 1e3);
    EXPECT_GE(s, 0) << "a janela restaurada não voltou a mostrar a imagem";
    EXPECT_LT(s, 0.1);
    x->PedeFechar(cliente);
    TerminaBem();
}

// --- Mouse rápido ---

TEST_F(Tela, CliqueDepoisDeUmMouseRapidoRespondeNaHora)
{
    constexpr int POR_SEGUNDO = 2000;
    Inicia();
    JanelaX inicio = EsperaTelaInicial();
    // Dois segundos de movimento sobre a tela inicial, longe dos botões.
    int n = x->MoveSemParar(inicio, 20, 20, 780, 250, POR_SEGUNDO, 2.0);
    EXPECT_EQ(n, 2 * POR_SEGUNDO);
    double solta = x->Clica(inicio, PONTO_INICIAR.x, PONTO_INICIAR.y);
    ASSERT_TRUE(x->EsperaSumir(inicio, PRAZO_JANELA));
    const double s_inicio = Agora() - solta;
    JanelaX w = EsperaTelaJogo(inicio);
    Partida p = LePartida(w);
    const int peca = PecasDaPalavra(p)[0];
    // O mesmo sobre a tela de jogo, por cima das peças.
    x->MoveSemParar(w, 10, 480, 790, 590, POR_SEGUNDO, 2.0);
    Ponto c = CentroDaPeca(peca);
    solta = x->Clica(w, c.x, c.y);
    Ponto espaco = CentroDoEspaco(static_cast<int>(p.palavra.size()), 0);
    const double s_jogo = Aguarda([&] { return PixelPerto(w, espaco, CorDaLetra(p.letras[peca])); }, solta, 60, 0.001);
    std::printf("[ medida   ] clique depois de %d movimentos/s: início %.1f ms, peça %.1f ms\n", POR_SEGUNDO,
                s_inicio * 1e3, s_jogo * 1e3);
    EXPECT_LT(s_inicio, 0.1);
    EXPECT_GE(s_jogo, 0);
    EXPECT_LT(s_jogo, 0.1);
    Fecha(w);
    TerminaBem();
}

} // namespace
