// Abertura e falha das telas.
#include "Abertura.h"

#include "Aviso.h"
#include "Icone.h"
#include "LeitorImagem.h"
#include "Tela.h"

#include <cstdlib>

bool InstalaAllegro()
{
    if (al_install_system(ALLEGRO_VERSION_INT, atexit))
        return true;
    Avisa(FALHA_ALLEGRO);
    return false;
}

ALLEGRO_DISPLAY* AbreTela(int largura, int altura, const char* titulo)
{
    ALLEGRO_DISPLAY* janela = AbreJanela(largura, altura);
    if (janela == nullptr) {
        Avisa(FALHA_DISPLAY);
        return nullptr;
    }
    al_set_window_title(janela, titulo);
    ApresentaJanela(janela);
    IniciaImagens();
    return janela;
}

ProximaTela FalhaNaTela(const std::string& mensagem, ALLEGRO_DISPLAY*& janela)
{
    Avisa(mensagem);
    if (janela != nullptr)
        FechaJanela(janela);
    janela = nullptr;
    return ProximaTela::Falha(mensagem);
}
