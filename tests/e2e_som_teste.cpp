// O som sai de verdade: gravado do monitor do sink nulo do servidor de som.
#include "e2e_comum.h"

#include "GravadorSom.h"

#include "Relogio.h"

#include <sys/resource.h>

#include <cerrno>
#include <string>

namespace {

using Som = JogoE2E;

// As duas threads da voz (a da biblioteca do servidor de som e a que
// mistura) cedem a vez; a principal, a de eventos e a do reprodutor ficam
// com a prioridade de quem lançou o jogo. (O Mesa rebaixa por conta própria
// a thread do cache de shaders, "quelvar:disk$0".)
void ExigePrioridadesDaVoz(pid_t pid)
{
    errno = 0;
    const int nossa = getpriority(PRIO_PROCESS, 0);
    int servidor_cede = 0, jogo_cede = 0, jogo_igual = 0;
    for (const auto& [thread, nice] : Processo::PrioridadePorThreadDe(pid)) {
        const std::string nome = thread.substr(thread.find(' ') + 1);
        if (std::stol(thread) == pid) {
            EXPECT_EQ(nice, nossa) << "a thread principal mudou de prioridade";
        } else if (nome == "threaded-ml") {
            servidor_cede += nice > nossa;
        } else if (nome == "quelvar") {
            jogo_cede += nice > nossa;
            jogo_igual += nice == nossa;
        }
    }
    EXPECT_EQ(servidor_cede, 1) << "a thread da biblioteca do servidor de som";
    EXPECT_EQ(jogo_cede, 1) << "a thread que mistura";
    EXPECT_GE(jogo_igual, 2) << "as de eventos e do reprodutor";
}

TEST_F(Som, IniciarEPecaTocamCliqueForaDeCaixaNao)
{
    Inicia();
    JanelaX inicio = EsperaTelaInicial();

    GravadorSom clique;
    clique.Inicia();
    x->Clica(inicio, PONTO_INICIAR.x, PONTO_INICIAR.y);
    EsperaSumir(inicio);
    JanelaX w = EsperaTelaJogo(inicio);
    Dorme(0.5);
    clique.Para();
    EXPECT_TRUE(clique.TemSom()) << "Iniciar não tocou; gravados " << clique.Duracao() << " s";

    // Controle: um clique fora das caixas não toca nada.
    GravadorSom fora;
    fora.Inicia();
    x->Clica(w, 400, 200);
    Dorme(0.8);
    fora.Para();
    EXPECT_FALSE(fora.TemSom()) << "som sem clique em caixa";
    EXPECT_GT(fora.Duracao(), 0.3);

    Partida p = LePartida(w);
    GravadorSom letra;
    letra.Inicia();
    TomaPeca(w, p, 0, 0);
    Dorme(0.5);
    letra.Para();
    auto trechos = letra.Trechos();
    ASSERT_FALSE(trechos.empty()) << "a peça não tocou";
    EXPECT_LT(trechos.front().fim - trechos.front().inicio, 1.0) << "o som da peça é curto";

    // No Windows as threads do som são as do waveOut do sistema; a
    // prioridade delas não é do jogo.
    if (!PastaDoWindows())
        ExigePrioridadesDaVoz(jogo->Pid());

    Fecha(w);
    TerminaBem();
}

} // namespace
