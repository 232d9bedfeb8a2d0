// Leitura de JPEG para o jogo e para o verificador de conteúdo. O leitor da
// Allegro 5.2 lê além do fim de um arquivo cortado (e pode derrubar o
// programa); este lê o arquivo, limitado, na memória, recusa pelo cabeçalho
// as figuras grandes demais e trata dados perdidos como "imagem não carregou".
#ifndef LEITOR_JPEG_H
#define LEITOR_JPEG_H

#include "Arquivo.h"

#include <allegro5/allegro.h>

#include <string>

// Limites de uma figura: do arquivo e dos pixels que ele declara.
constexpr std::size_t MAX_ARQUIVO_IMAGEM = 64 * MIB;
constexpr int MAX_LADO_IMAGEM = 8192;
constexpr long MAX_PIXELS_IMAGEM = 16L * 1024 * 1024;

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

// Inicia o add-on de imagens e põe este leitor no lugar do dela para .jpg e
// .jpeg. Devolve o resultado de al_init_image_addon.
bool IniciaImagens();

// Carrega um JPEG; nulo quando o arquivo falta ou tem qualquer defeito.
ALLEGRO_BITMAP* CarregaJpeg(const char* caminho, int flags);
ALLEGRO_BITMAP* CarregaJpeg(const std::string& caminho, ExameJpeg& exame);
// O mesmo, a partir dos bytes do arquivo.
ALLEGRO_BITMAP* DecodificaJpeg(const std::string& dados, ExameJpeg& exame);

#endif
