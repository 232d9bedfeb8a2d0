// Tela do jogo.
#include "InterfaceIntermediaria.h"

#include "Audio.h"
#include "Catalogo.h"
#include "Eventos.h"
#include "Geometria.h"
#include "InterfaceFinal.h"
#include "LeitorJpeg.h"
#include "Lista.h"
#include "ListaDeLetras.h"
#include "Palavra.h"
#include "Tela.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

InterfaceIntermediaria::InterfaceIntermediaria(int w, int h) : largura(w), altura(h), tela_inter(nullptr) {}

std::string InterfaceIntermediaria::SorteiaImagem(int& n)
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    int k = std::rand() % 28;
    std::string caminho;
    LeEntrada("path_img.txt", k, caminho);
    n = k;
    return caminho;
}

bool InterfaceIntermediaria::Cria()
{
    if (!al_install_system(ALLEGRO_VERSION_INT, atexit)) {
        std::fputs("Falha ao inicializar a Allegro.\n", stderr);
        return true;
    }
    tela_inter = AbreJanela(largura, altura);
    if (tela_inter == nullptr) {
        std::fputs("Falha ao carregar o display.\n", stderr);
        return true;
    }
    al_set_window_title(tela_inter, "Quelvar - QX 2015");
    IniciaImagens();

    auto falha = [&](const std::string& mensagem) {
        std::fwrite(mensagem.data(), 1, mensagem.size(), stderr);
        Destroi(tela_inter);
        return true;
    };

    if (!MostraArquivo("Imagens/Tela_Intermediaria/fundo_tela_inter.jpg", 0, 0))
        return falha("Falha ao carregar imagem fundo.\n");
    int num = 0;
    std::string s = SorteiaImagem(num);
    // Sem a figura não há partida: o aviso é o próprio caminho.
    if (!MostraArquivo(s, 255, 50))
        return falha(s);
    // Um botão sem figura não é desenhado, mas a sua caixa continua valendo.
    MostraArquivo("Imagens/Tela_Intermediaria/botao_verificar.jpg", 300, 420);

    ListaDeLetras l;
    std::string palavra_sorteada = l.Cria(num);
    // A criança monta no máximo dez letras: de uma palavra maior bastam onze
    // para a comparação dar diferente, sem montar uma lista do tamanho de
    // uma palavra enorme de um catálogo estragado.
    Lista Sorteada;
    for (size_t i = 0; i < palavra_sorteada.size() && i <= NUM_LETRAS; ++i)
        Sorteada.InserirElemento(palavra_sorteada[i]);
    Palavra Word;
    Word.DesenhaEspaco(palavra_sorteada);

    Fila fila_eventos_display;
    Fila fila_eventos_mouse;
    if (const char* erro = PreparaFilas(tela_inter, fila_eventos_display, fila_eventos_mouse))
        return falha(erro);

    InterfaceFinal Final;
    int nro = 0;
    bool letras_clicadas[10] = {};
    int vet[10];
    const int tamanho = static_cast<int>(palavra_sorteada.length());
    bool fechou = false;

    while (true) {
        // Fechar a janela encerra o jogo, como na tela inicial.
        if (PediuParaFechar(fila_eventos_display.get(), 0.001)) {
            SomClique();
            fechou = true;
            break;
        }
        ALLEGRO_EVENT evento_mouse;
        al_wait_for_event(fila_eventos_mouse.get(), &evento_mouse);
        l.RetornaLetrasEmbaralhadas(vet);
        if (evento_mouse.type != ALLEGRO_EVENT_MOUSE_BUTTON_UP)
            continue;
        int x = evento_mouse.mouse.x;
        int y = evento_mouse.mouse.y;
        int i = LetraNoPonto(x, y);
        // Com a palavra completa as peças não respondem mais.
        if (i >= 0 && nro < tamanho) {
            if (!letras_clicadas[i]) {
                SomLetra();
                l.ApagaLetra(i, palavra_sorteada);
                Word.InsereLetra(vet[i], palavra_sorteada);
                Word.RetornaNumLetrasInseridas(nro);
            }
            letras_clicadas[i] = true;
        }
        if (CAIXA_VERIFICAR.Contem(x, y))
            break;
    }

    if (fechou) {
        Destroi(tela_inter);
        return true;
    }
    SomClique();
    bool resul = Sorteada.ComparaListas(Word.RetornaPalavraEmLista());
    Destroi(tela_inter);
    fila_eventos_display.reset();
    fila_eventos_mouse.reset();
    Final.Cria(resul);
    return true;
}

bool InterfaceIntermediaria::Destroi(ALLEGRO_DISPLAY* janela)
{
    FechaJanela(janela);
    if (janela == tela_inter)
        tela_inter = nullptr;
    return true;
}

ALLEGRO_DISPLAY* InterfaceIntermediaria::RetornaDisplay()
{
    return tela_inter;
}

InterfaceIntermediaria::~InterfaceIntermediaria() {}
