// Quanto custa cada passo de um clique numa peça, com as funções do próprio
// jogo: o som (preparo + carga do arquivo + tocar), o catálogo reaberto, a
// figura decodificada de novo e o desenho mostrado (flip). A apresentação é a
// que a janela escolheu (por região onde o buffer de trás é guardado);
// QUELVAR_APRESENTACAO=inteira mede a outra.
// Roda na pasta do kit de cores, com $DISPLAY e servidor de som.
//
// Uso: quelvar_custos [repetições]
#include "Audio.h"
#include "Catalogo.h"
#include "Geometria.h"
#include "Tela.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>
#include <allegro5/allegro_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace {

double Agora()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Quantil(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(q * static_cast<double>(v.size()) + 0.999999);
    return v[std::min(v.size(), std::max<size_t>(i, 1)) - 1];
}

void Mede(const char* nome, int vezes, const std::function<void(int)>& passo,
          const std::function<void()>& depois = nullptr)
{
    std::vector<double> t;
    for (int i = 0; i < vezes; ++i) {
        double a = Agora();
        passo(i);
        t.push_back((Agora() - a) * 1e3);
        if (depois)
            depois();
    }
    std::printf("%-58s %8.3f %8.3f\n", nome, Quantil(t, 0.5), Quantil(t, 0.99));
}

} // namespace

int main(int argc, char** argv)
{
    int vezes = argc > 1 ? std::atoi(argv[1]) : 200;
    if (!al_install_system(ALLEGRO_VERSION_INT, atexit) || !al_init_image_addon())
        return 1;
    ALLEGRO_DISPLAY* janela = AbreJanela(800, 600);
    if (janela == nullptr)
        return 1;
    // A tela do jogo como ela fica: fundo, figura, botão, peças e palavra.
    MostraArquivo("Imagens/Tela_Intermediaria/fundo_tela_inter.jpg", 0, 0);
    MostraArquivo("Imagens/Figuras/f05.jpg", 255, 50);
    MostraArquivo("Imagens/Tela_Intermediaria/botao_verificar.jpg", 300, 420);
    for (int i = 0; i < NUM_LETRAS; ++i)
        MostraArquivo("Imagens/Letras/A.jpg", XDaLetra(i), Y_LETRAS);
    MostraArquivo("Imagens/Tela_Intermediaria/fundo_palavra.jpg", 100, 300);
    SomLetra();
    al_rest(0.5);

    std::printf("apresentação %s\n", ApresentaPorRegiao(janela) ? "por região (buffer de trás guardado)"
                                                              : "inteira (quadro redesenhado a cada flip)");
    std::printf("%-58s %8s %8s\n", "passo de um clique (ms)", "mediana", "p99");
    std::string caminho;
    Mede("catálogo reaberto: LeEntrada(path_alfabeto.txt, k)", vezes,
         [&](int i) { LeEntrada("path_alfabeto.txt", i % 26, caminho); });
    Mede("figura decodificada: al_load_bitmap de uma letra 68x68", vezes, [&](int i) {
        Imagem img = CarregaImagem("Imagens/Letras/" + std::string(1, static_cast<char>('A' + i % 26)) + ".jpg");
    });
    Mede("som relido: al_load_sample + al_destroy_sample", vezes, [&](int) {
        ALLEGRO_SAMPLE* s = al_load_sample("Sons/button-3.wav");
        al_destroy_sample(s);
    });
    Mede("preparo do som já feito: InicializarAudio(arquivo)", vezes,
         [&](int) { InicializarAudio("Sons/button-3.wav"); });
    // Fora da conta: espera o som acabar, para que o próximo toque (um canal só).
    auto espera_som = [] { al_rest(0.2); };
    Mede("SomLetra inteiro (preparo, carga, tocar)", 20, [&](int) { SomLetra(); }, espera_som);
    Imagem letra = CarregaImagem("Imagens/Letras/B.jpg");
    Mede("MostraImagem de uma letra 68x68 (desenho e flip)", vezes,
         [&](int i) { MostraImagem(letra.get(), XNaPalavra(10, i % 10), Y_PALAVRA); });
    Mede("  só al_flip_display", vezes, [&](int) { al_flip_display(); });
    Mede("MostraArquivo de uma letra (carga + MostraImagem)", vezes,
         [&](int i) { MostraArquivo("Imagens/Letras/C.jpg", XNaPalavra(10, i % 10), Y_PALAVRA); });
    Mede("clique inteiro: SomLetra, apaga a peça, põe a letra", 20, [&](int i) {
        SomLetra();
        MostraArquivo("Imagens/Tela_Intermediaria/fundo_letra.jpg", XDaLetra(i % 10), Y_LETRAS);
        LeEntrada("path_alfabeto.txt", i % 26, caminho);
        MostraArquivo(caminho, XNaPalavra(10, i % 10), Y_PALAVRA);
    }, espera_som);
    FechaJanela(janela);
    return 0;
}
