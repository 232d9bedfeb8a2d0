// Quelvar: jogo de formar palavras.
#include "InterfaceInicio.h"

#include <cstdio>

int main()
{
    std::fputs("Quelvar - QX 2015\n"
               "Jogo de formar palavras\n"
               "Clique nas letras para escrever o nome da figura e depois em Verificar.\n",
               stdout);
    // O aviso tem de aparecer antes da primeira janela.
    std::fflush(stdout);
    InterfaceInicio GUI(800, 600);
    GUI.Cria();
    return 0;
}
