// Caixas de clique das telas inicial e de jogo, nas bordas. Um clique que
// não deve fazer nada é seguido de outro que faz: a tela trata os eventos
// em ordem, então o efeito do segundo mostra que o primeiro já passou.
#include "e2e_comum.h"

#include <stdexcept>

namespace {

using Cliques = JogoE2E;

struct Soltura {
    Ponto aperta; // onde o botão desce
    Ponto solta;  // onde sobe
    int botao;
};

void PrintTo(const Soltura& s, std::ostream* saida)
{
    *saida << "aperta (" << s.aperta.x << ", " << s.aperta.y << "), solta (" << s.solta.x << ", " << s.solta.y
           << "), botão " << s.botao;
}

std::string Nome(const Soltura& s)
{
    return "solta_" + std::to_string(s.solta.x) + "_" + std::to_string(s.solta.y) + "_botao"
        + std::to_string(s.botao);
}

// Aperta num ponto, arrasta e solta noutro. Passa antes por um vizinho para
// a janela receber um movimento até o ponto, mesmo se o ponteiro já estava lá.
void Solta(X11Teste& x, JanelaX w, const Soltura& s)
{
    auto move = [&](int px, int py) {
        if (!x.MovePonteiro(w, px, py))
            throw std::runtime_error("a janela sumiu no meio do clique");
    };
    move(s.aperta.x > 0 ? s.aperta.x - 1 : s.aperta.x + 1, s.aperta.y);
    move(s.aperta.x, s.aperta.y);
    x.Pressiona(s.botao);
    move(s.solta.x, s.solta.y);
    x.Solta(s.botao);
}

Soltura Em(int x, int y, int botao = 1)
{
    return Soltura{{x, y}, {x, y}, botao};
}

// Uma soltura dentro de um botão da tela inicial e o que ela faz.
struct CliqueNoBotao {
    Soltura soltura;
    bool comeca; // Iniciar abre a tela de jogo; Sair encerra o programa
};

void PrintTo(const CliqueNoBotao& c, std::ostream* saida)
{
    PrintTo(c.soltura, saida);
}

class CliqueQueVale : public JogoE2E, public ::testing::WithParamInterface<CliqueNoBotao> {};

TEST_P(CliqueQueVale, FazOQueOBotaoDiz)
{
    Inicia();
    JanelaX inicio = EsperaTelaInicial();
    Solta(*x, inicio, GetParam().soltura);
    EsperaSumir(inicio);
    if (GetParam().comeca)
        Fecha(EsperaTelaJogo(inicio));
    ResultadoJogo r = TerminaBem();
    EXPECT_EQ(r.erro, "");
}

INSTANTIATE_TEST_SUITE_P(BotoesDoInicio, CliqueQueVale,
                         ::testing::Values(CliqueNoBotao{Em(250, 280, 3), true}, CliqueNoBotao{Em(550, 380), true},
                                           // apertar fora e soltar dentro também vale
                                           CliqueNoBotao{Soltura{{100, 100}, {400, 330}, 1}, true},
                                           CliqueNoBotao{Em(250, 400), false}, CliqueNoBotao{Em(550, 500, 3), false}),
                         [](const auto& info) {
                             return std::string(info.param.comeca ? "iniciar_" : "sair_") + Nome(info.param.soltura);
                         });

TEST_F(Cliques, ForaDoBotaoIniciarNaoComeca)
{
    Inicia();
    JanelaX inicio = EsperaTelaInicial();
    for (Soltura s : {Em(249, 300), Em(551, 300), Em(400, 279), Em(400, 381),
                      Soltura{{400, 330}, {400, 390}, 1}}) // aperta dentro, solta fora
        Solta(*x, inicio, s);
    // Se algum tivesse começado um jogo, este clique cairia em Verificar.
    x->Clica(inicio, PONTO_SAIR.x, PONTO_SAIR.y);
    EsperaSumir(inicio);
    TerminaBem();
}

TEST_F(Cliques, ForaDoBotaoSairNaoSai)
{
    Inicia();
    JanelaX inicio = EsperaTelaInicial();
    for (Soltura s : {Em(400, 399), Em(400, 501), Em(249, 450), Em(551, 450)})
        Solta(*x, inicio, s);
    x->Clica(inicio, PONTO_INICIAR.x, PONTO_INICIAR.y);
    EsperaSumir(inicio);
    JanelaX w = EsperaTelaJogo(inicio);
    Fecha(w);
    TerminaBem();
}

class PecaZero : public JogoE2E, public ::testing::WithParamInterface<Ponto> {};

TEST_P(PecaZero, PegaSoDentroDaCaixa)
{
    Inicia();
    JanelaX w = Comeca(EsperaTelaInicial());
    Partida p = LePartida(w);
    const Cor apagada = CorDe(FUNDO_LETRA);

    // Vizinhos da caixa da peça 0, o vão entre peças e depois da última.
    for (Ponto fora : {Ponto{14, 500}, Ponto{15, 499}, Ponto{84, 568}, Ponto{83, 569}, Ponto{88, 534},
                       Ponto{786, 534}})
        x->Clica(w, fora.x, fora.y);
    TomaPeca(w, p, 1, 0);
    EXPECT_FALSE(PixelPerto(w, CentroDaPeca(0), apagada)) << "um clique fora pegou a peça 0";

    // O canto da caixa pega a peça; o botão do meio vale como o esquerdo.
    x->Clica(w, GetParam().x, GetParam().y, 2);
    int tamanho = static_cast<int>(p.palavra.size());
    ExigeCor(w, CentroDoEspaco(tamanho, 1), CorDaLetra(p.letras[0]), "letra da peça 0 no espaço 1");
    ExigeCor(w, CentroDaPeca(0), apagada, "peça 0 apagada");

    // Outra vez na mesma peça: nada. A próxima peça vai para o espaço 2.
    x->Clica(w, CentroDaPeca(0).x, CentroDaPeca(0).y);
    TomaPeca(w, p, 2, 2);

    Fecha(w);
    TerminaBem();
}

INSTANTIATE_TEST_SUITE_P(Cantos, PecaZero, ::testing::Values(Ponto{15, 500}, Ponto{83, 568}),
                         [](const auto& info) {
                             return "em_" + std::to_string(info.param.x) + "_" + std::to_string(info.param.y);
                         });

class Verificar : public JogoE2E, public ::testing::WithParamInterface<Ponto> {};

TEST_P(Verificar, EncerraSoDentroDaCaixa)
{
    Inicia();
    JanelaX w = Comeca(EsperaTelaInicial());
    Partida p = LePartida(w);
    for (Ponto fora : {Ponto{299, 445}, Ponto{501, 445}, Ponto{400, 419}, Ponto{400, 471}})
        x->Clica(w, fora.x, fora.y);
    TomaPeca(w, p, 0, 0);
    x->Clica(w, GetParam().x, GetParam().y);
    EsperaSumir(w);
    // Basta a tela final aparecer; o teste acaba sem esperar a contagem.
    EsperaTelaFinal(FIGURA_TRISTE);
}

INSTANTIATE_TEST_SUITE_P(Cantos, Verificar, ::testing::Values(Ponto{300, 420}, Ponto{500, 470}),
                         [](const auto& info) {
                             return "em_" + std::to_string(info.param.x) + "_" + std::to_string(info.param.y);
                         });

} // namespace
