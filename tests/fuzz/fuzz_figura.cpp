// Alvo do libFuzzer: bytes quaisquer como figura, pelo leitor do jogo, em
// todos os formatos. Nada pode derrubar, travar nem alocar além dos limites
// (o libFuzzer mede a memória); uma figura carregada tem o tamanho do
// cabeçalho e cabe nos limites.
#include "Confere.h"
#include "LeitorImagem.h"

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
    // O último byte escolhe a extensão do nome: sem o conteúdo reconhecido,
    // é ela que decide o formato (o TGA não tem assinatura).
    static const char* const nomes[] = {"f.jpg", "f.png", "f.bmp", "f.tga", "f.pcx", "f.webp", "f.dds", "f"};
    const char* nome = nomes[tamanho > 0 ? dados[tamanho - 1] % 8 : 0];
    ExameImagem exame;
    ALLEGRO_BITMAP* imagem =
        DecodificaFigura(std::string(reinterpret_cast<const char*>(dados), tamanho), nome, exame);
    const CabecalhoImagem& c = exame.cabecalho;
    if (c.grande_demais || !c.lido)
        Confere(imagem == nullptr, "figura sem cabeçalho ou além dos limites carregou");
    if (imagem != nullptr) {
        Confere(al_get_bitmap_width(imagem) <= MAX_LADO_IMAGEM && al_get_bitmap_height(imagem) <= MAX_LADO_IMAGEM,
                "lado além do limite");
        Confere(static_cast<long>(al_get_bitmap_width(imagem)) * al_get_bitmap_height(imagem) <= MAX_PIXELS_IMAGEM,
                "pixels além do limite");
        if (c.formato != FormatoImagem::dds && c.formato != FormatoImagem::webp)
            Confere(al_get_bitmap_width(imagem) == c.largura && al_get_bitmap_height(imagem) == c.altura,
                    "tamanho diferente do cabeçalho");
        al_destroy_bitmap(imagem);
    }
    return 0;
}
