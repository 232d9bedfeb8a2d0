// Tela inicial.
#include "InterfaceInicio.h"

#include "Abertura.h"
#include "Audio.h"
#include "Caminhos.h"
#include "Desenho.h"
#include "Geometria.h"

InterfaceInicio::InterfaceInicio(int w, int h, bool sem_sair) : largura(w), altura(h), sem_sair(sem_sair) {}

ProximaTela InterfaceInicio::Cria()
{
    if (!InstalaSistema())
        return ProximaTela::Falha(FALHA_ALLEGRO);
    Janela* tela_inicial = AbreTela(largura, altura, TITULO);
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

    if (const char* erro = PreparaEventos(tela_inicial))
        return FalhaNaTela(erro, tela_inicial);

    bool continua_jogo = false;
    int x, y;
    while (EsperaSoltura(tela_inicial, x, y)) {
        if (CAIXA_SAIR.Contem(x, y) && !sem_sair)
            break;
        if (CAIXA_INICIAR.Contem(x, y)) {
            continua_jogo = true;
            break;
        }
    }
    // Fechar, Sair e Iniciar: toda saída do laço toca o clique.
    SomClique();

    // A janela, com os seus eventos, sai antes da próxima tela.
    Destroi(tela_inicial);
    return continua_jogo ? ProximaTela::Tela(ProximaTela::jogo) : ProximaTela::Fim();
}

bool InterfaceInicio::Destroi(Janela* janela)
{
    FechaJanela(janela);
    return true;
}

InterfaceInicio::~InterfaceInicio() {}
