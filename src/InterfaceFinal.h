// Tela final: a figura alegre ou triste por cinco segundos, depois uma nova
// tela inicial.
#ifndef INTERFACE_FINAL_H
#define INTERFACE_FINAL_H

#include <allegro5/allegro.h>

// Cria o temporizador de um segundo e a sua fila; false quando falta um deles.
bool InicializarTempo();

class InterfaceFinal {
public:
    InterfaceFinal();
    void Cria(bool ganhou);
    void Destroi();
    ~InterfaceFinal();

private:
    ALLEGRO_DISPLAY* janela;
    ALLEGRO_BITMAP* imagem;
};

#endif
