// Alvo do libFuzzer: bytes quaisquer como JPEG, pelo leitor do jogo. Nada pode
// derrubar, travar nem alocar além dos limites (o libFuzzer mede a memória);
// uma figura carregada tem o tamanho do cabeçalho e cabe nos limites.
#include "Confere.h"
#include "LeitorJpeg.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!al_install_system(ALLEGRO_VERSION_INT, nullptr))
        std::abort();
    IniciaImagens();
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    ExameJpeg exame;
    ALLEGRO_BITMAP* imagem = DecodificaJpeg(std::string(reinterpret_cast<const char*>(dados), tamanho), exame);
    if (exame.grande_demais)
        Confere(imagem == nullptr, "figura além dos limites carregou");
    if (imagem != nullptr) {
        Confere(exame.cabecalho, "carregou sem cabeçalho");
        Confere(al_get_bitmap_width(imagem) == exame.largura && al_get_bitmap_height(imagem) == exame.altura,
                "tamanho diferente do cabeçalho");
        Confere(exame.largura <= MAX_LADO_IMAGEM && exame.altura <= MAX_LADO_IMAGEM, "lado além do limite");
        al_destroy_bitmap(imagem);
    }
    return 0;
}
