// Entradas de catálogo: palavras separadas por qualquer branco.
#include "Catalogo.h"
#include "NaoComuns.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class Catalogo : public testing::Test {
protected:
    // Um arquivo por teste: o CTest roda os testes em paralelo.
    std::string arquivo = testing::TempDir() + "catalogo_" +
                          testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";

    // O nome tem o do teste, com acentos: em UTF-8, como o jogo o lê.
    void Escreve(const std::string& conteudo)
    {
        std::ofstream(std::filesystem::u8path(arquivo), std::ios::binary) << conteudo;
    }
    void TearDown() override { std::filesystem::remove(std::filesystem::u8path(arquivo)); }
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
            std::filesystem::remove(std::filesystem::u8path(arquivo));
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

TEST_F(Catalogo, MarcaDoBlocoDeNotasNaoEntraNaPrimeiraEntrada)
{
    Escreve("\xEF\xBB\xBFGATO\r\nCASA\r\n");
    std::string destino;
    EXPECT_TRUE(LeEntrada(arquivo, 0, destino));
    EXPECT_EQ(destino, "GATO");
    const CatalogoLido lido = LeCatalogo(arquivo);
    EXPECT_TRUE(lido.bom);
    EXPECT_EQ(lido.entradas, (std::vector<std::string>{"GATO", "CASA"}));
}

// Uma pasta ou uma FIFO no lugar do catálogo é um catálogo que falta, sem
// esperar por um escritor que nunca vem.
TEST_F(Catalogo, OQueNaoEArquivoComumEComoFalta)
{
    const NaoComuns especiais;
    for (const std::string& caminho : especiais.caminhos) {
        std::string destino = "antes";
        EXPECT_FALSE(LeEntrada(caminho, 0, destino)) << caminho;
        EXPECT_EQ(destino, "antes") << caminho;
        EXPECT_EQ(LeCatalogo(caminho).leitura, Leitura::nao_e_comum) << caminho;
    }
}

// Só o começo de um catálogo enorme é lido; as entradas dele valem.
TEST_F(Catalogo, CatalogoEnormeValeOComeco)
{
    Escreve("GATO CASA " + std::string(MAX_CATALOGO, 'x') + " BOLA");
    std::string destino;
    EXPECT_TRUE(LeEntrada(arquivo, 1, destino));
    EXPECT_EQ(destino, "CASA");
    const CatalogoLido lido = LeCatalogo(arquivo);
    EXPECT_TRUE(lido.cortado);
    ASSERT_EQ(lido.entradas.size(), 3u);
    EXPECT_EQ(lido.entradas[2].size(), MAX_CATALOGO - 10);
}

// O sorteio percorre todas as figuras de um pacote de 4 a 27 palavras, as
// 28 primeiras de um maior, e as 28 de sempre quando um catálogo falta.
TEST(NumeroDeFiguras, OMenorDosDoisCatalogosAte28)
{
    namespace fs = std::filesystem;
    const fs::path antes = fs::current_path();
    const fs::path pasta = fs::path(testing::TempDir()) / "numero_de_figuras";
    fs::create_directories(pasta);
    fs::current_path(pasta);
    auto entradas = [](int n) {
        std::string texto;
        for (int i = 0; i < n; ++i)
            texto += "E" + std::to_string(i) + "\n";
        return texto;
    };
    struct Caso {
        int palavras, figuras, esperado;
    };
    for (const Caso& c : {Caso{4, 4, 4}, Caso{27, 27, 27}, Caso{28, 28, 28}, Caso{29, 29, 28}, Caso{5, 28, 5},
                          Caso{28, 3, 3}, Caso{1, 1, 1}, Caso{0, 28, 28}, Caso{-1, 28, 28}}) {
        fs::remove("palavras.txt");
        if (c.palavras >= 0)
            std::ofstream("palavras.txt") << entradas(c.palavras);
        std::ofstream("path_img.txt", std::ios::trunc) << entradas(c.figuras);
        EXPECT_EQ(NumeroDeFiguras(), c.esperado) << c.palavras << " palavras, " << c.figuras << " figuras";
    }
    fs::current_path(antes);
    fs::remove_all(pasta);
}
