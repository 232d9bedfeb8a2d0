// Classe e ícone das janelas.
#include "Icone.h"

#include "IconeDados.h"

#include <cstring>

namespace {

// Uma imagem de memória com os pixels RGBA dados; nula se não pôde ser criada.
ALLEGRO_BITMAP* ImagemDoIcone(const unsigned char* rgba, int lado)
{
    const int flags = al_get_new_bitmap_flags();
    const int formato = al_get_new_bitmap_format();
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    // ABGR little-endian: na memória, R, G, B e A, como nos dados.
    al_set_new_bitmap_format(ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE);
    ALLEGRO_BITMAP* imagem = al_create_bitmap(lado, lado);
    al_set_new_bitmap_flags(flags);
    al_set_new_bitmap_format(formato);
    if (imagem == nullptr)
        return nullptr;
    ALLEGRO_LOCKED_REGION* regiao =
        al_lock_bitmap(imagem, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_WRITEONLY);
    if (regiao == nullptr) {
        al_destroy_bitmap(imagem);
        return nullptr;
    }
    for (int y = 0; y < lado; ++y)
        std::memcpy(static_cast<char*>(regiao->data) + y * regiao->pitch, rgba + y * lado * 4,
                    static_cast<size_t>(lado) * 4);
    al_unlock_bitmap(imagem);
    return imagem;
}

void PoeIcones(ALLEGRO_DISPLAY* janela)
{
    ALLEGRO_BITMAP* icones[] = {ImagemDoIcone(ICONE_16, 16), ImagemDoIcone(ICONE_32, 32),
                                ImagemDoIcone(ICONE_48, 48)};
    int n = 0;
    for (ALLEGRO_BITMAP* icone : icones) {
        if (icone != nullptr)
            icones[n++] = icone;
    }
    // Sem ícone a janela abre do mesmo jeito.
    if (n > 0)
        al_set_display_icons(janela, n, icones);
    for (int i = 0; i < n; ++i)
        al_destroy_bitmap(icones[i]);
}

} // namespace

void ApresentaJanela(ALLEGRO_DISPLAY* janela)
{
    PoeIcones(janela);
}
