// O som sai de verdade: gravado do monitor do sink nulo do servidor de som.
#include "e2e_comum.h"

#include "GravadorSom.h"

#include "Relogio.h"

namespace {

using Som = JogoE2E;

TEST_F(Som, IniciarEPecaTocamCliqueForaDeCaixaNao)
{
    Inicia();
    Janela inicio = EsperaTelaInicial();

    GravadorSom clique;
    clique.Inicia();
    x->Clica(inicio, PONTO_INICIAR.x, PONTO_INICIAR.y);
    EsperaSumir(inicio);
    Janela w = EsperaTelaJogo(inicio);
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

    Fecha(w);
    TerminaBem();
}

} // namespace
