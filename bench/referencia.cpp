// Programa de referência das medidas: o mínimo que um programa Allegro faz
// para mostrar uma figura numa janela de 800 x 600 e esperar o mouse.
// Roda na pasta do kit de cores; sai com um clique ou com o fechar. Com
// --tela-cheia, a janela ocupa a tela e a figura sai ampliada como no jogo.
#include "Caminhos.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_image.h>

#include <algorithm>
#include <cstring>

int main(int argc, char** argv)
{
    if (!al_init() || !al_init_image_addon() || !al_install_mouse())
        return 1;
    const bool cheia = argc > 1 && std::strcmp(argv[1], "--tela-cheia") == 0;
    int w = 800, h = 600;
    ALLEGRO_MONITOR_INFO tela;
    // Do tamanho da tela, no canto: o bench roda sem gerenciador de janelas,
    // e pedir ALLEGRO_FULLSCREEN_WINDOW ali faria a Allegro esperar 1 s.
    if (cheia && al_get_monitor_info(0, &tela)) {
        al_set_new_bitmap_flags(al_get_new_bitmap_flags() | ALLEGRO_MIN_LINEAR | ALLEGRO_MAG_LINEAR);
        w = tela.x2 - tela.x1;
        h = tela.y2 - tela.y1;
        al_set_new_window_position(tela.x1, tela.y1);
    }
    ALLEGRO_DISPLAY* janela = al_create_display(w, h);
    ALLEGRO_BITMAP* figura = al_load_bitmap(FUNDO_INICIO);
    if (janela == nullptr || figura == nullptr)
        return 1;
    const float s = std::min(w / 800.0f, h / 600.0f);
    al_draw_scaled_bitmap(figura, 0, 0, 800, 600, (w - 800 * s) / 2, (h - 600 * s) / 2, 800 * s, 600 * s, 0);
    al_flip_display();

    ALLEGRO_EVENT_QUEUE* fila = al_create_event_queue();
    al_register_event_source(fila, al_get_display_event_source(janela));
    al_register_event_source(fila, al_get_mouse_event_source());
    ALLEGRO_EVENT evento;
    do {
        al_wait_for_event(fila, &evento);
    } while (evento.type != ALLEGRO_EVENT_MOUSE_BUTTON_UP && evento.type != ALLEGRO_EVENT_DISPLAY_CLOSE);

    al_destroy_event_queue(fila);
    al_destroy_bitmap(figura);
    al_destroy_display(janela);
    return 0;
}
