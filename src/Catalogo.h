// Catálogos do jogo: arquivos de texto cujas entradas são palavras separadas
// por brancos ou quebras de linha (a estrutura de linhas não importa).
#ifndef CATALOGO_H
#define CATALOGO_H

#include <string>

// Lê a entrada k (a partir de 0) do catálogo para `destino`, abrindo o arquivo
// do começo. Se o arquivo tiver k entradas ou menos, fica a última; se não
// existir ou estiver vazio, `destino` fica como estava. Com k negativo nada é
// lido. Devolve true quando `destino` recebeu a entrada k.
bool LeEntrada(const std::string& arquivo, int k, std::string& destino);

#endif
