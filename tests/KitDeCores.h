// O kit de cores (tests/fixtures/cores): cada figura é de uma cor só, então
// uma cor lida na tela diz qual figura está ali. Também o leitor de
// catálogos dos testes, do bench e das ferramentas.
#ifndef QUELVAR_TESTE_KIT_DE_CORES_H
#define QUELVAR_TESTE_KIT_DE_CORES_H

#include "Cores.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Os brancos que separam as entradas de um catálogo (os de >> no locale "C").
bool Branco(char c);
// Entradas de um texto de catálogo como o jogo as lê: a marca de ordem de
// bytes do começo (que o Bloco de Notas grava) não faz parte da primeira.
std::vector<std::string> Entradas(const std::string& texto);
// Entradas de um arquivo de catálogo; lança std::runtime_error se não abre.
std::vector<std::string> LeEntradas(const std::filesystem::path& arquivo);

struct KitDeCores {
    // Lê cores.txt e os três catálogos da pasta (26 ou 38 letras); lança
    // std::runtime_error se falta algo ou um catálogo é curto.
    static KitDeCores Carrega(const std::filesystem::path& pasta);

    Cor CorDe(const std::string& caminho) const { return cores.CorDe(caminho); }
    // Letras com um byte cada: as acentuadas em Latin-1, como no jogo.
    Cor CorDaLetra(char letra) const;
    // Figura (índice do catálogo) ou letra cuja cor é `cor`.
    std::optional<int> FiguraDaCor(Cor cor) const;
    std::optional<char> LetraDaCor(Cor cor) const;

    std::filesystem::path pasta;
    Cores cores;
    std::vector<std::string> figuras, palavras, alfabeto;
};

#endif
