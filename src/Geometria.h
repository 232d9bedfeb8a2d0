// Posições e caixas de clique das telas, em pixels da janela (800 x 600).
#ifndef GEOMETRIA_H
#define GEOMETRIA_H

// Retângulo de clique com as duas bordas incluídas em cada eixo.
struct Caixa {
    int x0, y0, x1, y1;
    bool Contem(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

constexpr int NUM_LETRAS = 10;
constexpr int LADO_LETRA = 68;
constexpr int PASSO = 78; // largura da letra mais o espaço entre letras
constexpr int Y_LETRAS = 500;
constexpr int Y_PALAVRA = 310;

// Canto superior esquerdo da peça i da fileira de letras.
constexpr int XDaLetra(int i) { return 15 + PASSO * i; }

constexpr Caixa CaixaDaLetra(int i)
{
    return Caixa{XDaLetra(i), Y_LETRAS, XDaLetra(i) + LADO_LETRA, Y_LETRAS + LADO_LETRA};
}

// Espaço k de uma palavra de tamanho letras, centrada em 800 pixels.
constexpr int XNaPalavra(int tamanho, int k)
{
    return PASSO * k + (800 - ((tamanho + 1) * 10 + tamanho * LADO_LETRA)) / 2 + 10;
}

// Peça sob o ponto, ou -1.
inline int LetraNoPonto(int x, int y)
{
    for (int i = 0; i < NUM_LETRAS; ++i) {
        if (CaixaDaLetra(i).Contem(x, y))
            return i;
    }
    return -1;
}

constexpr Caixa CAIXA_INICIAR{250, 280, 550, 380};
constexpr Caixa CAIXA_SAIR{250, 400, 550, 500};
constexpr Caixa CAIXA_VERIFICAR{300, 420, 500, 470};

#endif
