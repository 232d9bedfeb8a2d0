// Oráculo dos alvos do libFuzzer: uma divergência derruba o alvo com o motivo.
#ifndef QUELVAR_FUZZ_CONFERE_H
#define QUELVAR_FUZZ_CONFERE_H

#include <cstdio>
#include <cstdlib>

inline void Confere(bool condicao, const char* o_que)
{
    if (!condicao) {
        std::fprintf(stderr, "divergência: %s\n", o_que);
        std::abort();
    }
}

#endif
