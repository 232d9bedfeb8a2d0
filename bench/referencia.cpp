// Programa de referência das medidas: o mínimo que um programa Allegro faz
// para mostrar uma figura numa janela de 800 x 600 e esperar o mouse.
// Roda na pasta do kit de cores; sai com um clique ou com o fechar.
#include "Caminhos.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_image.h>

int main()
{
    if (!al_init() || !al_init_image_addon() || !al_install_mouse())
        return 1;
    ALLEGRO_DISPLAY* janela = al_create_display(800, 600);
    ALLEGRO_BITMAP* figura = al_load_bitmap(FUNDO_INICIO);
    if (janela == nullptr || figura == nullptr)
        return 1;
    al_draw_bitmap(figura, 0, 0, 0);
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
