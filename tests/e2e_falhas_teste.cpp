// Figuras da tela inicial que faltam, som que não existe e tela final sem
// figura: as mensagens exatas no stderr, o status 1 quando a falha encerra o
// jogo, e o jogo seguindo, com status 0 no fim, quando não encerra. Arquivos que faltam ou estão estragados nos outros
// lugares ficam em e2e_conteudo_ruim_teste.cpp.
#include "e2e_comum.h"

#include "Relogio.h"


namespace {

using Falhas = JogoE2E;

struct FiguraRuim {
    std::string nome;
    std::vector<std::string> remover;
    std::vector<std::pair<std::string, std::string>> reescrever; // arquivo, conteúdo novo
    std::string erro;                                            // stderr exato
};

void PrintTo(const FiguraRuim& e, std::ostream* saida)
{
    *saida << e.nome;
}

class FalhaNaTelaInicial : public JogoE2E, public ::testing::WithParamInterface<FiguraRuim> {};

TEST_P(FalhaNaTelaInicial, EscreveAMensagemESai)
{
    for (const auto& arquivo : GetParam().remover)
        jogo->Remove(arquivo);
    for (const auto& [arquivo, conteudo] : GetParam().reescrever)
        jogo->Escreve(arquivo, conteudo);
    Inicia();
    ResultadoJogo r = Termina(1);
    EXPECT_EQ(r.erro, GetParam().erro);
}

// A do fundo (imagem 1) está com os arquivos estragados.
INSTANTIATE_TEST_SUITE_P(
    Figuras, FalhaNaTelaInicial,
    ::testing::Values(
        // sem o título, os botões nem são tentados
        FiguraRuim{"titulo", {TITULO_INICIO, BOTAO_INICIAR}, {}, "Falha ao carregar imagem 2.\n"},
        FiguraRuim{"iniciar", {BOTAO_INICIAR}, {}, "Falha ao carregar imagem 3.\n"},
        FiguraRuim{"sair", {BOTAO_SAIR}, {}, "Falha ao carregar imagem 4.\n"},
        FiguraRuim{"sair_nao_jpeg", {}, {{BOTAO_SAIR, "isto não é JPEG"}}, "Falha ao carregar imagem 4.\n"}),
    [](const auto& info) { return info.param.nome; });

// Sem servidor gráfico (sessão que caiu, display errado): nenhuma janela, a
// mensagem e o status de falha.
TEST_F(Falhas, SemServidorGraficoSaiComFalha)
{
    jogo->DefineAmbiente("DISPLAY", ":9999");
    Inicia();
    ResultadoJogo r = Termina(1);
    EXPECT_EQ(r.erro, "Falha ao carregar o display.\n");
}

// Falhas de som que não encerram o jogo: duas peças tomadas e a janela fechada.
struct FalhaDeSom {
    std::string nome;
    std::vector<std::string> remover;
    std::vector<std::pair<std::string, std::optional<std::string>>> ambiente;
    std::string erro;
};

void PrintTo(const FalhaDeSom& f, std::ostream* saida)
{
    *saida << f.nome;
}

class FalhaQueNaoPara : public JogoE2E, public ::testing::WithParamInterface<FalhaDeSom> {};

TEST_P(FalhaQueNaoPara, OJogoContinua)
{
    const FalhaDeSom& f = GetParam();
    for (const auto& arquivo : f.remover)
        jogo->Remove(arquivo);
    for (const auto& [nome, valor] : f.ambiente)
        jogo->DefineAmbiente(nome, valor);
    Inicia();
    Janela w = Comeca(EsperaTelaInicial());
    Partida p = LePartida(w);
    std::vector<int> pecas = PecasDaPalavra(p);
    for (int k = 0; k < 2; ++k)
        TomaPeca(w, p, pecas[static_cast<size_t>(k)], k);
    Fecha(w);
    ResultadoJogo r = TerminaBem();
    EXPECT_EQ(r.erro, f.erro);
}

const std::string SEM_AUDIO = "Falha ao inicializar \xe1udio.\n";

INSTANTIATE_TEST_SUITE_P(
    Casos, FalhaQueNaoPara,
    ::testing::Values(
        // cada peça pede o seu som; Iniciar e fechar ainda tocam
        FalhaDeSom{"sem_som_da_letra", {SOM_LETRA}, {}, Repete(SEM_SAMPLE, 2)},
        // Iniciar e o fechar da tela de jogo pedem o clique
        FalhaDeSom{"sem_som_do_clique", {SOM_CLIQUE}, {}, Repete(SEM_SAMPLE, 2)},
        // sem servidor de som: uma mensagem por som pedido (Iniciar, 2 peças, fechar)
        FalhaDeSom{"sem_servidor_de_som",
                   {},
                   {{"PULSE_SERVER", "unix:/nao/existe/pulse/native"},
                    {"XDG_RUNTIME_DIR", "/nao/existe"},
                    {"PULSE_COOKIE", std::nullopt}},
                   Repete(SEM_AUDIO, 4)}),
    [](const auto& info) { return info.param.nome; });

// Sem as figuras finais e sem a do botão Verificar: a caixa do botão vale,
// nenhuma tela final aparece e a tela inicial volta depois da contagem.
TEST_F(Falhas, SemFigurasFinaisNemBotaoVerificar)
{
    jogo->Remove(BOTAO_VERIFICAR);
    jogo->Remove(FIGURA_FELIZ);
    jogo->Remove(FIGURA_TRISTE);
    Inicia();
    Janela inicio = EsperaTelaInicial();

    x->Clica(inicio, PONTO_INICIAR.x, PONTO_INICIAR.y);
    EsperaSumir(inicio);
    Janela w = EsperaTelaJogo(inicio, false);
    ExigeCor(w, PONTO_VERIFICAR, CorDe(FUNDO_JOGO), "botão sem figura não é desenhado");
    x->Clica(w, PONTO_VERIFICAR.x, PONTO_VERIFICAR.y);
    EsperaSumir(w);
    Dorme(1.0);
    EXPECT_TRUE(x->ProcuraJanelas(TITULO_FINAL).empty()) << "tela final sem figura ficou aberta";
    EXPECT_EQ(jogo->ErroAteAgora(), "Falha ao carregar imagem final de triste");
    inicio = EsperaTelaInicial(inicio);

    // Agora ganhando: a mensagem seguinte continua na mesma linha.
    x->Clica(inicio, PONTO_INICIAR.x, PONTO_INICIAR.y);
    EsperaSumir(inicio);
    Ganha(EsperaTelaJogo(inicio, false));
    inicio = EsperaTelaInicial(inicio);

    x->Clica(inicio, PONTO_SAIR.x, PONTO_SAIR.y);
    ResultadoJogo r = TerminaBem();
    EXPECT_EQ(r.erro, "Falha ao carregar imagem final de tristeFalha ao carregar imagem final de sorriso");
}

} // namespace
