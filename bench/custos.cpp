// Quanto custa cada passo de um clique numa peça, com as funções do próprio
// jogo: o som (preparo + carga do arquivo + tocar), o catálogo reaberto, a
// figura decodificada de novo e o desenho mostrado (flip). A apresentação é a
// que a janela escolheu (por região onde o buffer de trás é guardado);
// QUELVAR_APRESENTACAO=inteira mede a outra. Com --tela-cheia, a janela
// ocupa a tela e cada desenho sai ampliado.
// Roda na pasta do kit de cores, com $DISPLAY e servidor de som.
//
// Uso: quelvar_custos [repetições] [--tela-cheia]
#include "Amostras.h"
#include "Audio.h"
#include "Caminhos.h"
#include "Catalogo.h"
#include "Desenho.h"
#include "Geometria.h"
#include "LeitorImagem.h"
#include "Relogio.h"
#include "Tela.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

// Devolve a mediana, em ms.
double Mede(const char* nome, int vezes, const std::function<void(int)>& passo,
            const std::function<void()>& depois = nullptr)
{
    Amostras t;
    for (int i = 0; i < vezes; ++i) {
        double a = Agora();
        passo(i);
        t.Poe((Agora() - a) * 1e3);
        if (depois)
            depois();
    }
    std::printf("%-58s %8.3f %8.3f\n", nome, t.Mediana(), t.P99());
    return t.Mediana();
}

} // namespace

int main(int argc, char** argv)
{
    int vezes = argc > 1 ? std::atoi(argv[1]) : 200;
    const bool tela_cheia = argc > 2 && std::string(argv[2]) == "--tela-cheia";
    PreparaRasterizacao();
    PedeTelaCheia(tela_cheia);
    // As figuras passam pelo leitor de JPEG do jogo, como no jogo.
    if (!al_install_system(ALLEGRO_VERSION_INT, atexit) || !IniciaImagens())
        return 1;
    ALLEGRO_DISPLAY* janela = AbreDisplay(800, 600);
    if (janela == nullptr)
        return 1;
    // A tela do jogo como ela fica: fundo, figura, botão, peças e palavra.
    MostraArquivo(FUNDO_JOGO, 0, 0);
    MostraArquivo(PASTA_FIGURAS + std::string("f05.jpg"), 255, 50);
    MostraArquivo(BOTAO_VERIFICAR, 300, 420);
    for (int i = 0; i < NUM_LETRAS; ++i)
        MostraArquivo(PASTA_LETRAS + std::string("A.jpg"), XDaLetra(i), Y_LETRAS);
    MostraArquivo(FUNDO_PALAVRA, 100, 300);
    SomLetra();
    Dorme(0.5);

    const bool por_regiao = ApresentaPorRegiao(janela);
    std::printf("apresentação %s, janela de %d x %d\n",
                por_regiao ? "por região (buffer de trás guardado)" : "inteira (quadro redesenhado a cada flip)",
                al_get_display_width(janela), al_get_display_height(janela));
    std::printf("%-58s %8s %8s\n", "passo de um clique (ms)", "mediana", "p99");
    std::string caminho;
    Mede("catálogo reaberto: LeEntrada(path_alfabeto.txt, k)", vezes,
         [&](int i) { LeEntrada(CATALOGO_ALFABETO, i % 26, caminho); });
    Mede("figura decodificada: al_load_bitmap de uma letra 68x68", vezes, [&](int i) {
        Imagem img = CarregaImagem(PASTA_LETRAS + std::string(1, static_cast<char>('A' + i % 26)) + ".jpg");
    });
    Mede("som relido: al_load_sample + al_destroy_sample", vezes, [&](int) {
        ALLEGRO_SAMPLE* s = al_load_sample(SOM_LETRA);
        al_destroy_sample(s);
    });
    Mede("preparo do som já feito: InicializarAudio(arquivo)", vezes,
         [&](int) { InicializarAudio(SOM_LETRA); });
    // Fora da conta: espera o som acabar, para que o próximo toque (um canal só).
    auto espera_som = [] { Dorme(0.2); };
    Mede("SomLetra inteiro (preparo, carga, tocar)", 20, [&](int) { SomLetra(); }, espera_som);
    Imagem letra = CarregaImagem(PASTA_LETRAS + std::string("B.jpg"));
    const double desenho = Mede("MostraImagem de uma letra 68x68 (desenho e flip)", vezes,
                                [&](int i) { MostraImagem(letra.get(), XNaPalavra(10, i % 10), Y_PALAVRA); });
    // Na tela cheia, um desenho até a tela: 1 ms por região, 4 ms inteira.
    if (tela_cheia) {
        const double meta = por_regiao ? 1.0 : 4.0;
        std::printf("%-58s %8.3f  meta mediana <= %.0f ms  %s\n", "  tela cheia: desenho mostrado", desenho, meta,
                    desenho <= meta ? "ok" : "FORA");
    }
    Mede("  só al_flip_display", vezes, [&](int) { al_flip_display(); });
    Mede("MostraArquivo de uma letra (carga + MostraImagem)", vezes,
         [&](int i) { MostraArquivo(PASTA_LETRAS + std::string("C.jpg"), XNaPalavra(10, i % 10), Y_PALAVRA); });
    Mede("clique inteiro: SomLetra, apaga a peça, põe a letra", 20, [&](int i) {
        SomLetra();
        MostraArquivo(FUNDO_LETRA, XDaLetra(i % 10), Y_LETRAS);
        LeEntrada(CATALOGO_ALFABETO, i % 26, caminho);
        MostraArquivo(caminho, XNaPalavra(10, i % 10), Y_PALAVRA);
    }, espera_som);

    // Troca de janela, como de uma tela para a seguinte: cada passo medido à
    // parte, na ordem do jogo, com a figura de 800 x 600 da tela final.
    const char* const passos[] = {
        "troca de janela: FechaDisplay",
        "  AbreDisplay (al_create_display)",
        "  figura 800x600 carregada (decodificada + textura)",
        "  1o MostraImagem da janela (1o desenho e 1o flip)",
        "  2o MostraImagem (uma letra)",
    };
    const int n_passos = sizeof passos / sizeof passos[0];
    Amostras tempos[n_passos];
    for (int i = 0; i < 10; ++i) {
        double t[n_passos + 1];
        t[0] = Agora();
        FechaDisplay(janela);
        t[1] = Agora();
        janela = AbreDisplay(800, 600);
        if (janela == nullptr)
            return 1;
        t[2] = Agora();
        Imagem figura = CarregaImagem(FIGURA_FELIZ);
        t[3] = Agora();
        MostraImagem(figura.get(), 0, 0);
        t[4] = Agora();
        MostraImagem(letra.get(), 100, 100);
        t[5] = Agora();
        for (int k = 0; k < n_passos; ++k)
            tempos[k].Poe((t[k + 1] - t[k]) * 1e3);
    }
    for (int k = 0; k < n_passos; ++k)
        std::printf("%-58s %8.3f %8.3f\n", passos[k], tempos[k].Mediana(), tempos[k].P99());
    FechaDisplay(janela);
    return 0;
}
