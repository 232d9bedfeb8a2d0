// Contadores que a biblioteca de LD_PRELOAD (contador.cpp) mantém num
// arquivo mapeado e que o soak lê enquanto o jogo roda.
#ifndef CONTAGEM_H
#define CONTAGEM_H

#include <atomic>

struct Contagem {
    std::atomic<long> imagens_criadas;    // al_create_bitmap (também o das cargas)
    std::atomic<long> imagens_carregadas; // al_load_bitmap
    std::atomic<long> imagens_liberadas;  // al_destroy_bitmap
    std::atomic<long> sons_carregados;    // al_load_sample
    std::atomic<long> sons_liberados;     // al_destroy_sample
    std::atomic<long> sons_tocados;       // al_play_sample que conseguiu o canal
    std::atomic<long> janelas_criadas;
    std::atomic<long> janelas_liberadas;
    std::atomic<long> vozes_ligadas; // mistura religada à voz para tocar
    std::atomic<long> vozes_soltas;  // mistura solta da voz no repouso
};

static_assert(std::atomic<long>::is_always_lock_free, "contadores entre processos precisam de atômicos sem trava");

#endif
