// Tela final: a figura alegre ou triste por cinco segundos.
#ifndef INTERFACE_FINAL_H
#define INTERFACE_FINAL_H

#include "Cadeia.h"

#include <allegro5/allegro.h>

// Cria o temporizador de um segundo e a sua fila; false quando falta um deles.
bool InicializarTempo();

class InterfaceFinal {
public:
    InterfaceFinal();
    // Mostra o resultado por cinco segundos; depois vem a tela inicial.
    ProximaTela Cria(bool ganhou);
    void Destroi();
    ~InterfaceFinal();

private:
    ALLEGRO_DISPLAY* janela;
    ALLEGRO_BITMAP* imagem;
};

#endif
