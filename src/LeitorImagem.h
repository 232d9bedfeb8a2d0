// Leitura das figuras do jogo e do verificador de conteúdo, nos formatos que
// o add-on de imagens carrega (menos WebP e DDS, ver FormatoDoJogo). O arquivo é lido, limitado, na
// memória; o cabeçalho é conferido antes de qualquer pixel; só então os bytes
// vão ao decodificador: o do jogo para JPEG e PNG, o do add-on para os outros.
#ifndef LEITOR_IMAGEM_H
#define LEITOR_IMAGEM_H

#include "CabecalhoImagem.h"

#include <allegro5/allegro.h>

#include <string>

// Inicia o add-on de imagens e põe este leitor no lugar do dele no
// al_load_bitmap. Devolve o resultado de al_init_image_addon.
bool IniciaImagens();

// Carrega uma figura; nula quando o arquivo falta, passa de um limite ou não
// dá uma figura.
ALLEGRO_BITMAP* CarregaFigura(const std::string& caminho, ExameImagem& exame);
// O mesmo, a partir dos bytes do arquivo; o caminho só diz a extensão.
ALLEGRO_BITMAP* DecodificaFigura(const std::string& dados, const std::string& caminho, ExameImagem& exame);
// Decodifica bytes de cabeçalho já conferido (ExaminaImagem); a orientação
// EXIF de um JPEG vai para `orientacao`, quando dada.
ALLEGRO_BITMAP* DecodificaBitmap(const std::string& dados, const CabecalhoImagem& cabecalho, int* orientacao = nullptr);

#endif
