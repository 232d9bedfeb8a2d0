// Tela inicial: título e os botões Iniciar e Sair.
#ifndef INTERFACE_INICIO_H
#define INTERFACE_INICIO_H

#include <allegro5/allegro.h>

class InterfaceInicio {
public:
    InterfaceInicio(int w, int h);
    // Roda a tela e, se a criança iniciar, toda a cadeia de telas seguinte.
    bool Cria();
    bool Destroi(ALLEGRO_DISPLAY* janela);
    ~InterfaceInicio();

private:
    int largura;
    int altura;
};

#endif
