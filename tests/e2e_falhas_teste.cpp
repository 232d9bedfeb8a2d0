// Figuras da tela inicial que faltam, som que não existe e tela final sem
// figura: as mensagens exatas no stderr, o status 1 e a janela que conta a
// falha a quem está diante da tela quando a falha encerra o jogo, e o jogo
// seguindo, com status 0 no fim, quando não encerra. Arquivos que faltam ou
// estão estragados nos outros lugares ficam em e2e_conteudo_ruim_teste.cpp.
#include "e2e_comum.h"

#include "Relogio.h"


namespace {

using Falhas = JogoE2E;

// O cabeçalho da janela de falha, em UTF-8.
const std::string NAO_PODE = "O jogo n\xc3\xa3o p\xc3\xb4" "de continuar.";

struct FiguraRuim {
    std::string nome;
    std::vector<std::string> remover;
    std::vector<std::pair<std::string, std::string>> reescrever; // arquivo, conteúdo novo
    std::string erro;                                            // stderr exato
    std::string na_tela;                                         // o que a janela de falha diz (UTF-8)
};

// A janela de falha apareceu, com os textos certos, e foi fechada.
void ConfereAviso(const std::optional<AvisoNaTela>& aviso, const std::string& na_tela)
{
    ASSERT_TRUE(aviso.has_value()) << "nenhuma janela de falha apareceu";
    EXPECT_EQ(aviso->titulo, "Quelvar");
    EXPECT_EQ(aviso->cabecalho, NAO_PODE);
    EXPECT_EQ(aviso->detalhe, na_tela);
    EXPECT_EQ(aviso->botao, "Fechar");
}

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
    ConfereAviso(aviso, GetParam().na_tela);
}

// A do fundo (imagem 1) está com os arquivos estragados.
INSTANTIATE_TEST_SUITE_P(
    Figuras, FalhaNaTelaInicial,
    ::testing::Values(
        // sem o título, os botões nem são tentados
        FiguraRuim{"titulo", {TITULO_INICIO, BOTAO_INICIAR}, {}, "Falha ao carregar imagem 2.\n",
                   "Falha ao carregar imagem 2."},
        FiguraRuim{"iniciar", {BOTAO_INICIAR}, {}, "Falha ao carregar imagem 3.\n", "Falha ao carregar imagem 3."},
        FiguraRuim{"sair", {BOTAO_SAIR}, {}, "Falha ao carregar imagem 4.\n", "Falha ao carregar imagem 4."},
        FiguraRuim{"sair_nao_jpeg", {}, {{BOTAO_SAIR, "isto não é JPEG"}}, "Falha ao carregar imagem 4.\n",
                   "Falha ao carregar imagem 4."}),
    [](const auto& info) { return info.param.nome; });

// A figura da palavra que falta: no stderr o caminho, byte a byte; na
// janela, o caminho legível (UTF-8 como está, o resto lido como Latin-1).
struct FiguraDaPalavra {
    std::string nome;
    std::string caminho; // todas as entradas de path_img.txt
    std::string na_tela;
};

void PrintTo(const FiguraDaPalavra& f, std::ostream* saida)
{
    *saida << f.nome;
}

class SemFiguraDaPalavra : public JogoE2E, public ::testing::WithParamInterface<FiguraDaPalavra> {};

TEST_P(SemFiguraDaPalavra, OCaminhoNoStderrENaJanela)
{
    const FiguraDaPalavra& f = GetParam();
    jogo->Escreve(CATALOGO_FIGURAS, Repete(f.caminho + "\n", 28));
    Inicia();
    JanelaX inicio = EsperaTelaInicial();
    x->Clica(inicio, PONTO_INICIAR.x, PONTO_INICIAR.y);
    EsperaSumir(inicio);
    ResultadoJogo r = Termina(1);
    EXPECT_EQ(r.erro, f.caminho);
    ConfereAviso(aviso, f.na_tela);
}

INSTANTIATE_TEST_SUITE_P(
    Caminhos, SemFiguraDaPalavra,
    ::testing::Values(FiguraDaPalavra{"ascii", "Imagens/Figuras/nao_ha.jpg", "Imagens/Figuras/nao_ha.jpg"},
                      FiguraDaPalavra{"utf8", "Imagens/ma\xc3\xa7\xc3\xa3.jpg", "Imagens/ma\xc3\xa7\xc3\xa3.jpg"},
                      FiguraDaPalavra{"latin1", "Imagens/ma\xe7\xe3.jpg", "Imagens/ma\xc3\xa7\xc3\xa3.jpg"},
                      // um caminho sem fim não passa da largura da janela
                      FiguraDaPalavra{"comprido", std::string(600, 'a'), std::string(400, 'a') + "\xe2\x80\xa6"}),
    [](const auto& info) { return info.param.nome; });

// Sem servidor gráfico alcançável (sessão que caiu, display errado) não há
// onde mostrar a janela: a mensagem vai para o stderr e o programa termina
// logo, com o status de falha, sem esperar por ninguém.
TEST_F(Falhas, SemServidorGraficoSaiComFalha)
{
    jogo->DefineAmbiente("DISPLAY", ":9999");
    const double antes = Agora();
    Inicia();
    ResultadoJogo r = Termina(1);
    EXPECT_LT(Agora() - antes, 5.0);
    EXPECT_EQ(r.erro, "Falha ao carregar o display.\n");
    EXPECT_FALSE(aviso.has_value());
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
    JanelaX w = Comeca(EsperaTelaInicial());
    Partida p = LePartida(w);
    std::vector<int> pecas = PecasDaPalavra(p);
    for (int k = 0; k < 2; ++k)
        TomaPeca(w, p, pecas[static_cast<size_t>(k)], k);
    Fecha(w);
    ResultadoJogo r = TerminaBem();
    EXPECT_EQ(r.erro, f.erro);
    EXPECT_FALSE(aviso.has_value()) << "janela de falha num jogo que seguiu";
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
    JanelaX inicio = EsperaTelaInicial();

    x->Clica(inicio, PONTO_INICIAR.x, PONTO_INICIAR.y);
    EsperaSumir(inicio);
    JanelaX w = EsperaTelaJogo(inicio, false);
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
    // A tela final segue depois das suas falhas: nada a mostrar na saída.
    EXPECT_FALSE(aviso.has_value());
}

} // namespace
