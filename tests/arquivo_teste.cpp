// Leitura limitada e total de arquivos de fora, e o nome que o Windows recebe.
#include "Arquivo.h"
#include "NaoComuns.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class Arquivo : public testing::Test {
protected:
    // Um arquivo por teste: o CTest roda os testes em paralelo.
    std::string arquivo = testing::TempDir() + "arquivo_" +
                          testing::UnitTest::GetInstance()->current_test_info()->name() + ".bin";

    // O nome tem o do teste, com acentos: em UTF-8, como o jogo o lê.
    void Escreve(const std::string& conteudo) { std::ofstream(fs::u8path(arquivo), std::ios::binary) << conteudo; }
    void TearDown() override { fs::remove(fs::u8path(arquivo)); }
};

} // namespace

TEST_F(Arquivo, InteiroComecoETrechoRespeitamOLimite)
{
    Escreve("0123456789");
    struct Caso {
        std::size_t limite, ler;
        Leitura leitura;
        const char* dados;
    };
    const Caso casos[] = {
        {10, 10, Leitura::lido, "0123456789"},
        {9, 9, Leitura::grande_demais, ""},
        {10, 4, Leitura::lido, "0123"},
        {SIZE_MAX, 64, Leitura::lido, "0123456789"},
    };
    for (const Caso& c : casos) {
        std::string dados = "antes";
        std::size_t tamanho = 0;
        EXPECT_EQ(LeComeco(arquivo, c.limite, c.ler, dados, tamanho), c.leitura) << c.limite << " " << c.ler;
        EXPECT_EQ(dados, c.dados) << c.limite << " " << c.ler;
        EXPECT_EQ(tamanho, 10u);
    }
    std::string dados;
    EXPECT_EQ(LeArquivo(arquivo, 10, dados), Leitura::lido);
    EXPECT_EQ(dados, "0123456789");

    char trecho[4] = {};
    EXPECT_EQ(LeTrecho(arquivo, 10, 3, 4, trecho), Leitura::lido);
    EXPECT_EQ(std::string(trecho, 4), "3456");
    // O arquivo acaba antes do trecho pedido.
    EXPECT_EQ(LeTrecho(arquivo, 10, 8, 4, trecho), Leitura::erro_de_leitura);
    EXPECT_EQ(LeTrecho(arquivo, 9, 0, 1, trecho), Leitura::grande_demais);

    Escreve("");
    dados = "antes";
    EXPECT_EQ(LeArquivo(arquivo, 10, dados), Leitura::lido);
    EXPECT_EQ(dados, "");
}

TEST_F(Arquivo, FaltaENaoComumNuncaEsperam)
{
    std::string dados = "antes";
    char trecho[1];
    EXPECT_EQ(LeArquivo(arquivo + ".nao_existe", 10, dados), Leitura::falta);
    EXPECT_EQ(LeArquivo("", 10, dados), Leitura::falta);
    const NaoComuns especiais;
    for (const std::string& caminho : especiais.caminhos) {
        dados = "antes";
        EXPECT_EQ(LeArquivo(caminho, SIZE_MAX, dados), Leitura::nao_e_comum) << caminho;
        EXPECT_EQ(dados, "") << caminho;
        EXPECT_EQ(LeTrecho(caminho, SIZE_MAX, 0, 1, trecho), Leitura::nao_e_comum) << caminho;
    }
}

// Um arquivo esparso de 4 GiB e 10 bytes: com size_t de 32 bits o tamanho
// daria a volta e pareceria ter 10 bytes.
TEST_F(Arquivo, MaiorQue4GiBNaoDaAVolta)
{
#ifdef _WIN32
    // O NTFS não faz buracos sem pedir: seriam 4 GiB no disco. E lá o
    // size_t tem 64 bits.
    GTEST_SKIP();
#endif
    const std::uint64_t enorme = (std::uint64_t(1) << 32) + 10;
    {
        // Um byte no fim; o resto é buraco. (O truncate do emscripten 3.1.6
        // perde a metade alta do tamanho; o seek não.)
        std::ofstream saida(fs::u8path(arquivo), std::ios::binary);
        saida.seekp(static_cast<std::streamoff>(enorme - 1));
        saida.put('\0');
    }
    std::error_code erro;
    if (fs::file_size(fs::u8path(arquivo), erro) != enorme)
        GTEST_SKIP() << "sem arquivo esparso de 4 GiB aqui";
    std::string dados;
    std::size_t tamanho = 0;
    EXPECT_EQ(LeComeco(arquivo, MIB, 4, dados, tamanho), Leitura::grande_demais);
    EXPECT_EQ(LeComeco(arquivo, SIZE_MAX, 4, dados, tamanho), Leitura::lido);
    EXPECT_EQ(dados, std::string(4, '\0'));
    EXPECT_EQ(tamanho, enorme > SIZE_MAX ? SIZE_MAX : static_cast<std::size_t>(enorme));
}

TEST(CaminhoEmUtf16, Utf8OuJanelas1252)
{
    struct Caso {
        std::string bytes;
        std::u16string nome;
    };
    const Caso casos[] = {
        {"", u""},
        {"Imagens/Figuras/gato.jpg", u"Imagens/Figuras/gato.jpg"},
        {"\xC3\xA1rvore \xE2\x80\x93 p\xC3\xA3o", u"\u00E1rvore \u2013 p\u00E3o"},
        {"\xF0\x9F\x90\xB1.jpg", u"\U0001F431.jpg"},
        // Não é UTF-8: cada byte vira um caractere.
        {"\xE1rvore \x96 p\xE3o", u"\u00E1rvore \u2013 p\u00E3o"},
        {"\x80\x81\x9F", u"\u20AC\u0081\u0178"},
        {"\xC3\xA1\xE1", u"\u00C3\u00A1\u00E1"},     // um byte ruim decide tudo
        {"\xC0\xAF", u"\u00C0\u00AF"},               // sobrelonga
        {"\xED\xA0\x80", u"\u00ED\u00A0\u20AC"},     // substituto
        {"\xF4\x90\x80\x80", u"\u00F4\u0090\u20AC\u20AC"}, // além de U+10FFFF
        {"gato\xC3", u"gato\u00C3"},                 // sequência cortada
        {std::string("gato\0.jpg", 9), u"gato"},     // acaba no nulo, como no open()
    };
    for (const Caso& c : casos)
        EXPECT_EQ(CaminhoEmUtf16(c.bytes), c.nome) << c.bytes;
}

// O mesmo arquivo com nome acentuado, pedido em UTF-8 e em "ANSI". No
// Windows os dois chegam a ele; nos outros o nome são os bytes e só o UTF-8
// chega.
TEST_F(Arquivo, NomeAcentuadoEmUtf8EEmAnsi)
{
    const std::string base = testing::TempDir() + "arquivo_nomes_acentuados/";
    const fs::path pasta(base);
    fs::create_directories(pasta);
    std::ofstream(pasta / fs::path(u"\u00E1rvore \u2013 p\u00E3o.txt"), std::ios::binary) << "ok";
#ifdef _WIN32
    const Leitura em_ansi = Leitura::lido;
#else
    const Leitura em_ansi = Leitura::falta;
#endif
    std::string dados;
    EXPECT_EQ(LeArquivo(base + "\xC3\xA1rvore \xE2\x80\x93 p\xC3\xA3o.txt", 10, dados), Leitura::lido);
    EXPECT_EQ(dados, "ok");
    EXPECT_EQ(LeArquivo(base + "\xE1rvore \x96 p\xE3o.txt", 10, dados), em_ansi);
    fs::remove_all(pasta);
}
