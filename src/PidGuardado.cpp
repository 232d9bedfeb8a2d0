// getpid do executável, que as bibliotecas usam no lugar do da libc: o pid
// é lido do sistema uma vez e guardado.
//
// Por quê: a biblioteca GLX (libglvnd) confere se o processo foi bifurcado
// chamando getpid a cada chamada GLX, e a Allegro, para criar uma janela,
// consulta uns quinze atributos de cada visual do servidor X (391 no Xvfb):
// ~8 900 chamadas ao sistema por janela. Numa máquina virtual cada uma custa
// ~1,4 µs, e al_create_display levava 19 ms em vez de 6 ms, três vezes por
// partida.
//
// O pid só muda num fork: o filho esquece o guardado (pthread_atfork) e lê o
// seu. As chamadas de dentro da libc não passam por aqui.
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

namespace {

std::atomic<pid_t> guardado{0};

void EsqueceNoFilho()
{
    guardado.store(0, std::memory_order_relaxed);
}

// Lido já na carga do programa: um filho de vfork, que divide a memória com
// o pai, nunca escreve o dele aqui.
const int registrado = [] {
    guardado.store(static_cast<pid_t>(syscall(SYS_getpid)), std::memory_order_relaxed);
    return pthread_atfork(nullptr, nullptr, EsqueceNoFilho);
}();

} // namespace

pid_t getpid() noexcept
{
    pid_t pid = guardado.load(std::memory_order_relaxed);
    if (pid == 0) {
        pid = static_cast<pid_t>(syscall(SYS_getpid));
        guardado.store(pid, std::memory_order_relaxed);
    }
    return pid;
}
