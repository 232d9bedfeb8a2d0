// As ferramentas em Python usam os mesmos caminhos que o jogo: a cópia em
// tools/caminhos.py e a lista de arquivos fixos do montador de pacotes
// conferidas contra src/Caminhos.h.
#include "Alfabeto.h"
#include "Caminhos.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

std::string LeTexto(const std::string& relativo)
{
    std::ifstream entrada(std::string(QUELVAR_RAIZ) + "/" + relativo);
    return std::string(std::istreambuf_iterator<char>(entrada), std::istreambuf_iterator<char>());
}

// Linhas NOME = "valor" de um arquivo Python.
std::map<std::string, std::string> Constantes(const std::string& texto)
{
    std::map<std::string, std::string> constantes;
    static const std::regex linha(R"re(^([A-Z_]+) = "([^"]*)"$)re", std::regex::multiline);
    for (std::sregex_iterator it(texto.begin(), texto.end(), linha), fim; it != fim; ++it)
        constantes[(*it)[1]] = (*it)[2];
    return constantes;
}

TEST(Caminhos, CopiaEmPythonIgualAoJogo)
{
    const std::map<std::string, std::string> esperadas = {
        {"CATALOGO_FIGURAS", CATALOGO_FIGURAS}, {"CATALOGO_PALAVRAS", CATALOGO_PALAVRAS},
        {"CATALOGO_ALFABETO", CATALOGO_ALFABETO}, {"PASTA_FIGURAS", PASTA_FIGURAS},
        {"PASTA_LETRAS", PASTA_LETRAS},           {"FUNDO_INICIO", FUNDO_INICIO},
        {"TITULO_INICIO", TITULO_INICIO},         {"BOTAO_INICIAR", BOTAO_INICIAR},
        {"BOTAO_SAIR", BOTAO_SAIR},               {"FUNDO_JOGO", FUNDO_JOGO},
        {"BOTAO_VERIFICAR", BOTAO_VERIFICAR},     {"FUNDO_LETRA", FUNDO_LETRA},
        {"FUNDO_PALAVRA", FUNDO_PALAVRA},         {"FIGURA_FELIZ", FIGURA_FELIZ},
        {"FIGURA_TRISTE", FIGURA_TRISTE},         {"SOM_CLIQUE", SOM_CLIQUE},
        {"SOM_LETRA", SOM_LETRA},
    };
    EXPECT_EQ(Constantes(LeTexto("tools/caminhos.py")), esperadas);
}

// O montador é instalado sozinho, sem tools/caminhos.py ao lado.
TEST(Caminhos, MontadorCopiaTodosOsArquivosFixos)
{
    const std::string texto = LeTexto("tools/monta_pacote.py");
    const auto inicio = texto.find("\nFIXOS = [");
    ASSERT_NE(inicio, std::string::npos);
    const std::string lista = texto.substr(inicio, texto.find(']', inicio) - inicio);
    std::vector<std::string> fixos;
    static const std::regex literal(R"re("([^"]*)")re");
    for (std::sregex_iterator it(lista.begin(), lista.end(), literal), fim; it != fim; ++it)
        fixos.push_back((*it)[1]);
    EXPECT_EQ(fixos, std::vector<std::string>(std::begin(ARQUIVOS_FIXOS), std::end(ARQUIVOS_FIXOS)));
}

} // namespace

// As letras acentuadas, na ordem do catálogo, nos três lugares: o jogo
// (códigos Latin-1), tools/caminhos.py e o montador (letras em UTF-8).
TEST(Caminhos, LetrasAcentuadasNaMesmaOrdem)
{
    std::vector<std::string> do_jogo;
    for (unsigned char c : LETRAS_ACENTUADAS)
        do_jogo.push_back(std::string{static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))});
    static const std::regex par(R"re(\("([^"]+)", "([A-Z]_[a-z]+)"\))re");
    for (const char* arquivo : {"tools/caminhos.py", "tools/monta_pacote.py"}) {
        const std::string texto = LeTexto(arquivo);
        std::vector<std::string> letras;
        for (std::sregex_iterator it(texto.begin(), texto.end(), par), fim; it != fim; ++it)
            letras.push_back((*it)[1]);
        EXPECT_EQ(letras, do_jogo) << arquivo;
    }
}
