// Leitor de JPEG pela libjpeg, a partir da memória.
#include "LeitorJpeg.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

// jpeglib.h precisa de FILE e size_t declarados antes.
#include <jpeglib.h>
#include <jerror.h>

namespace {

// Memória de trabalho da libjpeg (as tabelas de coeficientes de um JPEG
// progressivo): sem ela a figura não carrega, em vez de tomar gigabytes.
constexpr long MAX_MEMORIA_JPEG = 64L * 1024 * 1024;
// Linhas travadas de cada vez: a cópia que a Allegro faz para a trava fica
// pequena mesmo numa figura do tamanho máximo.
constexpr int LINHAS_POR_FAIXA = 32;

struct ErroJpeg {
    jpeg_error_mgr padrao;
    std::jmp_buf volta;
    bool pixels_completos = false;
};

[[noreturn]] void Desiste(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErroJpeg*>(info->err)->volta, 1);
}

// Avisos de dados corrompidos são ignorados, como o add-on faz: a figura
// sai com o defeito à vista. Só o fim do arquivo antes da última linha é
// defeito; ali o add-on leria além do próprio buffer. A libjpeg não escreve
// nada no stderr do jogo.
void Aviso(j_common_ptr info, int nivel)
{
    if (nivel >= 0)
        return;
    ErroJpeg* erro = reinterpret_cast<ErroJpeg*>(info->err);
    if (!erro->pixels_completos && info->err->msg_code == JWRN_JPEG_EOF)
        Desiste(info);
}

void Cala(j_common_ptr) {}

unsigned Le16(const unsigned char* p, bool motorola)
{
    return motorola ? (p[0] << 8 | p[1]) : (p[1] << 8 | p[0]);
}

unsigned long Le32(const unsigned char* p, bool motorola)
{
    return motorola ? (static_cast<unsigned long>(Le16(p, true)) << 16 | Le16(p + 2, true))
                    : (static_cast<unsigned long>(Le16(p + 2, false)) << 16 | Le16(p, false));
}

// Orientação (etiqueta 0x0112) do primeiro IFD de um bloco APP1 Exif; 1
// quando não há ou o bloco está estragado.
int OrientacaoExif(const jpeg_decompress_struct& info)
{
    for (jpeg_saved_marker_ptr m = info.marker_list; m != nullptr; m = m->next) {
        const unsigned char* d = m->data;
        const unsigned long n = m->data_length;
        if (m->marker != JPEG_APP0 + 1 || n < 14 || std::memcmp(d, "Exif\0\0", 6) != 0)
            continue;
        const unsigned char* tiff = d + 6;
        const unsigned long resto = n - 6;
        const bool motorola = tiff[0] == 'M';
        if (!(tiff[0] == tiff[1] && (tiff[0] == 'M' || tiff[0] == 'I')))
            continue;
        const unsigned long ifd = Le32(tiff + 4, motorola);
        if (ifd > resto || resto - ifd < 2)
            continue;
        const unsigned entradas = Le16(tiff + ifd, motorola);
        for (unsigned i = 0; i < entradas; ++i) {
            const unsigned long e = ifd + 2 + 12UL * i;
            if (e > resto || resto - e < 12)
                break;
            if (Le16(tiff + e, motorola) == 0x0112 && Le16(tiff + e + 2, motorola) == 3)
                return static_cast<int>(Le16(tiff + e + 8, motorola));
        }
    }
    return 1;
}

} // namespace

ALLEGRO_BITMAP* DecodificaJpeg(const std::string& dados, ExameJpeg& exame)
{
    exame.leitura = Leitura::lido;
    if (dados.empty())
        return nullptr;

    jpeg_decompress_struct info;
    ErroJpeg erro;
    info.err = jpeg_std_error(&erro.padrao);
    erro.padrao.error_exit = Desiste;
    erro.padrao.emit_message = Aviso;
    erro.padrao.output_message = Cala;
    // Voláteis: os valores têm de sobreviver ao longjmp.
    ALLEGRO_BITMAP* volatile imagem = nullptr;
    volatile bool travada = false;

    jpeg_create_decompress(&info);
    if (setjmp(erro.volta)) {
        if (travada)
            al_unlock_bitmap(imagem);
        al_destroy_bitmap(imagem);
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    info.mem->max_memory_to_use = MAX_MEMORIA_JPEG;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(dados.data()),
                 static_cast<unsigned long>(dados.size()));
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    exame.cabecalho = true;
    exame.largura = static_cast<int>(info.image_width);
    exame.altura = static_cast<int>(info.image_height);
    exame.orientacao = OrientacaoExif(info);
    // Pelo cabeçalho, antes de qualquer pixel: um arquivo pequeno pode
    // declarar gigapixels.
    exame.grande_demais = exame.largura > MAX_LADO_IMAGEM || exame.altura > MAX_LADO_IMAGEM ||
                          static_cast<long>(exame.largura) * exame.altura > MAX_PIXELS_IMAGEM;
    if (exame.grande_demais)
        Desiste(reinterpret_cast<j_common_ptr>(&info));
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);

    const int largura = static_cast<int>(info.output_width);
    const int altura = static_cast<int>(info.output_height);
    imagem = al_create_bitmap(largura, altura);
    if (imagem == nullptr)
        Desiste(reinterpret_cast<j_common_ptr>(&info));

    // A linha é da própria libjpeg: some com jpeg_destroy_decompress, até
    // depois de um longjmp.
    JSAMPARRAY linha = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                  info.output_width * 3, 1);
    while (info.output_scanline < info.output_height) {
        const int y0 = static_cast<int>(info.output_scanline);
        const int linhas = std::min(LINHAS_POR_FAIXA, altura - y0);
        ALLEGRO_LOCKED_REGION* regiao = al_lock_bitmap_region(
            imagem, 0, y0, largura, linhas, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_WRITEONLY);
        if (regiao == nullptr)
            Desiste(reinterpret_cast<j_common_ptr>(&info));
        travada = true;
        for (int y = 0; y < linhas; ++y) {
            // O passo pode ser negativo (linhas de baixo para cima na memória).
            unsigned char* destino = static_cast<unsigned char*>(regiao->data) + static_cast<long>(y) * regiao->pitch;
            jpeg_read_scanlines(&info, linha, 1);
            const unsigned char* origem = linha[0];
            for (int x = 0; x < largura; ++x) {
                destino[4 * x + 0] = origem[3 * x + 0];
                destino[4 * x + 1] = origem[3 * x + 1];
                destino[4 * x + 2] = origem[3 * x + 2];
                destino[4 * x + 3] = 255;
            }
        }
        al_unlock_bitmap(imagem);
        travada = false;
    }
    erro.pixels_completos = true;
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return imagem;
}
