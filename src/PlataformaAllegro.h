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

// Cala a OpenAL sem dispositivo (ver Reprodutor.cpp). Muda o ambiente do
// processo: chamada no começo, antes de qualquer thread. Mudado depois, pela
// thread que prepara o som, o ambiente trocava de lugar enquanto a Mesa o lia
// na thread das telas (um SIGSEGV em getenv ao fechar uma janela).
void PreparaAmbienteDoSom();

#endif
