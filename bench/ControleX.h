// Entrada e leitura de tela pelo servidor X, para as medidas: cliques de
// verdade pela extensão XTest e pixels lidos com XGetImage na janela do jogo.
#ifndef CONTROLE_X_H
#define CONTROLE_X_H

#include <X11/Xlib.h>

#include <string>

struct Cor {
    int r, g, b;
};

// Tolerância por canal: as figuras do kit de cores são JPEG de uma cor só.
bool Parecida(Cor a, Cor b, int tolerancia = 12);
std::string Texto(Cor c);

// Relógio monotônico em segundos.
double Agora();
void Dorme(double segundos);

// Consulta `pronto` a cada `passo` segundos até dar certo; devolve os
// segundos desde `desde` no momento em que deu certo, ou -1 depois de
// `limite` segundos.
template <class F>
double Aguarda(F pronto, double desde, double limite, double passo)
{
    while (true) {
        if (pronto())
            return Agora() - desde;
        if (Agora() - desde > limite)
            return -1;
        Dorme(passo);
    }
}

class ControleX {
public:
    ControleX();
    ~ControleX();
    ControleX(const ControleX&) = delete;
    ControleX& operator=(const ControleX&) = delete;

    // Abre a conexão com $DISPLAY; false sem servidor ou sem XTest.
    bool Abre();

    // Janela de 800 x 600 mapeada mais acima; 0 se nenhuma.
    Window JanelaDoJogo();

    // Pixel (x, y) da janela do jogo, em coordenadas da janela. Procura a
    // janela de novo quando a anterior sumiu; false sem janela.
    bool Pixel(int x, int y, Cor& cor);

    // Clique com o botão 1 em (x, y) da janela: move, aperta, espera
    // `apertado` segundos e solta. Devolve o instante da soltura (depois do
    // XFlush que a envia), ou -1 sem janela.
    double Clica(int x, int y, double apertado = 0.05);

private:
    bool Origem(int& x, int& y);

    Display* tela = nullptr;
    Window janela = 0;
};

#endif
