// Figuras limitadas na memória e decodificadas de lá.
#include "LeitorImagem.h"

#include "LeitorJpeg.h"
#include "LeitorPng.h"

#include <allegro5/allegro_image.h>
#include <allegro5/allegro_memfile.h>

namespace {

// Para o al_load_bitmap (a ferramenta de capturas, o bench): também pelo
// caminho limitado.
ALLEGRO_BITMAP* CarregaPeloCaminho(const char* caminho, int)
{
    ExameImagem exame;
    return CarregaFigura(caminho, exame);
}

} // namespace

bool IniciaImagens()
{
    const bool iniciou = al_init_image_addon();
    for (const char* extensao : {".jpg", ".jpeg", ".png", ".bmp", ".tga", ".pcx"})
        al_register_bitmap_loader(extensao, CarregaPeloCaminho);
    return iniciou;
}

ALLEGRO_BITMAP* CarregaFigura(const std::string& caminho, ExameImagem& exame)
{
    std::string dados;
    if (!LeFigura(caminho, dados, exame))
        return nullptr;
    return DecodificaBitmap(dados, exame.cabecalho, &exame.orientacao);
}

ALLEGRO_BITMAP* DecodificaFigura(const std::string& dados, const std::string& caminho, ExameImagem& exame)
{
    if (!ExaminaImagem(dados, caminho, exame))
        return nullptr;
    return DecodificaBitmap(dados, exame.cabecalho, &exame.orientacao);
}

ALLEGRO_BITMAP* DecodificaBitmap(const std::string& dados, const CabecalhoImagem& c, int* orientacao)
{
    if (c.formato == FormatoImagem::jpeg) {
        ExameJpeg jpeg;
        ALLEGRO_BITMAP* imagem = DecodificaJpeg(dados, jpeg);
        if (orientacao != nullptr)
            *orientacao = jpeg.orientacao;
        return imagem;
    }
    if (c.formato == FormatoImagem::png)
        return DecodificaPng(dados);
    // O memfile só lê: o const_cast não deixa ninguém escrever nos dados.
    ALLEGRO_FILE* arquivo = al_open_memfile(const_cast<char*>(dados.data()), static_cast<int64_t>(dados.size()), "r");
    if (arquivo == nullptr)
        return nullptr;
    ALLEGRO_BITMAP* imagem = al_load_bitmap_f(arquivo, ExtensaoDe(c.formato));
    // O leitor de TGA do add-on recusa, lendo de um arquivo, a figura que
    // acaba antes dos pixels (a leitura do stdio marca o erro); da memória
    // ele não percebe, e o fim é conferido aqui.
    if (imagem != nullptr && c.formato == FormatoImagem::tga && al_feof(arquivo)) {
        al_destroy_bitmap(imagem);
        imagem = nullptr;
    }
    al_fclose(arquivo);
    return imagem;
}
