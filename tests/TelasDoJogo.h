// As telas do jogo como um jogador as vê com o kit de cores: títulos, pontos
// de clique, pontos de prova de cada tela pronta e a partida lida da tela.
// Números escritos aqui de novo, sem src/Geometria.h: são o que se confere.
#ifndef QUELVAR_TESTE_TELAS_DO_JOGO_H
#define QUELVAR_TESTE_TELAS_DO_JOGO_H

#include "KitDeCores.h"
#include "X11Teste.h"

#include <array>
#include <optional>
#include <ostream>
#include <string>

inline const std::string TITULO = "Quelvar - QX 2015";
inline const std::string TITULO_FINAL = "Quelvar- QX 2015";

struct Ponto {
    int x, y;
};
inline void PrintTo(const Ponto& p, std::ostream* saida)
{
    *saida << "(" << p.x << ", " << p.y << ")";
}

constexpr Ponto PONTO_INICIAR{400, 330};
constexpr Ponto PONTO_SAIR{400, 450};
constexpr Ponto PONTO_VERIFICAR{400, 445};
constexpr Ponto PONTO_FIGURA{400, 175};
constexpr Ponto PONTO_FINAL{400, 300};

constexpr int LADO_PECA = 68;
constexpr Ponto CantoDaPeca(int i) { return Ponto{15 + 78 * i, 500}; }
constexpr Ponto CantoDoEspaco(int tamanho, int k) { return Ponto{405 - 39 * tamanho + 78 * k, 310}; }
constexpr Ponto CentroDaPeca(int i) { return Ponto{CantoDaPeca(i).x + 34, CantoDaPeca(i).y + 34}; }
constexpr Ponto CentroDoEspaco(int tamanho, int k)
{
    return Ponto{CantoDoEspaco(tamanho, k).x + 34, CantoDoEspaco(tamanho, k).y + 34};
}

// Figura que uma tela pronta mostra num ponto.
struct Prova {
    Ponto ponto;
    const char* figura;
    const char* oque;
};
// Na ordem em que são desenhadas.
extern const std::array<Prova, 4> PROVAS_INICIO;
// A área da palavra é a última coisa desenhada.
extern const std::array<Prova, 3> PROVAS_JOGO;

// O que um jogador vê numa tela de jogo.
struct Partida {
    int indice = -1;               // índice da figura (entrada do catálogo de figuras)
    std::string figura;            // caminho da figura
    std::string palavra;           // palavra da figura
    std::array<char, 10> letras{}; // letra de cada peça
};

// A partida na tela de jogo `w`; nullopt, com o porquê em `problema`, se a
// figura ou uma peça não se reconhece.
std::optional<Partida> LePartida(X11Teste& x, JanelaX w, const KitDeCores& kit, std::string* problema = nullptr);

// Um processo do jogo visto pela sua janela de cima, guardada entre leituras
// e procurada de novo quando some (troca de tela): para quem lê a tela muitas
// vezes por segundo, como o bench.
class VistaDoProcesso {
public:
    VistaDoProcesso(X11Teste& x, const KitDeCores& kit, pid_t pid) : x(x), kit(kit), pid(pid) {}

    JanelaX Atual();
    std::optional<Cor> Pixel(Ponto p);
    bool Mostra(Ponto p, const std::string& figura);
    // Clica no ponto da janela de cima com o botão apertado por um tempo,
    // como uma pessoa; o instante da soltura, ou -1 sem janela.
    double Clica(Ponto p, double apertado_s = 0.05);

    bool InicioPronto();
    // Tela de jogo inteira desenhada; a partida vai para `partida`.
    bool JogoPronto(Partida& partida);
    bool FinalPronto();
    // A letra da peça `peca` está no espaço `k` e a peça foi apagada.
    bool LetraColocada(const Partida& partida, int k, int peca);

private:
    X11Teste& x;
    const KitDeCores& kit;
    pid_t pid;
    JanelaX janela = NENHUMA_JANELA;
};

#endif
