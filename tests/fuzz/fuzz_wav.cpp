// Alvo do libFuzzer: bytes quaisquer como WAV, pelo leitor do jogo. As
// amostras entregues à Allegro ficam dentro do arquivo e do limite e são
// quadros inteiros.
#include "Confere.h"
#include "LeitorWav.h"

#include <allegro5/allegro.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Sem dispositivo de som a instalação falha, mas as amostras funcionam.
    if (!al_install_system(ALLEGRO_VERSION_INT, nullptr))
        std::abort();
    al_install_audio();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    const std::string bytes(reinterpret_cast<const char*>(dados), tamanho);
    // O primeiro byte, se houver, finge um arquivo maior que os bytes lidos
    // (só o começo de um arquivo grande é lido).
    const size_t arquivo = tamanho + (tamanho > 0 ? dados[0] % 4 * 1000 : 0);
    ExameWav exame;
    ALLEGRO_SAMPLE* som = DecodificaWav(bytes, arquivo, exame);
    const CabecalhoWav& c = exame.cabecalho;
    if (c.valido) {
        Confere(c.usados > 0 && c.usados <= c.declarados && c.usados <= MAX_AMOSTRAS_SOM, "amostras além do declarado");
        Confere(c.inicio + c.usados <= arquivo, "amostras além do arquivo");
        Confere(c.usados % (c.canais * (c.bits / 8)) == 0, "quadro pela metade");
    } else {
        Confere(som == nullptr, "WAV inválido carregou");
    }
    if (som != nullptr) {
        Confere(c.inicio + c.usados <= tamanho, "amostras além dos bytes lidos");
        Confere(al_get_sample_length(som) == c.usados / (c.canais * (c.bits / 8)), "tamanho da amostra");
        al_destroy_sample(som);
    }
    return 0;
}
