// Decodificação de PNG para o jogo e para o verificador de conteúdo, com os
// mesmos pixels do add-on de imagens. O leitor do add-on escreve os avisos
// da libpng no stderr do jogo e, num PNG estragado no meio, perde a memória
// da linha e a figura a cada carga; este decodifica da memória, calado, e
// libera tudo em qualquer saída.
#ifndef LEITOR_PNG_H
#define LEITOR_PNG_H

#include <allegro5/allegro.h>

#include <string>

// Decodifica os bytes de um PNG; nulo quando eles não dão uma figura.
ALLEGRO_BITMAP* DecodificaPng(const std::string& dados);

#endif
