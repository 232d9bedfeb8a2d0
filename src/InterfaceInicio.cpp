// Tela inicial.
#include "InterfaceInicio.h"

#include "Audio.h"
#include "Eventos.h"
#include "Geometria.h"
#include "InterfaceIntermediaria.h"
#include "LeitorJpeg.h"
#include "Tela.h"

#include <cstdio>

InterfaceInicio::InterfaceInicio(int w, int h) : largura(w), altura(h) {}

bool InterfaceInicio::Cria()
{
    bool continua_jogo = false;
    {
        if (!al_install_system(ALLEGRO_VERSION_INT, atexit)) {
            std::fputs("Falha ao inicializar a Allegro.\n", stderr);
            return true;
        }
        ALLEGRO_DISPLAY* tela_inicial = AbreJanela(largura, altura);
        if (tela_inicial == nullptr) {
            std::fputs("Falha ao carregar o display.\n", stderr);
            return true;
        }
        al_set_window_title(tela_inicial, "Quelvar - QX 2015");
        IniciaImagens();

        auto falha = [&](const char* mensagem) {
            std::fputs(mensagem, stderr);
            Destroi(tela_inicial);
            return true;
        };

        static const char* const arquivos[4] = {
            "Imagens/Tela_Inicial/fundo_tela_inicial.jpg",
            "Imagens/Tela_Inicial/titulo.jpg",
            "Imagens/Tela_Inicial/botao_iniciar.jpg",
            "Imagens/Tela_Inicial/bota_sair.jpg",
        };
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
                return falha(mensagens[i]);
        }
        for (int i = 0; i < 4; ++i) {
            MostraImagem(imagens[i].get(), posicoes[i][0], posicoes[i][1]);
            imagens[i].reset();
        }

        Fila fila_eventos_display;
        Fila fila_eventos_mouse;
        if (const char* erro = PreparaFilas(tela_inicial, fila_eventos_display, fila_eventos_mouse))
            return falha(erro);

        while (true) {
            if (PediuParaFechar(fila_eventos_display.get(), 0.005)) {
                SomClique();
                continua_jogo = false;
                break;
            }
            ALLEGRO_EVENT evento_mouse;
            al_wait_for_event(fila_eventos_mouse.get(), &evento_mouse);
            if (evento_mouse.type != ALLEGRO_EVENT_MOUSE_BUTTON_UP)
                continue;
            int x = evento_mouse.mouse.x;
            int y = evento_mouse.mouse.y;
            if (CAIXA_SAIR.Contem(x, y)) {
                SomClique();
                continua_jogo = false;
                break;
            }
            if (CAIXA_INICIAR.Contem(x, y)) {
                SomClique();
                continua_jogo = true;
                break;
            }
        }
        Destroi(tela_inicial);
    } // filas liberadas aqui, antes da próxima tela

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
