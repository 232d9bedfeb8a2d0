// Catálogos do jogo: arquivos de texto cujas entradas são palavras separadas
// por brancos ou quebras de linha (a estrutura de linhas não importa).
#ifndef CATALOGO_H
#define CATALOGO_H

#include "Arquivo.h"

#include <string>
#include <vector>

// Só o começo de um catálogo é lido: um catálogo de verdade tem poucos KiB.
constexpr std::size_t MAX_CATALOGO = 4 * MIB;

// Lê a entrada k (a partir de 0) do catálogo para `destino`. Se o arquivo
// tiver k entradas ou menos, fica a última; se não puder ser lido ou estiver
// vazio, `destino` fica como estava. Com k negativo nada é lido. Devolve
// true quando `destino` recebeu a entrada k.
bool LeEntrada(const std::string& arquivo, int k, std::string& destino);

// Quantas figuras o sorteio percorre: 28, como sempre, ou as que o pacote
// tem, quando palavras.txt e path_img.txt têm de 1 a 27 (o menor dos dois).
constexpr int NUM_FIGURAS = 28;
int NumeroDeFiguras();

// Um catálogo inteiro, lido de uma vez, e o que havia de estranho nele.
struct CatalogoLido {
    Leitura leitura = Leitura::falta;
    bool bom = false;      // começava pela marca de ordem de bytes do UTF-8
    bool cortado = false;  // passava de MAX_CATALOGO: o resto não conta
    std::vector<std::string> entradas;
};
CatalogoLido LeCatalogo(const std::string& arquivo);

#endif
