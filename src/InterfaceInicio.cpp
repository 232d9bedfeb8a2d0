// Tela inicial.
#include "InterfaceInicio.h"

#include "Abertura.h"
#include "Audio.h"
#include "Caminhos.h"
#include "Eventos.h"
#include "Geometria.h"
#include "InterfaceIntermediaria.h"
#include "Tela.h"

InterfaceInicio::InterfaceInicio(int w, int h) : largura(w), altura(h) {}

bool InterfaceInicio::Cria()
{
    EsqueceFalha();
    if (!InstalaAllegro())
        return true;
    ALLEGRO_DISPLAY* tela_inicial = AbreTela(largura, altura, TITULO);
    if (tela_inicial == nullptr)
        return true;

    static const char* const arquivos[4] = {FUNDO_INICIO, TITULO_INICIO, BOTAO_INICIAR, BOTAO_SAIR};
    static const char* const mensagens[4] = {
        "Falha ao carregar imagem 1.\n",
        "Falha ao carregar imagem 2.\n",
        "Falha ao carregar imagem 3.\n",
        "Falha ao carregar imagem 4.\n",
    };
    static const int posicoes[4][2] = {{0, 0}, {100, 20}, {250, 280}, {250, 400}};
    Imagem imagens[4];
    for (int i = 0; i < 4; ++i) {
        imagens[i] = CarregaImagem(arquivos[i]);
        if (!imagens[i])
            return FalhaNaTela(mensagens[i], tela_inicial);
    }
    for (int i = 0; i < 4; ++i) {
        MostraImagem(imagens[i].get(), posicoes[i][0], posicoes[i][1]);
        imagens[i].reset();
    }

    Fila fila_eventos_display;
    Fila fila_eventos_mouse;
    if (const char* erro = PreparaFilas(tela_inicial, fila_eventos_display, fila_eventos_mouse))
        return FalhaNaTela(erro, tela_inicial);

    bool continua_jogo = false;
    ALLEGRO_EVENT evento_mouse;
    while (EsperaMouse(fila_eventos_display.get(), fila_eventos_mouse.get(), 0.005, evento_mouse)) {
        if (evento_mouse.type != ALLEGRO_EVENT_MOUSE_BUTTON_UP)
            continue;
        int x = evento_mouse.mouse.x;
        int y = evento_mouse.mouse.y;
        if (CAIXA_SAIR.Contem(x, y))
            break;
        if (CAIXA_INICIAR.Contem(x, y)) {
            continua_jogo = true;
            break;
        }
    }
    // Fechar, Sair e Iniciar: toda saída do laço toca o clique.
    SomClique();

    // Janela e filas saem antes da próxima tela.
    Destroi(tela_inicial);
    fila_eventos_display.reset();
    fila_eventos_mouse.reset();
    if (continua_jogo) {
        InterfaceIntermediaria GUI(800, 600);
        GUI.Cria();
    }
    return true;
}

bool InterfaceInicio::Destroi(ALLEGRO_DISPLAY* janela)
{
    FechaJanela(janela);
    return true;
}

InterfaceInicio::~InterfaceInicio() {}
