// A figura de cada letra, pelo catálogo do alfabeto.
#include "Alfabeto.h"

#include "Caminhos.h"
#include "Catalogo.h"

bool CaminhoDaLetra(int codigo, std::string& caminho)
{
    const int k = EntradaDaLetra(codigo);
    if (k < 0)
        return false;
    std::string lido;
    const bool achou = LeEntrada(CATALOGO_ALFABETO, k, lido);
    // A-Z: um catálogo curto dá a sua última entrada, como sempre deu.
    if (achou || k < NUM_LETRAS_AZ)
        caminho = lido;
    return !caminho.empty();
}
