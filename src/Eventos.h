// Eventos das telas inicial e de jogo: uma fila para a janela e outra para o
// mouse. A janela vem sempre primeiro (o pedido de fechar vale antes de um
// clique ainda por tratar), e cada espera leva todos os eventos pendentes:
// um mouse rápido (500 a 2000 movimentos por segundo) não atrasa o clique, e
// uma tela parada não gasta processador.
#ifndef EVENTOS_H
#define EVENTOS_H

#include "Tela.h"

#include <allegro5/allegro.h>

// Cria as duas filas, instala o mouse, dá à janela o cursor padrão e liga as
// fontes de eventos. Devolve a mensagem da falha, ou nullptr.
const char* PreparaFilas(ALLEGRO_DISPLAY* janela, Fila& fila_eventos_display, Fila& fila_eventos_mouse);

// Espera a próxima soltura de um botão do mouse, qualquer botão, e dá o
// ponto dela em pixels do jogo (800 x 600) em x e y. Enquanto espera,
// redesenha a janela descoberta ou restaurada. false quando pediram para
// fechar a janela.
bool EsperaSoltura(ALLEGRO_EVENT_QUEUE* fila_eventos_display, ALLEGRO_EVENT_QUEUE* fila_eventos_mouse, int& x, int& y);

// Trata um evento da janela: redesenha quando ela volta a aparecer. Diz se
// é o pedido de fechar.
bool TrataEventoDaJanela(const ALLEGRO_EVENT& evento);

#endif
