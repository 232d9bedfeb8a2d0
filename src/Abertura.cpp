// Abertura e falha das telas.
#include "Abertura.h"

#include "LeitorImagem.h"
#include "Tela.h"

#include <cstdio>
#include <cstdlib>

bool InstalaAllegro()
{
    if (al_install_system(ALLEGRO_VERSION_INT, atexit))
        return true;
    std::fputs("Falha ao inicializar a Allegro.\n", stderr);
    return false;
}

ALLEGRO_DISPLAY* AbreTela(int largura, int altura, const char* titulo)
{
    ALLEGRO_DISPLAY* janela = AbreJanela(largura, altura);
    if (janela == nullptr) {
        std::fputs("Falha ao carregar o display.\n", stderr);
        return nullptr;
    }
    al_set_window_title(janela, titulo);
    IniciaImagens();
    return janela;
}

bool FalhaNaTela(const std::string& mensagem, ALLEGRO_DISPLAY*& janela)
{
    std::fwrite(mensagem.data(), 1, mensagem.size(), stderr);
    if (janela != nullptr)
        FechaJanela(janela);
    janela = nullptr;
    return true;
}
