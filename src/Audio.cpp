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

#include <dirent.h>
#include <dlfcn.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace {

void Cala(const char*, int, const char*, int, const char*, ...) {}

// As threads do processo, pelo número que o sistema dá a cada uma.
std::set<long> Threads()
{
    std::set<long> threads;
#ifdef __linux__
    if (DIR* d = opendir("/proc/self/task")) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.')
                threads.insert(std::atol(e->d_name));
        closedir(d);
    }
#endif
    return threads;
}

// A voz da Allegro tem threads próprias (a que mistura e a da biblioteca do
// servidor de som) que, ligadas, mandam som aos pedaços o tempo todo. Num
// computador de dois núcleos elas disputavam o processador com a thread de
// eventos e a tela bem na hora de um clique. Dez degraus de nice abaixo do
// jogo, elas cedem a vez e voltam logo: cada pedaço leva décimos de
// milissegundo, e o servidor guarda dezenas de milissegundos de som.
constexpr int DEGRAUS_DO_SOM = 10;

void CedemAVez(const std::set<long>& antes)
{
#ifdef __linux__
    for (long t : Threads()) {
        if (antes.count(t) != 0)
            continue;
        const id_t thread = static_cast<id_t>(t);
        errno = 0;
        const int nice = getpriority(PRIO_PROCESS, thread);
        if (errno == 0)
            setpriority(PRIO_PROCESS, thread, std::min(nice + DEGRAUS_DO_SOM, 19));
    }
#else
    (void)antes;
#endif
}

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
    // A primeira reserva cria a voz e as threads dela.
    const bool cria_voz = al_get_default_mixer() == nullptr;
    const std::set<long> antes = cria_voz ? Threads() : std::set<long>();
    if (!al_reserve_samples(1)) {
        Falha("Falha ao alocar canais de \xe1udio.\n");
        return nullptr;
    }
    if (cria_voz)
        CedemAVez(antes);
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
