// Efeitos sonoros. Cada efeito lê o seu arquivo de novo e toca em segundo
// plano, num único canal reservado.
#include "Audio.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_acodec.h>
#include <allegro5/allegro_audio.h>

#include <cstdio>

namespace {

ALLEGRO_SAMPLE* sample = nullptr;
// O último som que começou a tocar: pode ainda estar soando e só é liberado
// quando outro consegue o canal (com um canal só, aí ele já acabou).
ALLEGRO_SAMPLE* soando = nullptr;

void Falha(const char* mensagem)
{
    std::fputs(mensagem, stderr);
}

// Libera um som que não vai mais tocar, se não for o que está soando.
void Descarta(ALLEGRO_SAMPLE* velho)
{
    if (velho != nullptr && velho != soando && velho != sample)
        al_destroy_sample(velho);
}

void Toca(const char* arquivo)
{
    InicializarAudio(arquivo);
    if (sample == nullptr)
        return;
    if (al_play_sample(sample, 1.0, 0.0, 1.0, ALLEGRO_PLAYMODE_ONCE, nullptr)) {
        ALLEGRO_SAMPLE* anterior = soando;
        soando = sample;
        Descarta(anterior);
    }
}

} // namespace

bool InicializarAudio(std::string path)
{
    if (!al_install_system(ALLEGRO_VERSION_INT, atexit)) {
        Falha("Falha ao inicializar Allegro.\n");
        return false;
    }
    if (!al_install_audio()) {
        Falha("Falha ao inicializar \xe1udio.\n");
        return false;
    }
    if (!al_init_acodec_addon()) {
        Falha("Falha ao inicializar codecs de \xe1udio.\n");
        return false;
    }
    if (!al_reserve_samples(1)) {
        Falha("Falha ao alocar canais de \xe1udio.\n");
        return false;
    }
    ALLEGRO_SAMPLE* anterior = sample;
    sample = al_load_sample(path.c_str());
    Descarta(anterior);
    if (sample == nullptr) {
        Falha("Falha ao carregar sample.\n");
        return false;
    }
    return true;
}

void SomClique()
{
    Toca("Sons/button-14.wav");
}

void SomLetra()
{
    Toca("Sons/button-3.wav");
}
