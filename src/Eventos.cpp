// Filas de eventos das telas e a contagem da tela final.
#include "Eventos.h"

#include "Abertura.h"
#include "Aviso.h"
#include "PlataformaAllegro.h"

namespace {

// Temporizador e fila da contagem; novos a cada tela final.
ALLEGRO_TIMER* contador = nullptr;
ALLEGRO_EVENT_QUEUE* fila_contador = nullptr;

} // namespace

const char* PreparaEventos(Janela* tela)
{
    ALLEGRO_DISPLAY* janela = tela->display;
    Fila& fila_eventos_display = tela->fila_eventos_display;
    Fila& fila_eventos_mouse = tela->fila_eventos_mouse;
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
    // A janela também na fila do mouse, só para acordar a espera: uma janela
    // descoberta é redesenhada e o fechar atendido sem esperar o mouse.
    al_register_event_source(fila_eventos_mouse.get(), al_get_display_event_source(janela));
    return nullptr;
}

bool TrataEventoDaJanela(const ALLEGRO_EVENT& evento)
{
    switch (evento.type) {
    case ALLEGRO_EVENT_DISPLAY_CLOSE:
        return true;
    case ALLEGRO_EVENT_DISPLAY_EXPOSE:
    case ALLEGRO_EVENT_DISPLAY_SWITCH_IN:
    case ALLEGRO_EVENT_DISPLAY_RESIZE:
        // Sem compositor, o que estava por baixo de outra janela (ou da
        // janela minimizada) some da tela até o jogo desenhar de novo.
        Repinta(evento.display.source);
        return false;
    default:
        return false;
    }
}

bool EsperaSoltura(Janela* janela, int& x, int& y)
{
    ALLEGRO_EVENT_QUEUE* fila_eventos_display = janela->fila_eventos_display.get();
    ALLEGRO_EVENT_QUEUE* fila_eventos_mouse = janela->fila_eventos_mouse.get();
    ALLEGRO_EVENT evento;
    while (true) {
        // Toda a fila da janela primeiro: o fechar ganha de qualquer clique
        // que ainda não foi olhado.
        while (al_get_next_event(fila_eventos_display, &evento)) {
            if (TrataEventoDaJanela(evento))
                return false;
        }
        // Depois o mouse, evento a evento na ordem em que chegaram, até uma
        // soltura; um evento da janela no meio devolve a vez à janela.
        bool janela_na_vez = false;
        while (!janela_na_vez && al_get_next_event(fila_eventos_mouse, &evento)) {
            switch (evento.type) {
            case ALLEGRO_EVENT_MOUSE_BUTTON_DOWN:
                // A soltura de um botão pode tocar um som (peça, Iniciar, Verificar).
                AcordaVoz();
                break;
            case ALLEGRO_EVENT_MOUSE_BUTTON_UP:
                x = evento.mouse.x;
                y = evento.mouse.y;
                ParaPixelsDoJogo(x, y);
                return true;
            default:
                // Fora dos tipos do mouse, só a janela escreve nesta fila.
                janela_na_vez = evento.type < ALLEGRO_EVENT_MOUSE_AXES || evento.type > ALLEGRO_EVENT_MOUSE_WARPED;
                break;
            }
        }
        // Nada pendente: dorme, sem prazo, até um evento do mouse ou da janela.
        if (!janela_na_vez)
            al_wait_for_event(fila_eventos_mouse, nullptr);
    }
}

bool InicializarTempo()
{
    InstalaSistema();
    contador = al_create_timer(1.0);
    if (contador == nullptr) {
        Avisa("Falha ao criar timer.\n");
        return false;
    }
    fila_contador = al_create_event_queue();
    if (fila_contador == nullptr) {
        Avisa("Falha ao criar fila do contador.\n");
        al_destroy_timer(contador);
        contador = nullptr;
        return false;
    }
    al_register_event_source(fila_contador, al_get_timer_event_source(contador));
    return true;
}

void ContaSegundos(Janela* janela, int segundos)
{
    // Sem temporizador, os segundos do relógio.
    if (contador == nullptr || fila_contador == nullptr) {
        al_rest(segundos);
        return;
    }
    // A janela descoberta durante a contagem é redesenhada.
    if (janela != nullptr)
        al_register_event_source(fila_contador, al_get_display_event_source(janela->display));
    int seg = 0;
    while (seg < segundos) {
        al_start_timer(contador);
        ALLEGRO_EVENT evento;
        al_wait_for_event(fila_contador, &evento);
        // Da janela, só o redesenho vale: o fechar não encerra a contagem.
        if (evento.type == ALLEGRO_EVENT_TIMER)
            ++seg;
        else
            TrataEventoDaJanela(evento);
    }
}

void LiberaTempo()
{
    if (fila_contador != nullptr)
        al_destroy_event_queue(fila_contador);
    if (contador != nullptr)
        al_destroy_timer(contador);
    fila_contador = nullptr;
    contador = nullptr;
}
