// Acesso de teste a um servidor X: janelas por título, pixels lidos do
// servidor, mouse de verdade pelo XTest e o pedido de fechar da janela.
#ifndef QUELVAR_TESTE_X11_H
#define QUELVAR_TESTE_X11_H

#include "Cores.h"

#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

// Sem o Xlib.h aqui: as macros dele (None, Bool, Status) colidem com o gtest.
struct _XDisplay;
// Identificador de janela do X (XID), o mesmo de al_get_x_window_id.
using JanelaX = unsigned long;
constexpr JanelaX NENHUMA_JANELA = 0;

// Imagem de uma janela como o servidor a mostra.
struct ImagemJanela {
    int largura = 0;
    int altura = 0;
    std::vector<Cor> pixels; // linha a linha

    Cor Pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * largura + x]; }
};

class X11Teste {
public:
    // Abre o display de $DISPLAY; lança std::runtime_error se não abrir ou
    // se faltar a extensão XTest.
    X11Teste();
    // O mesmo num display dado (":N"), como o de um XvfbProprio.
    explicit X11Teste(const std::string& nome_display);
    ~X11Teste();
    X11Teste(const X11Teste&) = delete;
    X11Teste& operator=(const X11Teste&) = delete;

    // Janelas de primeiro nível visíveis com exatamente este título (WM_NAME
    // ou _NET_WM_NAME); com pid != 0 só as que têm esse _NET_WM_PID.
    std::vector<JanelaX> ProcuraJanelas(const std::string& titulo, pid_t pid = 0);
    // A janela de um cliente com o título, também dentro da moldura de um
    // gerenciador de janelas; NENHUMA_JANELA no fim do prazo.
    JanelaX EsperaCliente(const std::string& titulo, double prazo_s);
    // A janela visível de cima do processo, qualquer que seja o título;
    // NENHUMA_JANELA se ele não tem.
    JanelaX JanelaDe(pid_t pid);
    // Espera uma janela com o título que não seja `exceto`. NENHUMA_JANELA no fim do prazo.
    JanelaX EsperaJanela(const std::string& titulo, double prazo_s, pid_t pid = 0, JanelaX exceto = NENHUMA_JANELA);
    // A janela deixou de existir (ou de estar visível) dentro do prazo?
    bool EsperaSumir(JanelaX janela, double prazo_s);
    bool Visivel(JanelaX janela);
    std::string Titulo(JanelaX janela);
    pid_t PidDa(JanelaX janela);
    // As duas partes da WM_CLASS (nome, classe); vazias se não há.
    std::pair<std::string, std::string> Classe(JanelaX janela);
    // Largura e altura de cada ícone de _NET_WM_ICON, na ordem.
    std::vector<std::pair<int, int>> Icones(JanelaX janela);

    // Pixels lidos do servidor (XGetImage). Vazio se a janela sumiu.
    std::optional<Cor> LePixel(JanelaX janela, int x, int y);
    std::optional<ImagemJanela> LeImagem(JanelaX janela);
    // Espera o pixel (x, y) chegar perto de `cor`; o desenho de outro
    // processo chega quando chega.
    bool EsperaCor(JanelaX janela, int x, int y, Cor cor, int tolerancia, double prazo_s);

    // Eventos reais de mouse (XTest), em coordenadas da janela.
    // false quando a janela não existe mais (nada é movido).
    bool MovePonteiro(JanelaX janela, int x, int y);
    void Pressiona(int botao);
    void Solta(int botao);
    // Move até (x, y), aperta o botão (1 esquerdo, 2 meio, 3 direito) e o
    // solta `apertado_s` segundos depois. Devolve o instante (Agora()) em
    // que a soltura foi mandada. Lança std::runtime_error se a janela não
    // existe mais.
    double Clica(JanelaX janela, int x, int y, int botao = 1, double apertado_s = 0);
    // O que o botão de fechar de um gerenciador de janelas mandaria.
    void PedeFechar(JanelaX janela);

    // Daqui em diante, os pontos dados a LePixel, EsperaCor, MovePonteiro e
    // Clica são do jogo (800 x 600) e caem no meio do pixel ampliado de uma
    // janela de tela cheia largura x altura, com as faixas nas sobras.
    void UsaTelaCheia(int largura, int altura);
    // Daqui em diante, a área do jogo (800 x 600) fica embaixo e no meio da
    // janela X, dentro de uma moldura desenhada pelo próprio programa: a do
    // Windows, no Wine sem gerenciador de janelas. Pontos e imagens são os
    // dela.
    void UsaMolduraDentro();
    // Tamanho da tela (da janela raiz).
    int LarguraDaTela();
    int AlturaDaTela();

    // Movimentos do ponteiro sobre a janela, `por_segundo` por `segundos`,
    // num vaivém dentro do retângulo dado (pontos do jogo), como um mouse
    // rápido; devolve quantos foram mandados.
    int MoveSemParar(JanelaX janela, int x0, int y0, int x1, int y1, int por_segundo, double segundos);

    // Outra janela, de outro cliente X, por cima de tudo (coordenadas da
    // tela), pintada de uma cor só; e a retirada dela.
    JanelaX CobreCom(int x, int y, int largura, int altura, Cor cor);
    void Descobre(JanelaX cobertura);
    // Minimiza e restaura pelo gerenciador de janelas (ICCCM e EWMH).
    void Minimiza(JanelaX janela);
    void Restaura(JanelaX janela);

private:
    // Janelas de primeiro nível visíveis, de baixo para cima.
    std::vector<JanelaX> JanelasVisiveis();

    // Ponto do jogo no ponto da janela (o mesmo sem tela cheia).
    void NaJanela(JanelaX janela, int& x, int& y);
    // Onde começa a área do jogo na janela: (0, 0) sem moldura dentro.
    std::pair<int, int> AreaDoJogo(JanelaX janela);

    _XDisplay* display = nullptr;
    JanelaX raiz = NENHUMA_JANELA;
    double escala = 1;
    bool moldura_dentro = false;
    int origem_x = 0;
    int origem_y = 0;
};

#endif
