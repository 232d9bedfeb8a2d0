// Biblioteca para LD_PRELOAD no jogo: conta as figuras, os sons e as
// janelas que a Allegro cria e libera, e (opcional) anota a duração de cada
// chamada que pesa num clique ou numa troca de tela.
//
// QUELVAR_CONTADOR=arquivo  contadores num arquivo mapeado (struct Contagem),
//                           lidos pelo soak enquanto o jogo roda;
// QUELVAR_RASTRO=arquivo    uma linha "início duração função" por chamada,
//                           acrescentada (um arquivo para vários processos).
#include "Contagem.h"
#include "Relogio.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

Contagem* contagem = nullptr;
FILE* rastro = nullptr;
std::mutex trava_rastro;

__attribute__((constructor)) void Inicia()
{
    if (const char* caminho = std::getenv("QUELVAR_CONTADOR")) {
        int fd = open(caminho, O_RDWR | O_CREAT, 0644);
        if (fd >= 0 && ftruncate(fd, sizeof(Contagem)) == 0) {
            void* m = mmap(nullptr, sizeof(Contagem), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            if (m != MAP_FAILED)
                contagem = static_cast<Contagem*>(m);
        }
        if (fd >= 0)
            close(fd);
    }
    if (const char* caminho = std::getenv("QUELVAR_RASTRO"))
        rastro = std::fopen(caminho, "a"); // um arquivo para todos os processos de um bench
}

// Pelo membro, não por contagem->campo: sem QUELVAR_CONTADOR não há contagem.
void Soma(std::atomic<long> Contagem::*campo)
{
    if (contagem != nullptr)
        (contagem->*campo).fetch_add(1, std::memory_order_relaxed);
}

void Anota(const char* funcao, double inicio)
{
    if (rastro == nullptr)
        return;
    double fim = Agora();
    std::lock_guard<std::mutex> trava(trava_rastro);
    std::fprintf(rastro, "%.6f %.3f %s\n", inicio, (fim - inicio) * 1e3, funcao);
    std::fflush(rastro);
}

template <class F>
F Original(const char* nome)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, nome));
}

} // namespace

// Cada função chama a verdadeira (a próxima na ordem de ligação).
#define CHAMA(nome, ...)                                                   \
    static auto real = Original<decltype(&nome)>(#nome);                   \
    double inicio = Agora();                                               \
    auto resultado = real(__VA_ARGS__);                                    \
    Anota(#nome, inicio)

#define CHAMA_VOID(nome, ...)                                              \
    static auto real = Original<decltype(&nome)>(#nome);                   \
    double inicio = Agora();                                               \
    real(__VA_ARGS__);                                                     \
    Anota(#nome, inicio)

extern "C" {

ALLEGRO_BITMAP* al_create_bitmap(int w, int h)
{
    CHAMA(al_create_bitmap, w, h);
    if (resultado != nullptr)
        Soma(&Contagem::imagens_criadas);
    return resultado;
}

ALLEGRO_BITMAP* al_load_bitmap(const char* arquivo)
{
    CHAMA(al_load_bitmap, arquivo);
    if (resultado != nullptr)
        Soma(&Contagem::imagens_carregadas);
    return resultado;
}

void al_destroy_bitmap(ALLEGRO_BITMAP* imagem)
{
    CHAMA_VOID(al_destroy_bitmap, imagem);
    if (imagem != nullptr)
        Soma(&Contagem::imagens_liberadas);
}

ALLEGRO_SAMPLE* al_load_sample(const char* arquivo)
{
    CHAMA(al_load_sample, arquivo);
    if (resultado != nullptr)
        Soma(&Contagem::sons_carregados);
    return resultado;
}

void al_destroy_sample(ALLEGRO_SAMPLE* som)
{
    CHAMA_VOID(al_destroy_sample, som);
    if (som != nullptr)
        Soma(&Contagem::sons_liberados);
}

ALLEGRO_DISPLAY* al_create_display(int w, int h)
{
    CHAMA(al_create_display, w, h);
    if (resultado != nullptr)
        Soma(&Contagem::janelas_criadas);
    return resultado;
}

void al_destroy_display(ALLEGRO_DISPLAY* janela)
{
    CHAMA_VOID(al_destroy_display, janela);
    if (janela != nullptr)
        Soma(&Contagem::janelas_liberadas);
}

bool al_play_sample(ALLEGRO_SAMPLE* som, float ganho, float pan, float velocidade, ALLEGRO_PLAYMODE modo,
                    ALLEGRO_SAMPLE_ID* id)
{
    CHAMA(al_play_sample, som, ganho, pan, velocidade, modo, id);
    if (resultado)
        Soma(&Contagem::sons_tocados);
    return resultado;
}

// Só para o rastro: o que pesa numa troca de tela ou num clique.
void al_flip_display(void)
{
    CHAMA_VOID(al_flip_display);
}

void al_draw_bitmap(ALLEGRO_BITMAP* imagem, float x, float y, int flags)
{
    CHAMA_VOID(al_draw_bitmap, imagem, x, y, flags);
}

bool al_install_audio(void)
{
    CHAMA(al_install_audio);
    return resultado;
}

bool al_reserve_samples(int n)
{
    CHAMA(al_reserve_samples, n);
    return resultado;
}

bool al_attach_mixer_to_voice(ALLEGRO_MIXER* mistura, ALLEGRO_VOICE* voz)
{
    CHAMA(al_attach_mixer_to_voice, mistura, voz);
    if (resultado)
        Soma(&Contagem::vozes_ligadas);
    return resultado;
}

bool al_detach_mixer(ALLEGRO_MIXER* mistura)
{
    CHAMA(al_detach_mixer, mistura);
    if (resultado)
        Soma(&Contagem::vozes_soltas);
    return resultado;
}

bool al_install_mouse(void)
{
    CHAMA(al_install_mouse);
    return resultado;
}

// A soltura de um botão: quando a thread de eventos X da Allegro a emitiu e
// quando a tela a recebeu. Separa o atraso do servidor X e da thread de
// eventos do da thread do jogo.
void al_wait_for_event(ALLEGRO_EVENT_QUEUE* fila, ALLEGRO_EVENT* evento)
{
    CHAMA_VOID(al_wait_for_event, fila, evento);
    if (rastro == nullptr || evento == nullptr || evento->type != ALLEGRO_EVENT_MOUSE_BUTTON_UP)
        return;
    const double agora = Agora();
    const double emitido = agora - (al_get_time() - evento->any.timestamp);
    std::lock_guard<std::mutex> trava(trava_rastro);
    std::fprintf(rastro, "%.6f 0 soltura emitida; recebida %.6f\n", emitido, agora);
    std::fflush(rastro);
}

} // extern "C"
