// Entradas de catálogo: palavras separadas por qualquer branco.
#include "Catalogo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

class Catalogo : public testing::Test {
protected:
    std::string arquivo = testing::TempDir() + "catalogo_teste.txt";

    void Escreve(const std::string& conteudo)
    {
        std::ofstream(arquivo, std::ios::binary) << conteudo;
    }
    void TearDown() override { std::remove(arquivo.c_str()); }
};

} // namespace

TEST_F(Catalogo, EntradaKEmQualquerFormato)
{
    struct Caso {
        const char* conteudo;
        int k;
        const char* esperado;
        bool achou;
    };
    const Caso casos[] = {
        {"GATO\nCASA\nBOLA\n", 0, "GATO", true},
        {"GATO\nCASA\nBOLA\n", 2, "BOLA", true},
        {"GATO CASA BOLA", 1, "CASA", true},
        {"  \t\nGATO\r\nCASA\r\n", 1, "CASA", true},
        {"GATO\nCASA\nBOLA", 7, "BOLA", false},   // curto: fica a última
        {"Imagens/a b.jpg\nX.jpg", 1, "b.jpg", true}, // branco no caminho desloca tudo
    };
    for (const Caso& c : casos) {
        Escreve(c.conteudo);
        std::string destino = "antes";
        EXPECT_EQ(LeEntrada(arquivo, c.k, destino), c.achou) << c.conteudo;
        EXPECT_EQ(destino, c.esperado) << c.conteudo;
    }
}

TEST_F(Catalogo, VinteEOitoEntradas)
{
    std::string conteudo;
    for (int i = 0; i < 28; ++i)
        conteudo += "P" + std::to_string(i) + "\n";
    Escreve(conteudo);
    std::string destino;
    for (int k = 0; k < 28; ++k) {
        ASSERT_TRUE(LeEntrada(arquivo, k, destino));
        EXPECT_EQ(destino, "P" + std::to_string(k));
    }
}

TEST_F(Catalogo, SemEntradaNadaMuda)
{
    struct Caso {
        const char* conteudo; // nullptr: o arquivo não existe
        int k;
    };
    const Caso casos[] = {{nullptr, 0}, {"", 0}, {" \n\t\r\n", 3}, {"GATO", -1}};
    for (const Caso& c : casos) {
        if (c.conteudo != nullptr)
            Escreve(c.conteudo);
        else
            std::remove(arquivo.c_str());
        std::string destino = "antes";
        EXPECT_FALSE(LeEntrada(arquivo, c.k, destino));
        EXPECT_EQ(destino, "antes");
    }
}

TEST_F(Catalogo, CincoPalavrasServemAtéAUltimaFigura)
{
    Escreve("UM\nDOIS\nTRES\nQUATRO\nCINCO\n");
    for (int k = 4; k < 28; ++k) {
        std::string destino;
        LeEntrada(arquivo, k, destino);
        EXPECT_EQ(destino, "CINCO") << k;
    }
}
