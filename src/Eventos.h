// Eventos das telas na Allegro: uma fila para a janela e outra para o
// mouse. A janela vem sempre primeiro (o pedido de fechar vale antes de um
// clique ainda por tratar), e cada espera leva todos os eventos pendentes:
// um mouse rápido (500 a 2000 movimentos por segundo) não atrasa o clique, e
// uma tela parada não gasta processador. PreparaEventos, EsperaSoltura e a
// contagem da tela final moram aqui (ver Plataforma.h).
#ifndef EVENTOS_H
#define EVENTOS_H

#include <allegro5/allegro.h>

// Trata um evento da janela: redesenha quando ela volta a aparecer. Diz se
// é o pedido de fechar.
bool TrataEventoDaJanela(const ALLEGRO_EVENT& evento);

#endif
