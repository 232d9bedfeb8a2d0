// Só o jogo do Windows (no Wine, com QUELVAR_TESTE_WINDOWS): o .exe lê a
// pasta em que mora, de onde quer que seja aberto, e --pacote PASTA joga o
// pacote de um professor, como o lançador faz no Linux.
#include "e2e_comum.h"

namespace fs = std::filesystem;

namespace {

class NoWindows : public JogoE2E {
protected:
    void SetUp() override
    {
        if (!PastaDoWindows())
            GTEST_SKIP() << "só o jogo do Windows (no Linux, o lançador tem o seu teste)";
        JogoE2E::SetUp();
        fora = PastaTemporaria("quelvar_fora");
        jogo->DefinePastaDeTrabalho(fora);
    }
    void TearDown() override
    {
        std::error_code ignorado;
        if (!fora.empty())
            fs::remove_all(fora, ignorado);
    }

    // Joga até a tela inicial e fecha: o jogo achou o conteúdo.
    void AbreEFecha()
    {
        Inicia();
        Fecha(EsperaTelaInicial());
        TerminaBem();
    }

    fs::path fora; // vazia: nada de conteúdo onde o jogo começa
};

TEST_F(NoWindows, LeAPastaDoExeDeOndeForAberto)
{
    AbreEFecha();
}

TEST_F(NoWindows, PacoteDeOutraPastaNoLugarDoConteudoDoExe)
{
    const fs::path pacote = fora / "Pacote da turma";
    fs::copy(QUELVAR_FIXTURE_CORES, pacote, fs::copy_options::recursive);
    // Sem as figuras ao lado do .exe, só o pacote dá a tela inicial.
    jogo->Remove("Imagens");
    jogo->DefineArgumentos({"--pacote", pacote.string()});
    AbreEFecha();
}

struct PacoteRuim {
    std::string nome;
    std::vector<std::string> argumentos;
    int status;
    std::string erro;
};

void PrintTo(const PacoteRuim& p, std::ostream* saida)
{
    *saida << p.nome;
}

class PacoteRecusado : public NoWindows, public ::testing::WithParamInterface<PacoteRuim> {};

// As mensagens e os status do lançador do Linux, sem janela nenhuma.
TEST_P(PacoteRecusado, SaiComAMensagemDoLancador)
{
    const PacoteRuim& p = GetParam();
    fs::create_directory(fora / "vazia");
    jogo->DefineArgumentos(p.argumentos);
    Inicia();
    ResultadoJogo r = jogo->Espera(PRAZO_FIM);
    ASSERT_TRUE(r.terminou);
    EXPECT_EQ(r.status, p.status);
    EXPECT_EQ(r.saida, "");
    EXPECT_EQ(r.erro, p.erro);
    EXPECT_TRUE(x->ProcuraJanelas(TITULO, jogo->Pid()).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Windows, PacoteRecusado,
    ::testing::Values(
        PacoteRuim{"sem_pasta", {"--pacote"}, 2, "uso: quelvar [--pacote PASTA] [OP\xc7\xc3O]...\n"},
        PacoteRuim{"pasta_vazia_no_igual", {"--pacote="}, 2, "uso: quelvar [--pacote PASTA] [OP\xc7\xc3O]...\n"},
        PacoteRuim{"sem_palavras",
                   {"--sem-sair", "--pacote", "vazia"},
                   1,
                   "quelvar: a pasta 'vazia' n\xe3o tem palavras.txt; n\xe3o \xe9 um pacote do Quelvar\n"},
        PacoteRuim{"que_nao_existe",
                   {"--pacote=sumiu"},
                   1,
                   "quelvar: a pasta 'sumiu' n\xe3o tem palavras.txt; n\xe3o \xe9 um pacote do Quelvar\n"}),
    [](const auto& info) { return info.param.nome; });

} // namespace
