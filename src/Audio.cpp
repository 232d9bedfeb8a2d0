// Efeitos sonoros: cada efeito lê o seu arquivo de novo, avisa quando algo
// falhou e entrega o som ao reprodutor, que o toca em segundo plano num único
// canal reservado.
#include "Audio.h"

#include "Caminhos.h"
#include "LeitorWav.h"
#include "Reprodutor.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_acodec.h>
#include <allegro5/allegro_audio.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

void Cala(const char*, int, const char*, int, const char*, ...) {}

void Falha(const char* mensagem)
{
    std::fputs(mensagem, stderr);
}

// Prepara o áudio (só a primeira chamada que dá certo faz algo) e carrega o
// som em path; nulo quando um passo falhou, já avisado.
ALLEGRO_SAMPLE* Carrega(const std::string& path)
{
    if (!al_install_system(ALLEGRO_VERSION_INT, atexit)) {
        Falha("Falha ao inicializar Allegro.\n");
        return nullptr;
    }
    CalaBibliotecasDeSom();
    if (!al_install_audio()) {
        Falha("Falha ao inicializar \xe1udio.\n");
        return nullptr;
    }
    if (!al_init_acodec_addon()) {
        Falha("Falha ao inicializar codecs de \xe1udio.\n");
        return nullptr;
    }
    if (!al_reserve_samples(1)) {
        Falha("Falha ao alocar canais de \xe1udio.\n");
        return nullptr;
    }
    ExameWav exame;
    ALLEGRO_SAMPLE* som = CarregaWav(path, exame);
    if (som == nullptr)
        Falha("Falha ao carregar sample.\n");
    return som;
}

void Toca(const char* arquivo)
{
    if (ALLEGRO_SAMPLE* som = Carrega(arquivo))
        Reproduz(som);
}

} // namespace

// Sem dispositivo de som, a ALSA e a OpenAL escrevem uma dezena de linhas no
// stderr do jogo a cada tentativa. Só as mensagens delas são caladas: a ALSA
// continua servindo de saída de som onde é a única.
void CalaBibliotecasDeSom()
{
    static bool calada = false;
    if (calada)
        return;
    calada = true;
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // Procurada em tempo de execução: a ALSA é carregada pela Allegro, e o
    // jogo não precisa dela para compilar.
    using Tratador = void (*)(const char*, int, const char*, int, const char*, ...);
    using DefineTratador = int (*)(Tratador);
    if (void* define = dlsym(RTLD_DEFAULT, "snd_lib_error_set_handler"))
        reinterpret_cast<DefineTratador>(define)(Cala);
}

bool InicializarAudio(std::string path)
{
    ALLEGRO_SAMPLE* som = Carrega(path);
    al_destroy_sample(som);
    return som != nullptr;
}

void SomClique()
{
    Toca(SOM_CLIQUE);
}

void SomLetra()
{
    Toca(SOM_LETRA);
}
