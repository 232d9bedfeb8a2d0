// Ponta a ponta do que vai para fora: o lançador do pacote .deb
// desempacotado, uma partida num pacote montado pelo monta_pacote.py e outra
// pelo menu de um pacote de palavras instalado com o apt-get.
// Quem prepara as pastas são tests/pacote_teste.sh, tests/kit_teste.sh e
// tests/kit_deb_teste.sh.
#include "e2e_comum.h"

#include "Relogio.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

namespace {

std::string Ambiente(const char* nome)
{
    const char* valor = std::getenv(nome);
    return valor ? valor : "";
}

} // namespace

// QUELVAR_LANCADOR: um script que chama o lançador desempacotado;
// QUELVAR_COR_SAIR: "R G B" do centro do botão Sair dos dados instalados.
TEST(PacoteDesempacotado, LancadorMostraATelaInicialESaiComZero)
{
    const std::string lancador = Ambiente("QUELVAR_LANCADOR");
    if (lancador.empty())
        GTEST_SKIP() << "QUELVAR_LANCADOR não definido; rode pelo tests/pacote_teste.sh";
    int r = 0, g = 0, b = 0;
    std::istringstream(Ambiente("QUELVAR_COR_SAIR")) >> r >> g >> b;

    X11Teste x;
    // O lançador entra sozinho na pasta dos dados; a pasta do processo não conta.
    const auto vazia = std::filesystem::temp_directory_path() / "quelvar-kit-vazia";
    std::filesystem::create_directories(vazia);
    ProcessoJogo jogo(lancador, vazia);
    jogo.Inicia();

    // O exec do lançador mantém o pid, então a janela é do mesmo processo.
    JanelaX w = x.EsperaJanela(TITULO, PRAZO_JANELA, jogo.Pid());
    ASSERT_NE(w, NENHUMA_JANELA) << "a tela inicial não abriu; stderr: " << jogo.ErroAteAgora();
    // Botão desenhado: as figuras vieram da pasta certa.
    ASSERT_TRUE(x.EsperaCor(w, PONTO_SAIR.x, PONTO_SAIR.y, Rgb(r, g, b), TOLERANCIA_COR, PRAZO_DESENHO))
        << "o botão Sair não apareceu; stderr: " << jogo.ErroAteAgora();
    Dorme(0.3);
    x.Clica(w, PONTO_SAIR.x, PONTO_SAIR.y);

    ResultadoJogo fim = jogo.Espera(PRAZO_FIM);
    ASSERT_TRUE(fim.terminou) << "o jogo não saiu pelo botão Sair";
    EXPECT_FALSE(fim.por_sinal);
    EXPECT_EQ(fim.status, 0);
    EXPECT_EQ(fim.saida, BANNER);
    // Sem servidor de som o áudio reclama; o que importa é nada faltar na pasta.
    EXPECT_EQ(fim.erro.find("carregar"), std::string::npos) << fim.erro;
}

// A pasta de e2e_comum (QUELVAR_FIXTURE_CORES) é, aqui, um pacote montado
// pelo monta_pacote.py, com o cores.txt escrito pelo script do teste.
class PacoteDoProfessor : public JogoE2E {
protected:
    // A figura sorteada é uma das do pacote, reconhecida pela cor.
    void JogaUmaVitoria()
    {
        Inicia();
        JanelaX inicio = EsperaTelaInicial();
        JanelaX tela = Comeca(inicio);

        Ganha(tela);

        JanelaX fim = EsperaTelaFinal(FIGURA_FELIZ);
        EsperaSumir(fim);
        JanelaX outra = EsperaTelaInicial(inicio);
        x->Clica(outra, PONTO_SAIR.x, PONTO_SAIR.y);
        TerminaBem();
    }
};

// O pacote da lista tests/fixtures/kit/lista.txt, jogado pelo programa.
TEST_F(PacoteDoProfessor, UmaVitoriaComAsFigurasDaLista)
{
    JogaUmaVitoria();
}

// O pacote instalado pelo .deb, jogado pelo comando da entrada do menu
// (QUELVAR_LANCADOR: um script com a linha Exec do .desktop instalado).
class PacoteInstalado : public PacoteDoProfessor {
protected:
    void SetUp() override
    {
        PacoteDoProfessor::SetUp();
        const std::string lancador = Ambiente("QUELVAR_LANCADOR");
        if (lancador.empty())
            GTEST_SKIP() << "QUELVAR_LANCADOR não definido; rode pelo tests/kit_deb_teste.sh";
        // A pasta do processo não conta: o lançador entra na pasta instalada.
        const auto vazia = std::filesystem::temp_directory_path() / "quelvar-kit-vazia";
        std::filesystem::create_directories(vazia);
        jogo = std::make_unique<ProcessoJogo>(lancador, vazia);
    }
};

TEST_F(PacoteInstalado, OComandoDoMenuJogaUmaVitoria)
{
    JogaUmaVitoria();
}
