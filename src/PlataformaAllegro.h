// O que a costura esconde no Linux: a janela e a figura da Allegro, vistas
// só pelas unidades da Allegro (Tela, Eventos, Reprodutor e esta).
#ifndef PLATAFORMA_ALLEGRO_H
#define PLATAFORMA_ALLEGRO_H

#include "Plataforma.h"
#include "Tela.h"

#include <allegro5/allegro.h>

struct Janela {
    ALLEGRO_DISPLAY* display = nullptr;
    // Criadas por PreparaEventos; saem antes da janela.
    Fila fila_eventos_display;
    Fila fila_eventos_mouse;
};

struct Figura {
    ALLEGRO_BITMAP* bitmap = nullptr;
};

#endif
