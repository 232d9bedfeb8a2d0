// Dígitos sem repetição: cada dez chamadas seguidas dão uma permutação.
#include "NumeroAleatorioSemRepeticao.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace {

std::vector<int> DezChamadas()
{
    std::vector<int> digitos;
    for (int i = 0; i < 10; ++i)
        digitos.push_back(geraNumero());
    return digitos;
}

bool EhPermutacao(std::vector<int> digitos)
{
    std::sort(digitos.begin(), digitos.end());
    for (int i = 0; i < 10; ++i) {
        if (digitos[i] != i)
            return false;
    }
    return true;
}

} // namespace

TEST(GeraNumero, CadaCicloEhUmaPermutacao)
{
    for (int ciclo = 0; ciclo < 50; ++ciclo)
        ASSERT_TRUE(EhPermutacao(DezChamadas())) << "ciclo " << ciclo;
}

// A semente é o segundo do relógio: no mesmo segundo, a mesma permutação.
TEST(GeraNumero, MesmoSegundoMesmaPermutacao)
{
    for (int tentativa = 0; tentativa < 5; ++tentativa) {
        std::time_t inicio = std::time(nullptr);
        std::vector<int> primeira = DezChamadas();
        std::vector<int> segunda = DezChamadas();
        if (std::time(nullptr) != inicio)
            continue; // virou o segundo no meio: tenta outra vez
        EXPECT_EQ(primeira, segunda);
        return;
    }
    FAIL() << "o relógio virou o segundo em todas as tentativas";
}
