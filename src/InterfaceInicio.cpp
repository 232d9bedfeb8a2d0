// Tela inicial.
#include "InterfaceInicio.h"

#include "Abertura.h"
#include "Audio.h"
#include "Caminhos.h"
#include "Eventos.h"
#include "Geometria.h"
#include "Tela.h"

InterfaceInicio::InterfaceInicio(int w, int h, bool sem_sair) : largura(w), altura(h), sem_sair(sem_sair) {}

ProximaTela InterfaceInicio::Cria()
{
    if (!InstalaAllegro())
        return ProximaTela::Falha(FALHA_ALLEGRO);
    ALLEGRO_DISPLAY* tela_inicial = AbreTela(largura, altura, TITULO);
    if (tela_inicial == nullptr)
        return ProximaTela::Falha(FALHA_DISPLAY);

    static const char* const arquivos[4] = {FUNDO_INICIO, TITULO_INICIO, BOTAO_INICIAR, BOTAO_SAIR};
    static const char* const mensagens[4] = {
        "Falha ao carregar imagem 1.\n",
        "Falha ao carregar imagem 2.\n",
        "Falha ao carregar imagem 3.\n",
        "Falha ao carregar imagem 4.\n",
    };
    static const int posicoes[4][2] = {{0, 0}, {100, 20}, {250, 280}, {250, 400}};
    // Sem Sair, o lugar do botão mostra só o fundo: um botão que aparece e
    // não responde confundiria a criança. Nem é carregado.
    const int figuras = sem_sair ? 3 : 4;
    Imagem imagens[4];
    for (int i = 0; i < figuras; ++i) {
        imagens[i] = CarregaImagem(arquivos[i]);
        if (!imagens[i])
            return FalhaNaTela(mensagens[i], tela_inicial);
    }
    for (int i = 0; i < figuras; ++i) {
        MostraImagem(imagens[i].get(), posicoes[i][0], posicoes[i][1]);
        imagens[i].reset();
    }

    Fila fila_eventos_display;
    Fila fila_eventos_mouse;
    if (const char* erro = PreparaFilas(tela_inicial, fila_eventos_display, fila_eventos_mouse))
        return FalhaNaTela(erro, tela_inicial);

    bool continua_jogo = false;
    int x, y;
    while (EsperaSoltura(fila_eventos_display.get(), fila_eventos_mouse.get(), x, y)) {
        if (CAIXA_SAIR.Contem(x, y) && !sem_sair)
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
    return continua_jogo ? ProximaTela::Tela(ProximaTela::jogo) : ProximaTela::Fim();
}

bool InterfaceInicio::Destroi(ALLEGRO_DISPLAY* janela)
{
    FechaJanela(janela);
    return true;
}

InterfaceInicio::~InterfaceInicio() {}
