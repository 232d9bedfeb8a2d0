// Leitura de JPEG para o jogo. O leitor da Allegro 5.2 lê além do fim de um
// arquivo cortado (e pode derrubar o programa); este lê o arquivo inteiro na
// memória e trata qualquer defeito como "imagem não carregou".
#ifndef LEITOR_JPEG_H
#define LEITOR_JPEG_H

#include <allegro5/allegro.h>

// Inicia o add-on de imagens e põe este leitor no lugar do dela para .jpg e
// .jpeg. Devolve o resultado de al_init_image_addon.
bool IniciaImagens();

// Carrega um JPEG; nulo quando o arquivo falta ou tem qualquer defeito.
ALLEGRO_BITMAP* CarregaJpeg(const char* caminho, int flags);

#endif
