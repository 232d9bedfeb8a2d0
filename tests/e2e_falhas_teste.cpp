// Arquivos que faltam e som que não existe: as mensagens exatas no stderr,
// o status 0 e o jogo seguindo quando a falha não o encerra.
#include "e2e_comum.h"

#include <chrono>
#include <thread>

namespace {

using Falhas = JogoE2E;

struct Estrago {
    std::string nome;
    std::vector<std::string> remover;
    std::vector<std::pair<std::string, std::string>> reescrever; // arquivo, conteúdo novo
    std::string erro;                                            // stderr exato
};

void PrintTo(const Estrago& e, std::ostream* saida)
{
    *saida << e.nome;
}

void Aplica(ProcessoJogo& jogo, const Estrago& e)
{
    for (const auto& arquivo : e.remover)
        jogo.Remove(arquivo);
    for (const auto& [arquivo, conteudo] : e.reescrever)
        jogo.Escreve(arquivo, conteudo);
}

std::string Repete(const std::string& texto, int vezes)
{
    std::string r;
    for (int i = 0; i < vezes; ++i)
        r += texto;
    return r;
}

class FalhaNaTelaInicial : public JogoE2E, public ::testing::WithParamInterface<Estrago> {};

TEST_P(FalhaNaTelaInicial, EscreveAMensagemESai)
{
    Aplica(*jogo, GetParam());
    Inicia();
    ResultadoJogo r = TerminaBem();
    EXPECT_EQ(r.erro, GetParam().erro);
}

INSTANTIATE_TEST_SUITE_P(
    Figuras, FalhaNaTelaInicial,
    ::testing::Values(
        Estrago{"fundo", {"Imagens/Tela_Inicial/fundo_tela_inicial.jpg"}, {}, "Falha ao carregar imagem 1.\n"},
        // sem o título, os botões nem são tentados
        Estrago{"titulo",
                {"Imagens/Tela_Inicial/titulo.jpg", "Imagens/Tela_Inicial/botao_iniciar.jpg"},
                {},
                "Falha ao carregar imagem 2.\n"},
        Estrago{"iniciar", {"Imagens/Tela_Inicial/botao_iniciar.jpg"}, {}, "Falha ao carregar imagem 3.\n"},
        Estrago{"sair", {"Imagens/Tela_Inicial/bota_sair.jpg"}, {}, "Falha ao carregar imagem 4.\n"},
        Estrago{"sair_nao_jpeg", {}, {{"Imagens/Tela_Inicial/bota_sair.jpg", "isto não é JPEG"}},
                "Falha ao carregar imagem 4.\n"}),
    [](const auto& info) { return info.param.nome; });

class FalhaNaTelaDeJogo : public JogoE2E, public ::testing::WithParamInterface<Estrago> {};

TEST_P(FalhaNaTelaDeJogo, EscreveAMensagemESai)
{
    Aplica(*jogo, GetParam());
    Inicia();
    Janela inicio = EsperaTelaInicial();
    x->Clica(inicio, PONTO_INICIAR.x, PONTO_INICIAR.y);
    EsperaSumir(inicio);
    ResultadoJogo r = TerminaBem();
    EXPECT_EQ(SemRuidoDeBibliotecas(r.erro), GetParam().erro);
}

std::string FiguraUnica(const std::string& caminho)
{
    return Repete(caminho + "\n", 28);
}

INSTANTIATE_TEST_SUITE_P(
    Figuras, FalhaNaTelaDeJogo,
    ::testing::Values(
        Estrago{"fundo", {"Imagens/Tela_Intermediaria/fundo_tela_inter.jpg"}, {}, "Falha ao carregar imagem fundo.\n"},
        // a mensagem é o próprio caminho, sem quebra de linha
        Estrago{"figura",
                {"Imagens/Figuras/f05.jpg"},
                {{"path_img.txt", FiguraUnica("Imagens/Figuras/f05.jpg")}},
                "Imagens/Figuras/f05.jpg"},
        // catálogo vazio: caminho vazio, nada visível no stderr
        Estrago{"catalogo_vazio", {}, {{"path_img.txt", ""}}, ""},
        Estrago{"sem_catalogo", {"path_img.txt"}, {}, ""}),
    [](const auto& info) { return info.param.nome; });

// Falhas que não encerram o jogo: duas peças tomadas e a janela fechada.
struct FalhaQueSegue {
    std::string nome;
    std::vector<std::string> remover;
    std::vector<std::pair<std::string, std::optional<std::string>>> ambiente;
    bool pecas_apagadas; // a peça tomada vira o fundo de peça?
    std::string erro;
};

void PrintTo(const FalhaQueSegue& f, std::ostream* saida)
{
    *saida << f.nome;
}

class FalhaQueNaoPara : public JogoE2E, public ::testing::WithParamInterface<FalhaQueSegue> {};

TEST_P(FalhaQueNaoPara, OJogoContinua)
{
    const FalhaQueSegue& f = GetParam();
    for (const auto& arquivo : f.remover)
        jogo->Remove(arquivo);
    for (const auto& [nome, valor] : f.ambiente)
        jogo->DefineAmbiente(nome, valor);
    Inicia();
    Janela w = Comeca(EsperaTelaInicial());
    Partida p = LePartida(w);
    std::vector<int> pecas = PecasDaPalavra(p);
    const int tamanho = static_cast<int>(p.palavra.size());
    for (int k = 0; k < 2; ++k) {
        int i = pecas[static_cast<size_t>(k)];
        x->Clica(w, CentroDaPeca(i).x, CentroDaPeca(i).y);
        ExigeCor(w, CentroDoEspaco(tamanho, k), CorDaLetra(p.letras[static_cast<size_t>(i)]),
                 "letra no espaço " + std::to_string(k));
        Cor esperada = f.pecas_apagadas ? CorDe("Imagens/Tela_Intermediaria/fundo_letra.jpg")
                                        : CorDaLetra(p.letras[static_cast<size_t>(i)]);
        ExigeCor(w, CentroDaPeca(i), esperada, "peça " + std::to_string(i));
    }
    Fecha(w);
    ResultadoJogo r = TerminaBem();
    EXPECT_EQ(SemRuidoDeBibliotecas(r.erro), f.erro);
}

const std::string SEM_SAMPLE = "Falha ao carregar sample.\n";
const std::string SEM_AUDIO = "Falha ao inicializar \xe1udio.\n";

INSTANTIATE_TEST_SUITE_P(
    Casos, FalhaQueNaoPara,
    ::testing::Values(
        FalhaQueSegue{"sem_fundo_da_letra",
                      {"Imagens/Tela_Intermediaria/fundo_letra.jpg"},
                      {},
                      false,
                      Repete("Falha ao carregar fundo da letra.\n", 2)},
        // cada peça pede o seu som; Iniciar e fechar ainda tocam
        FalhaQueSegue{"sem_som_da_letra", {"Sons/button-3.wav"}, {}, true, Repete(SEM_SAMPLE, 2)},
        // Iniciar e o fechar da tela de jogo pedem o clique
        FalhaQueSegue{"sem_som_do_clique", {"Sons/button-14.wav"}, {}, true, Repete(SEM_SAMPLE, 2)},
        // sem servidor de som: uma mensagem por som pedido (Iniciar, 2 peças, fechar)
        FalhaQueSegue{"sem_servidor_de_som",
                      {},
                      {{"PULSE_SERVER", "unix:/nao/existe/pulse/native"},
                       {"XDG_RUNTIME_DIR", "/nao/existe"},
                       {"PULSE_COOKIE", std::nullopt}},
                      true,
                      Repete(SEM_AUDIO, 4)}),
    [](const auto& info) { return info.param.nome; });

// Sem as figuras finais e sem a do botão Verificar: a caixa do botão vale,
// nenhuma tela final aparece e a tela inicial volta depois da contagem.
TEST_F(Falhas, SemFigurasFinaisNemBotaoVerificar)
{
    jogo->Remove("Imagens/Tela_Intermediaria/botao_verificar.jpg");
    jogo->Remove("Imagens/Tela_Final_Feliz/sorriso.jpg");
    jogo->Remove("Imagens/Tela_Final_Triste/triste.jpg");
    Inicia();
    Janela inicio = EsperaTelaInicial();

    x->Clica(inicio, PONTO_INICIAR.x, PONTO_INICIAR.y);
    EsperaSumir(inicio);
    Janela w = EsperaTelaJogo(inicio, false);
    ExigeCor(w, PONTO_VERIFICAR, CorDe("Imagens/Tela_Intermediaria/fundo_tela_inter.jpg"),
             "botão sem figura não é desenhado");
    x->Clica(w, PONTO_VERIFICAR.x, PONTO_VERIFICAR.y);
    EsperaSumir(w);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_TRUE(x->ProcuraJanelas(TITULO_FINAL).empty()) << "tela final sem figura ficou aberta";
    EXPECT_EQ(jogo->ErroAteAgora(), "Falha ao carregar imagem final de triste");
    inicio = EsperaTelaInicial(inicio);

    // Agora ganhando: a mensagem seguinte continua na mesma linha.
    x->Clica(inicio, PONTO_INICIAR.x, PONTO_INICIAR.y);
    EsperaSumir(inicio);
    w = EsperaTelaJogo(inicio, false);
    Partida p = LePartida(w);
    std::vector<int> pecas = PecasDaPalavra(p);
    for (size_t k = 0; k < pecas.size(); ++k)
        TomaPeca(w, p, pecas[k], static_cast<int>(k));
    x->Clica(w, PONTO_VERIFICAR.x, PONTO_VERIFICAR.y);
    EsperaSumir(w);
    inicio = EsperaTelaInicial(inicio);

    x->Clica(inicio, PONTO_SAIR.x, PONTO_SAIR.y);
    ResultadoJogo r = TerminaBem();
    EXPECT_EQ(r.erro, "Falha ao carregar imagem final de tristeFalha ao carregar imagem final de sorriso");
}

} // namespace
