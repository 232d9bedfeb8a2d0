// Abertura e falha das telas.
#include "Abertura.h"

#include "Aviso.h"
#include "Icone.h"
#include "LeitorJpeg.h"
#include "Tela.h"

#include <cstdlib>

bool InstalaAllegro()
{
    if (al_install_system(ALLEGRO_VERSION_INT, atexit))
        return true;
    Avisa("Falha ao inicializar a Allegro.\n");
    GuardaFalha("Falha ao inicializar a Allegro.\n");
    return false;
}

ALLEGRO_DISPLAY* AbreTela(int largura, int altura, const char* titulo)
{
    ALLEGRO_DISPLAY* janela = AbreJanela(largura, altura);
    if (janela == nullptr) {
        Avisa("Falha ao carregar o display.\n");
        GuardaFalha("Falha ao carregar o display.\n");
        return nullptr;
    }
    al_set_window_title(janela, titulo);
    ApresentaJanela(janela);
    IniciaImagens();
    return janela;
}

namespace {
std::string falha_guardada;
}

void GuardaFalha(const std::string& mensagem)
{
    falha_guardada = mensagem;
}

const std::string& FalhaQueEncerrou()
{
    return falha_guardada;
}

void EsqueceFalha()
{
    falha_guardada.clear();
}

bool FalhaNaTela(const std::string& mensagem, ALLEGRO_DISPLAY*& janela)
{
    Avisa(mensagem);
    GuardaFalha(mensagem);
    if (janela != nullptr)
        FechaJanela(janela);
    janela = nullptr;
    return true;
}
