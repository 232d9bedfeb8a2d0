// Posições das peças e dos espaços da palavra, e as caixas de clique.
#include "Geometria.h"

#include <gtest/gtest.h>

TEST(Geometria, CliqueEscolheAPecaComAsBordasIncluidas)
{
    struct Caso {
        int x, y, peca;
    };
    // Each piece covers 69 pixels with both edges included and starts 78 after the previous one:
    // piece 0 spans x 15 to 83, piece 1 starts at 93, and x 84 to 92 between them gives -1.
    const Caso casos[] = {
        {15, 500, 0},  {83, 568, 0},  {14, 500, -1}, {15, 499, -1}, {84, 568, -1},
        {83, 569, -1}, {88, 530, -1}, {92, 530, -1}, {93, 530, 1},  {405, 500, 5},
        {717, 500, 9}, {785, 568, 9}, {786, 530, -1}, {400, 440, -1},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(LetraNoPonto(c.x, c.y), c.peca) << c.x << "," << c.y;
}

TEST(Geometria, BotoesNaoSeSobrepoem)
{
    EXPECT_TRUE(CAIXA_INICIAR.Contem(250, 280));
    EXPECT_TRUE(CAIXA_INICIAR.Contem(550, 380));
    // Iniciar ends at y 380 and Sair starts at 400, so a click on rows 381 to 399 hits neither.
    EXPECT_FALSE(CAIXA_INICIAR.Contem(400, 381));
    EXPECT_FALSE(CAIXA_SAIR.Contem(400, 399));
    EXPECT_TRUE(CAIXA_SAIR.Contem(250, 400));
    EXPECT_TRUE(CAIXA_SAIR.Contem(550, 500));
    EXPECT_TRUE(CAIXA_VERIFICAR.Contem(300, 420));
    EXPECT_TRUE(CAIXA_VERIFICAR.Contem(500, 470));
    EXPECT_FALSE(CAIXA_VERIFICAR.Contem(299, 445));
    EXPECT_FALSE(CAIXA_VERIFICAR.Contem(400, 471));
    for (int i = 0; i < NUM_LETRAS; ++i)
        EXPECT_FALSE(CAIXA_VERIFICAR.Contem(XDaLetra(i), Y_LETRAS));
}

TEST(Geometria, PalavraCentrada)
{
    // Each extra letter moves the start 39 to the left, half the 78 step, so five letters start at
    // 366 - 4 * 39 = 210.
    EXPECT_EQ(XNaPalavra(1, 0), 366);
    EXPECT_EQ(XNaPalavra(3, 0), 288);
    EXPECT_EQ(XNaPalavra(3, 1), 366);
    EXPECT_EQ(XNaPalavra(3, 2), 444);
    EXPECT_EQ(XNaPalavra(5, 0), 210);
    EXPECT_EQ(XNaPalavra(5, 4), 522);
    // Com dez letras os espaços ficam sobre as colunas das peças.
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(XNaPalavra(10, k), XDaLetra(k));
}
