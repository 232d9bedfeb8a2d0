// Decodificação de JPEG para o jogo e para o verificador de conteúdo. O
// leitor da Allegro 5.2 lê além do próprio buffer quando o arquivo acaba
// antes da hora (e pode derrubar o programa); este decodifica da memória,
// recusa pelo cabeçalho as figuras grandes demais e trata o fim prematuro
// como "imagem não carregou". Dados corrompidos no meio da figura são
// mostrados como o add-on os mostra: com o defeito à vista.
#ifndef LEITOR_JPEG_H
#define LEITOR_JPEG_H

#include "Arquivo.h"
#include "CabecalhoImagem.h"

#include <allegro5/allegro.h>

#include <string>

// O que a leitura de um JPEG encontrou, para quem precisa dizer por que uma
// figura não carrega.
struct ExameJpeg {
    Leitura leitura = Leitura::falta;
    bool cabecalho = false;      // o cabeçalho foi lido: largura e altura valem
    int largura = 0;
    int altura = 0;
    bool grande_demais = false;  // pixels além dos limites acima
    int orientacao = 1;          // orientação EXIF; 1 é a normal
};

// Decodifica os bytes de um JPEG; nulo quando eles não dão uma figura.
ALLEGRO_BITMAP* DecodificaJpeg(const std::string& dados, ExameJpeg& exame);

#endif
