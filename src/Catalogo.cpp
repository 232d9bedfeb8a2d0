// Leitura de uma entrada de catálogo: o único lugar do jogo que abre catálogos.
#include "Catalogo.h"

#include <fstream>

bool LeEntrada(const std::string& arquivo, int k, std::string& destino)
{
    std::ifstream entrada(arquivo);
    // A extração de string só apaga o destino quando há um token a ler, e
    // uma extração que falhou faz falhar todas as seguintes: por isso um
    // catálogo curto deixa a sua última entrada e um vazio não mexe em nada.
    int lidas = 0;
    for (int i = 0; i <= k && entrada >> destino; ++i)
        ++lidas;
    return k >= 0 && lidas == k + 1;
}
