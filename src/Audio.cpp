// Efeitos sonoros. Cada efeito lê o seu arquivo de novo e toca em segundo
// plano, num único canal reservado.
#include "Audio.h"

#include "Caminhos.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_acodec.h>
#include <allegro5/allegro_audio.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

ALLEGRO_SAMPLE* sample = nullptr;
// O último som que começou a tocar: pode ainda estar soando e só é liberado
// quando outro consegue o canal (com um canal só, aí ele já acabou).
ALLEGRO_SAMPLE* soando = nullptr;

// Repouso da voz. Ligada à mistura padrão, a voz da Allegro manda silêncio
// ao servidor de som sem parar, e o jogo parado gastava ~1,5 % de um núcleo.
// Um vigia solta a mistura da voz meio segundo depois que o último som foi
// todo misturado, e Toca a liga de novo antes de tocar. Soltar espera a voz
// esvaziar o que já mandou, então nenhum som é cortado.
using Relogio = std::chrono::steady_clock;
constexpr auto REPOUSO = std::chrono::milliseconds(500);

std::mutex trava; // toda chamada de áudio do jogo e do vigia passa por ela
std::condition_variable aviso;
std::thread vigia;
bool ligada = true;   // a mistura padrão está ligada à voz
bool encerrando = false;
Relogio::time_point ultimo_som;
// Quadros que ainda faltam misturar do último som; só a thread de áudio
// desconta (sem travar nada, para não esperar o vigia).
std::atomic<long long> pendentes{0};

void Misturou(void*, unsigned int quadros, void*)
{
    pendentes.fetch_sub(quadros, std::memory_order_relaxed);
}

void Vigia()
{
    std::unique_lock<std::mutex> l(trava);
    while (!encerrando) {
        if (!ligada) {
            aviso.wait(l);
            continue;
        }
        if (pendentes.load(std::memory_order_relaxed) > 0)
            ultimo_som = Relogio::now();
        else if (Relogio::now() - ultimo_som >= REPOUSO) {
            al_detach_mixer(al_get_default_mixer());
            ligada = false;
            continue;
        }
        aviso.wait_for(l, std::chrono::milliseconds(100));
    }
}

// Roda antes do desligamento da Allegro (registrado depois dele).
void EncerraVigia()
{
    {
        std::lock_guard<std::mutex> l(trava);
        encerrando = true;
    }
    aviso.notify_one();
    vigia.join();
}

// Com a mistura padrão pronta, liga a contagem e o vigia (uma vez só).
void PreparaRepouso()
{
    if (vigia.joinable())
        return;
    al_set_mixer_postprocess_callback(al_get_default_mixer(), Misturou, nullptr);
    ultimo_som = Relogio::now();
    vigia = std::thread(Vigia);
    std::atexit(EncerraVigia);
}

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

bool Inicializa(const std::string& path)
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
    PreparaRepouso();
    ALLEGRO_SAMPLE* anterior = sample;
    sample = al_load_sample(path.c_str());
    Descarta(anterior);
    if (sample == nullptr) {
        Falha("Falha ao carregar sample.\n");
        return false;
    }
    return true;
}

void Toca(const char* arquivo)
{
    std::lock_guard<std::mutex> l(trava);
    Inicializa(arquivo);
    if (sample == nullptr)
        return;
    if (!ligada) {
        ligada = al_attach_mixer_to_voice(al_get_default_mixer(), al_get_default_voice());
        aviso.notify_one();
    }
    if (al_play_sample(sample, 1.0, 0.0, 1.0, ALLEGRO_PLAYMODE_ONCE, nullptr)) {
        ALLEGRO_SAMPLE* anterior = soando;
        soando = sample;
        Descarta(anterior);
        // Na taxa da mistura, que pode não ser a do arquivo.
        long long quadros = static_cast<long long>(al_get_sample_length(sample)) *
                            al_get_mixer_frequency(al_get_default_mixer()) / al_get_sample_frequency(sample);
        pendentes.store(quadros + 1, std::memory_order_relaxed);
        ultimo_som = Relogio::now();
    }
}

} // namespace

bool InicializarAudio(std::string path)
{
    std::lock_guard<std::mutex> l(trava);
    return Inicializa(path);
}

void SomClique()
{
    Toca(SOM_CLIQUE);
}

void SomLetra()
{
    Toca(SOM_LETRA);
}
