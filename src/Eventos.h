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

// Espera até `segundos` por um evento da janela; true se foi o pedido de
// fechar. Os outros eventos da janela são descartados.
bool PediuParaFechar(ALLEGRO_EVENT_QUEUE* fila_eventos_display, double segundos);

#endif
