// Dígitos de 0 a 9 em ordem aleatória, sem repetir nenhum antes de dar os dez.
#ifndef NUMERO_ALEATORIO_SEM_REPETICAO_H
#define NUMERO_ALEATORIO_SEM_REPETICAO_H

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <vector>

// O estado é partilhado por todo o processo (inline: um só em todas as
// unidades). Quem chama dez vezes seguidas recebe uma permutação de 0 a 9.
inline int geraNumero()
{
    static int nro[11];
    static int contador;

    std::srand(static_cast<unsigned>(std::time(nullptr)));
    nro[0] = -1; // sentinela: o conjunto consultado nunca fica vazio
    int j = std::rand() % 10;

    std::vector<int> v(nro, nro + contador + 1);
    std::sort(v.begin(), v.end());
    while (std::binary_search(v.begin(), v.end(), j))
        j = std::rand() % 10;

    ++contador;
    nro[contador] = j;
    if (contador == 10)
        contador = 0;
    return j;
}

#endif
