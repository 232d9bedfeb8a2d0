// Filas de eventos das telas.
#include "Eventos.h"

#include "Reprodutor.h"

const char* PreparaFilas(ALLEGRO_DISPLAY* janela, Fila& fila_eventos_display, Fila& fila_eventos_mouse)
{
    // As duas são criadas antes de qualquer teste.
    fila_eventos_display.reset(al_create_event_queue());
    fila_eventos_mouse.reset(al_create_event_queue());
    if (!fila_eventos_display)
        return "Falha ao criar fila de eventos do display.\n";
    if (!fila_eventos_mouse)
        return "Falha ao criar fila de eventos do mouse.\n";
    if (!al_install_mouse())
        return "Falha ao inicializar o mouse.\n";
    if (!al_set_system_mouse_cursor(janela, ALLEGRO_SYSTEM_MOUSE_CURSOR_DEFAULT))
        return "Falha ao atribuir ponteiro do mouse.\n";
    al_register_event_source(fila_eventos_display.get(), al_get_display_event_source(janela));
    al_register_event_source(fila_eventos_mouse.get(), al_get_mouse_event_source());
    return nullptr;
}

bool EsperaMouse(ALLEGRO_EVENT_QUEUE* fila_eventos_display, ALLEGRO_EVENT_QUEUE* fila_eventos_mouse, double segundos,
                 ALLEGRO_EVENT& evento_mouse)
{
    ALLEGRO_TIMEOUT timeout;
    ALLEGRO_EVENT evento;
    al_init_timeout(&timeout, segundos);
    int tem_eventos = al_wait_for_event_until(fila_eventos_display, &evento, &timeout);
    if (tem_eventos && evento.type == ALLEGRO_EVENT_DISPLAY_CLOSE)
        return false;
    al_wait_for_event(fila_eventos_mouse, &evento_mouse);
    // A soltura de um botão pode tocar um som (peça, Iniciar, Verificar).
    if (evento_mouse.type == ALLEGRO_EVENT_MOUSE_BUTTON_DOWN)
        AcordaVoz();
    return true;
}
