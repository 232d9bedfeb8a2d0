// Partidas inteiras jogadas como um jogador que lê a tela.
#include "e2e_comum.h"

#include "Relogio.h"

#include <algorithm>
#include <stdexcept>

namespace {

using Partidas = JogoE2E;

// Segundos entre `desde` (Agora()) e o sumiço da janela.
double SegundosAteSumir(X11Teste& x, JanelaX janela, double desde)
{
    if (!x.EsperaSumir(janela, PRAZO_JANELA))
        throw std::runtime_error("a tela final não fechou");
    return Agora() - desde;
}

// Cada janela se apresenta como a entrada do menu: a classe é o id dela
// (StartupWMClass) e os ícones vêm junto, para o painel ligar uma ao outro.
void ExigeApresentacao(X11Teste& x, JanelaX janela)
{
    // No Windows a barra de tarefas liga a janela ao atalho pelo .exe, e o
    // ícone é o do recurso dele: classe e ícones do X são do Wine.
    if (PastaDoWindows())
        return;
    const std::pair<std::string, std::string> id{"io.github.quelvar.quelvar", "io.github.quelvar.quelvar"};
    EXPECT_EQ(x.Classe(janela), id);
    const std::vector<std::pair<int, int>> icones{{16, 16}, {32, 32}, {48, 48}};
    EXPECT_EQ(x.Icones(janela), icones);
}

TEST_F(Partidas, TresPartidasSeguidasESaida)
{
    Inicia();
    JanelaX inicio = EsperaTelaInicial();
    ExigeApresentacao(*x, inicio);

    // 1: a palavra certa, com um segundo clique numa peça já usada e um
    // clique a mais com a palavra completa; nenhum dos dois pode contar.
    JanelaX w = Comeca(inicio);
    ExigeApresentacao(*x, w);
    Partida p = LePartida(w);
    std::vector<int> pecas = PecasDaPalavra(p);
    const int tamanho = static_cast<int>(p.palavra.size());
    const int botoes[] = {1, 3, 2};
    for (int k = 0; k < tamanho; ++k) {
        TomaPeca(w, p, pecas[static_cast<size_t>(k)], k, botoes[k % 3]);
        if (k == 0) {
            Ponto de_novo = CentroDaPeca(pecas[0]);
            x->Clica(w, de_novo.x, de_novo.y);
        }
    }
    // Uma peça que sobrou; palavra de dez letras não deixa sobra e o
    // clique vai numa já usada.
    int sobra = pecas.back();
    for (int i = 0; i < 10; ++i) {
        if (std::find(pecas.begin(), pecas.end(), i) == pecas.end())
            sobra = i;
    }
    Ponto ps = CentroDaPeca(sobra);
    Cor antes = x->LePixel(w, ps.x, ps.y).value();
    x->Clica(w, ps.x, ps.y);
    Dorme(0.5);
    EXPECT_TRUE(PixelPerto(w, ps, antes)) << "peça " << sobra << " mudou com a palavra já completa";
    x->Clica(w, PONTO_VERIFICAR.x, PONTO_VERIFICAR.y);
    EsperaSumir(w);
    JanelaX fim = EsperaTelaFinal(FIGURA_FELIZ);
    ExigeApresentacao(*x, fim);
    // Cinco batidas de um segundo; só o limite de baixo, folgado.
    EXPECT_GE(SegundosAteSumir(*x, fim, Agora()), 4.5);
    inicio = EsperaTelaInicial(inicio);

    // 2: verificar logo de cara perde. Durante a contagem nada vale: nem o
    // fechar nem um clique onde a próxima tela inicial terá o botão Sair.
    w = Comeca(inicio);
    x->Clica(w, PONTO_VERIFICAR.x, PONTO_VERIFICAR.y);
    EsperaSumir(w);
    fim = EsperaTelaFinal(FIGURA_TRISTE);
    double mostrada = Agora();
    x->PedeFechar(fim);
    x->Clica(fim, PONTO_SAIR.x, PONTO_SAIR.y);
    EXPECT_GE(SegundosAteSumir(*x, fim, mostrada), 4.5);
    inicio = EsperaTelaInicial(inicio);

    // 3: só o começo da palavra, na ordem certa, também perde.
    w = Comeca(inicio);
    p = LePartida(w);
    pecas = PecasDaPalavra(p);
    TomaPeca(w, p, pecas[0], 0);
    TomaPeca(w, p, pecas[1], 1);
    x->Clica(w, PONTO_VERIFICAR.x, PONTO_VERIFICAR.y, 3);
    EsperaSumir(w);
    fim = EsperaTelaFinal(FIGURA_TRISTE);
    EsperaSumir(fim);
    inicio = EsperaTelaInicial(inicio);

    x->Clica(inicio, PONTO_SAIR.x, PONTO_SAIR.y);
    ResultadoJogo r = TerminaBem();
    EXPECT_EQ(r.erro, "");
}

// O pedido de fechar só é visto depois de um evento do mouse; então a
// janela fecha e o programa sai, na tela inicial e na de jogo.
struct Fechar {
    std::string nome;
    bool na_tela_de_jogo;
};

void PrintTo(const Fechar& f, std::ostream* saida)
{
    *saida << f.nome;
}

class FecharJanela : public JogoE2E, public ::testing::WithParamInterface<Fechar> {};

// A tela acorda com os eventos da janela (para se redesenhar): o pedido de
// fechar vale na hora, sem esperar um evento do mouse.
TEST_P(FecharJanela, EncerraOProgramaSemEsperarOMouse)
{
    Inicia();
    JanelaX w = EsperaTelaInicial();
    if (GetParam().na_tela_de_jogo) {
        w = Comeca(w);
        Partida p = LePartida(w);
        TomaPeca(w, p, PecasDaPalavra(p)[0], 0);
    }
    x->PedeFechar(w);
    EsperaSumir(w);
    ResultadoJogo r = TerminaBem();
    EXPECT_EQ(r.erro, "");
}

INSTANTIATE_TEST_SUITE_P(Telas, FecharJanela,
                         ::testing::Values(Fechar{"inicial", false}, Fechar{"de_jogo", true}),
                         [](const auto& info) { return info.param.nome; });

} // namespace
