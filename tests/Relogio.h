// O relógio dos testes, do bench e das ferramentas: segundos num relógio
// monotônico, esperas em segundos e a espera por uma condição.
#ifndef QUELVAR_TESTE_RELOGIO_H
#define QUELVAR_TESTE_RELOGIO_H

#include <chrono>
#include <thread>

inline double Agora()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

inline void Dorme(double segundos)
{
    if (segundos > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(segundos));
}

// Consulta `pronto` a cada `passo` segundos até dar certo; devolve os
// segundos desde `desde` no momento em que deu certo, ou -1 passados
// `limite` segundos.
template <class F>
double Aguarda(F pronto, double desde, double limite, double passo)
{
    while (true) {
        if (pronto())
            return Agora() - desde;
        if (Agora() - desde > limite)
            return -1;
        Dorme(passo);
    }
}

#endif
