// Desenho nas janelas do jogo. Cada janela mostra tudo o que foi desenhado
// nela desde que abriu, e cada desenho aparece na hora: onde o driver guarda
// o buffer de trás entre flips, só a figura nova é desenhada; onde não guarda,
// o desenho acumula-se numa imagem fora da tela, apresentada inteira.
#ifndef TELA_H
#define TELA_H

#include <allegro5/allegro.h>

#include <memory>

struct LiberaBitmap {
    void operator()(ALLEGRO_BITMAP* imagem) const { al_destroy_bitmap(imagem); }
};
struct LiberaFila {
    void operator()(ALLEGRO_EVENT_QUEUE* fila) const { al_destroy_event_queue(fila); }
};

// Donos únicos: a imagem ou a fila é liberada quando o dono sai de cena.
using Bitmap = std::unique_ptr<ALLEGRO_BITMAP, LiberaBitmap>;
using Fila = std::unique_ptr<ALLEGRO_EVENT_QUEUE, LiberaFila>;

// Desenha `imagem` em (x, y) na janela atual e mostra. Com imagem nula só
// mostra o que já estava desenhado.
void DesenhaBitmap(ALLEGRO_BITMAP* imagem, int x, int y);

// Diz se a janela guarda o desenho no buffer de trás (só a figura nova é
// desenhada a cada vez) em vez de apresentar um quadro inteiro.
bool ApresentaPorRegiao(ALLEGRO_DISPLAY* janela);

// Ajusta o desenho do Mesa em software (ver Tela.cpp). Muda o ambiente do
// processo: chamada no começo de main, antes de qualquer thread.
void PreparaRasterizacao();

// Pede a tela cheia para as janelas que vierem. Sem o pedido, a tela cheia
// vem mesmo assim quando a tela não comporta a janela com a moldura.
void PedeTelaCheia(bool pedida);

// Cria uma janela de largura x altura, como al_create_display, mas de um
// jeito que a janela fechada não deixa memória para trás (ver Tela.cpp). Na
// tela cheia, a janela tem o tamanho da tela e os desenhos, feitos em pixels
// de largura x altura, aparecem ampliados, sem distorcer, com faixas pretas
// nas sobras.
ALLEGRO_DISPLAY* AbreDisplay(int largura, int altura);

// Mostra de novo tudo o que a janela já mostrou (depois de ela ficar coberta
// ou minimizada, ou de mudar de tamanho).
void Repinta(ALLEGRO_DISPLAY* janela);

// Leva um ponto da janela para os pixels em que o jogo desenha (os mesmos na
// janela comum; na tela cheia, os da imagem antes de ampliada).
void ParaPixelsDoJogo(int& x, int& y);

// Fecha a janela junto com o desenho guardado dela.
void FechaDisplay(ALLEGRO_DISPLAY* janela);

#endif
