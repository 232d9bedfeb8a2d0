// Leitor de JPEG pela libjpeg, a partir da memória.
#include "LeitorJpeg.h"

#include <allegro5/allegro_image.h>

#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

// jpeglib.h precisa de FILE e size_t declarados antes.
#include <jpeglib.h>

namespace {

struct ErroJpeg {
    jpeg_error_mgr padrao;
    std::jmp_buf volta;
};

[[noreturn]] void Desiste(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErroJpeg*>(info->err)->volta, 1);
}

// Um aviso (dados corrompidos, fim prematuro) também é defeito; e a
// libjpeg não escreve nada no stderr do jogo.
void Aviso(j_common_ptr info, int nivel)
{
    if (nivel < 0)
        Desiste(info);
}

void Cala(j_common_ptr) {}

std::vector<unsigned char> LeArquivo(const char* caminho)
{
    std::ifstream arquivo(caminho, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(arquivo), {});
}

} // namespace

bool IniciaImagens()
{
    bool iniciou = al_init_image_addon();
    al_register_bitmap_loader(".jpg", CarregaJpeg);
    al_register_bitmap_loader(".jpeg", CarregaJpeg);
    return iniciou;
}

ALLEGRO_BITMAP* CarregaJpeg(const char* caminho, int)
{
    const std::vector<unsigned char> dados = LeArquivo(caminho);
    if (dados.empty())
        return nullptr;

    jpeg_decompress_struct info;
    ErroJpeg erro;
    info.err = jpeg_std_error(&erro.padrao);
    erro.padrao.error_exit = Desiste;
    erro.padrao.emit_message = Aviso;
    erro.padrao.output_message = Cala;
    // Volátil: o valor tem de sobreviver ao longjmp.
    ALLEGRO_BITMAP* volatile imagem = nullptr;

    jpeg_create_decompress(&info);
    if (setjmp(erro.volta)) {
        if (imagem != nullptr && al_is_bitmap_locked(imagem))
            al_unlock_bitmap(imagem);
        al_destroy_bitmap(imagem);
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    jpeg_mem_src(&info, dados.data(), static_cast<unsigned long>(dados.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);

    const int largura = static_cast<int>(info.output_width);
    imagem = al_create_bitmap(largura, static_cast<int>(info.output_height));
    if (imagem == nullptr)
        Desiste(reinterpret_cast<j_common_ptr>(&info));
    ALLEGRO_LOCKED_REGION* regiao =
        al_lock_bitmap(imagem, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_WRITEONLY);
    if (regiao == nullptr)
        Desiste(reinterpret_cast<j_common_ptr>(&info));

    // A linha é da própria libjpeg: some com jpeg_destroy_decompress, até
    // depois de um longjmp.
    JSAMPARRAY linha = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                  info.output_width * 3, 1);
    while (info.output_scanline < info.output_height) {
        // O passo pode ser negativo (linhas de baixo para cima na memória).
        unsigned char* destino = static_cast<unsigned char*>(regiao->data) +
                                 static_cast<long>(info.output_scanline) * regiao->pitch;
        jpeg_read_scanlines(&info, linha, 1);
        const unsigned char* origem = linha[0];
        for (int x = 0; x < largura; ++x) {
            destino[4 * x + 0] = origem[3 * x + 0];
            destino[4 * x + 1] = origem[3 * x + 1];
            destino[4 * x + 2] = origem[3 * x + 2];
            destino[4 * x + 3] = 255;
        }
    }
    jpeg_finish_decompress(&info);
    al_unlock_bitmap(imagem);
    jpeg_destroy_decompress(&info);
    return imagem;
}
