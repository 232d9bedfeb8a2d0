// verifica-conteudo rodado como o professor roda: confere a saída e o código
// de saída do programa.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Resultado {
    int codigo;
    std::vector<std::string> linhas;
};

// O stderr fica de fora: sem placa de som a Allegro reclama lá.
Resultado Roda(const std::string& argumentos)
{
    const std::string comando = std::string("'") + VERIFICA_CONTEUDO + "' " + argumentos
                                + " 2>/dev/null";
    Resultado r{-1, {}};
    FILE* saida = popen(comando.c_str(), "r");
    if (!saida)
        return r;
    std::string linha;
    for (int c; (c = std::fgetc(saida)) != EOF;) {
        if (c == '\n') {
            r.linhas.push_back(linha);
            linha.clear();
        } else {
            linha += static_cast<char>(c);
        }
    }
    if (!linha.empty())
        r.linhas.push_back(linha);
    const int estado = pclose(saida);
    r.codigo = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    return r;
}

std::string Pasta(const std::string& relativa)
{
    return std::string("'") + QUELVAR_RAIZ + "/" + relativa + "'";
}

} // namespace

TEST(VerificaConteudo, AceitaOConteudoDoJogoEAFixtureDeCores)
{
    for (const char* pasta : {"jogo", "tests/fixtures/cores"}) {
        const Resultado r = Roda(Pasta(pasta));
        EXPECT_EQ(r.codigo, 0) << pasta;
        EXPECT_EQ(r.linhas, std::vector<std::string>{"Conteúdo válido: 28 palavras, 26 letras."})
            << pasta;
    }
}

TEST(VerificaConteudo, ApontaCadaProblemaDoConteudoQuebrado)
{
    const std::vector<std::string> esperado = {
        "palavras.txt: 5 entradas; o jogo precisa de pelo menos 28",
        "path_img.txt: 4 entradas; o jogo precisa de pelo menos 28",
        "path_img.txt: 4 entradas, mas palavras.txt tem 5; os dois devem ter o mesmo número",
        "path_alfabeto.txt: 25 entradas; devem ser 26, de A a Z",
        "palavras.txt, entrada 2: \"CASA1\" tem caracteres fora de A-Z",
        "palavras.txt, entrada 3: \"ABCDEFGHIJK\" tem 11 caracteres; o máximo é 10",
        "palavras.txt, entrada 4: \"MAÇÃ\" tem caracteres fora de A-Z",
        "path_img.txt, entrada 2: \"Imagens/Figuras/falta.jpg\" não encontrado",
        "path_img.txt, entrada 3: \"Imagens/Figuras/grande.jpg\" tem 300x250; o máximo é "
        "290x250 (desenhada em (255, 50))",
        "path_img.txt, entrada 4: \"Imagens/Figuras/texto.jpg\" não pôde ser lido como imagem",
        "path_alfabeto.txt, entrada 2 (B): \"Imagens/Letras/B.jpg\" tem 70x68; deve ter 68x68",
        "Imagens/Tela_Inicial/titulo.jpg: tem 700x270; o máximo é 700x260 (desenhado em "
        "(100, 20), deve terminar antes dos botões)",
        "Imagens/Tela_Inicial/botao_iniciar.jpg: tem 300x101; deve ter 301x101",
        "Imagens/Tela_Inicial/bota_sair.jpg: não encontrado",
        "Imagens/Tela_Intermediaria/fundo_palavra.jpg: tem 701x88; o máximo é 700x300 "
        "(desenhado em (100, 300), deve caber na janela)",
        "Imagens/Tela_Final_Triste/triste.jpg: não pôde ser lido como imagem",
        "Sons/button-14.wav: não encontrado",
        "Sons/button-3.wav: não pôde ser lido como som",
        "18 problemas encontrados.",
    };
    const Resultado r = Roda(Pasta("tests/fixtures/conteudo_quebrado"));
    EXPECT_EQ(r.codigo, 1);
    EXPECT_EQ(r.linhas, esperado);
}

TEST(VerificaConteudo, PastaVaziaApontaCadaArquivoQueFalta)
{
    const std::filesystem::path vazia =
        std::filesystem::path(testing::TempDir()) / "verifica_conteudo_vazia";
    std::filesystem::remove_all(vazia);
    std::filesystem::create_directories(vazia);

    const Resultado r = Roda("'" + vazia.string() + "'");
    EXPECT_EQ(r.codigo, 1);
    // 3 catálogos, 10 imagens fixas e 2 sons.
    ASSERT_EQ(r.linhas.size(), 16u);
    EXPECT_EQ(r.linhas.front(), "palavras.txt: não encontrado");
    for (std::size_t i = 0; i + 1 < r.linhas.size(); ++i)
        EXPECT_NE(r.linhas[i].find(": não encontrado"), std::string::npos) << r.linhas[i];
    EXPECT_EQ(r.linhas.back(), "15 problemas encontrados.");
    std::filesystem::remove_all(vazia);
}

TEST(VerificaConteudo, SemPastaValidaNaoConfereNada)
{
    for (const char* argumentos : {"", "'/pasta/que/nao/existe'", "a b"}) {
        const Resultado r = Roda(argumentos);
        EXPECT_EQ(r.codigo, 2) << argumentos;
        EXPECT_TRUE(r.linhas.empty()) << argumentos;
    }
}
