// Tela do jogo: a figura, as dez peças, a palavra e o botão Verificar.
#ifndef INTERFACE_INTERMEDIARIA_H
#define INTERFACE_INTERMEDIARIA_H

#include <allegro5/allegro.h>

#include <string>

class InterfaceIntermediaria {
public:
    InterfaceIntermediaria(int w, int h);
    // Joga uma partida e roda a tela final com o resultado.
    bool Cria();
    // Sorteia a figura da partida: devolve o caminho e guarda o número em n.
    std::string SorteiaImagem(int& n);
    bool Destroi(ALLEGRO_DISPLAY* janela);
    ALLEGRO_DISPLAY* RetornaDisplay();
    ~InterfaceIntermediaria();

private:
    int largura;
    int altura;
    ALLEGRO_DISPLAY* tela_inter;
};

#endif
