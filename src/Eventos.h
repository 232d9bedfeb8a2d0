// Eventos das telas inicial e de jogo: uma fila para a janela e outra para o
// mouse. Cada volta do laço olha a janela por um instante e depois espera o
// mouse sem prazo, de modo que uma tela parada não gasta processador.
#ifndef EVENTOS_H
#define EVENTOS_H

#include "Tela.h"

#include <allegro5/allegro.h>

// Cria as duas filas, instala o mouse, dá à janela o cursor padrão e liga as
// fontes de eventos. Devolve a mensagem da falha, ou nullptr.
const char* PreparaFilas(ALLEGRO_DISPLAY* janela, Fila& fila_eventos_display, Fila& fila_eventos_mouse);

// Uma volta do laço de uma tela: espera até `segundos` por um evento da
// janela (os que não são o pedido de fechar são descartados) e depois, sem
// prazo, o próximo evento do mouse, em `evento_mouse`. false quando
// pediram para fechar.
bool EsperaMouse(ALLEGRO_EVENT_QUEUE* fila_eventos_display, ALLEGRO_EVENT_QUEUE* fila_eventos_mouse, double segundos,
                 ALLEGRO_EVENT& evento_mouse);

#endif
