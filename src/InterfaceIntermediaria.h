// Tela do jogo: a figura, as dez peças, a palavra e o botão Verificar.
#ifndef INTERFACE_INTERMEDIARIA_H
#define INTERFACE_INTERMEDIARIA_H

#include "Cadeia.h"
#include "Plataforma.h"

#include <string>

class InterfaceIntermediaria {
public:
    InterfaceIntermediaria(int w, int h);
    // Joga uma partida; depois vem a tela final com o resultado, o fim (a
    // janela foi fechada) ou a falha da preparação.
    ProximaTela Cria();
    // Sorteia a figura da partida: devolve o caminho e guarda o número em n.
    std::string SorteiaImagem(int& n);
    bool Destroi(Janela* janela);
    Janela* RetornaDisplay();
    ~InterfaceIntermediaria();

private:
    int largura;
    int altura;
    Janela* tela_inter;
};

#endif
