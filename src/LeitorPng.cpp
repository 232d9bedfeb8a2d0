// Leitor de PNG pela libpng, a partir da memória, com as conversões do
// add-on (paleta, cinza, transparência, 16 bits, gama, entrelaçamento).
#include "LeitorPng.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Turns PNG bytes held in memory into an Allegro bitmap. DecodificaPng sets up the libpng
// structures inside a Leitura, then Decodifica pulls the bytes through the Le callback, which
// advances the cursor in Fonte, and converts each row into the locked bitmap. A libpng error goes
// through Erro and jumps back to the setjmp in Decodifica, which returns false. Whatever had been
// acquired by then is released by the Leitura destructor in the caller.
struct Fonte {
    const std::string* dados;
    std::size_t pos;
};

void Le(png_structp png, png_bytep destino, png_size_t n)
{
    Fonte* f = static_cast<Fonte*>(png_get_io_ptr(png));
    // pos never passes the size, so the subtraction cannot wrap. With 100 bytes and pos at 96, a
    // request for 8 finds 4 left and png_error leaves by longjmp, before the copy.
    if (f->dados->size() - f->pos < n)
        png_error(png, "fim dos dados");
    std::memcpy(destino, f->dados->data() + f->pos, n);
    f->pos += n;
}

// Nada no stderr do jogo; o erro volta pelo longjmp da própria libpng.
void Erro(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// Returning normally lets decoding go on after a warning.
void Aviso(png_structp, png_const_charp) {}

// A gama de tela do add-on: SCREEN_GAMMA, ou 2,2.
double GamaDaTela()
{
    const char* valor = std::getenv("SCREEN_GAMMA");
    return valor != nullptr ? std::atof(valor) : 2.2;
}

struct Paleta {
    unsigned char r, g, b;
};

// Tudo o que o longjmp pode deixar para trás, liberado no destrutor.
struct Leitura {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ALLEGRO_BITMAP* imagem = nullptr;
    bool travada = false;
    std::vector<unsigned char> linhas;

    ~Leitura()
    {
        // The unlock has to come before the bitmap is destroyed.
        if (travada)
            al_unlock_bitmap(imagem);
        al_destroy_bitmap(imagem);
        png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    }
};

// A parte que pode sair por longjmp: só variáveis sem destrutor aqui; o que
// precisa ser liberado mora em `l`.
bool Decodifica(Leitura& l, Fonte& fonte)
{
    // Armed before the other libpng calls here, since an error in one of them lands on this line.
    // `l` and `fonte` belong to the caller, so what they hold survives the jump.
    if (setjmp(png_jmpbuf(l.png)))
        return false;
    png_set_read_fn(l.png, &fonte, Le);
    png_read_info(l.png, l.info);
    png_uint_32 largura = 0, altura = 0;
    int bits = 0, cor = 0, entrelacado = 0;
    png_get_IHDR(l.png, l.info, &largura, &altura, &bits, &cor, &entrelacado, nullptr, nullptr);
    // Samples of 1, 2 or 4 bits come out one per byte, so the pixel loop can read a palette index
    // as a whole byte.
    png_set_packing(l.png);
    if (cor == PNG_COLOR_TYPE_GRAY && bits < 8)
        png_set_expand(l.png);
    // A transparência vira canal alfa, também numa paleta (que sai em RGBA).
    if (png_get_valid(l.png, l.info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(l.png);
    if (bits == 16)
        png_set_strip_16(l.png);
    if (cor == PNG_COLOR_TYPE_GRAY || cor == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(l.png);
    int intencao = 0;
    double gama = 0;
    // An sRGB chunk wins over gAMA. The default is about 1/2.2, which cancels a screen gamma of
    // 2.2.
    if (png_get_sRGB(l.png, l.info, &intencao) || !png_get_gAMA(l.png, l.info, &gama))
        gama = 0.45455;
    png_set_gamma(l.png, GamaDaTela(), gama);
    const int passadas = png_set_interlace_handling(l.png);
    // Applies the transformations requested above; the row size read below depends on them.
    png_read_update_info(l.png, l.info);

    // Zero-filled, so an index beyond the file's palette gives black.
    Paleta paleta[256] = {};
    if (cor & PNG_COLOR_MASK_PALETTE) {
        png_colorp cores = nullptr;
        int num_cores = 0;
        if (png_get_PLTE(l.png, l.info, &cores, &num_cores)) {
            for (int i = 0; i < num_cores && i < 256; ++i)
                paleta[i] = Paleta{cores[i].red, cores[i].green, cores[i].blue};
        }
    }
    const png_size_t bytes_da_linha = png_get_rowbytes(l.png, l.info);
    // Bits per pixel after the transformations: a row of 30 bytes for 10 pixels gives 24.
    int bpp = static_cast<int>(bytes_da_linha * 8 / largura);
    if (bpp < 8)
        bpp = 8;
    if (bpp != 8 && bpp != 24 && bpp != 32)
        return false;
    const std::size_t linha = static_cast<std::size_t>((bpp + 7) / 8) * largura;
    l.imagem = al_create_bitmap(static_cast<int>(largura), static_cast<int>(altura));
    if (l.imagem == nullptr)
        return false;
    // Each interlace pass fills only some pixels and needs the earlier ones kept, so Adam7 gets a
    // buffer for the whole picture; otherwise one row is reused. At 10x10 and 24 bits, that is 300
    // bytes against 30.
    l.linhas.assign(entrelacado == PNG_INTERLACE_ADAM7 ? linha * altura : std::max(linha, bytes_da_linha), 0);
    ALLEGRO_LOCKED_REGION* regiao =
        al_lock_bitmap(l.imagem, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_WRITEONLY);
    if (regiao == nullptr)
        return false;
    l.travada = true;
    const bool premultiplica = !(al_get_new_bitmap_flags() & ALLEGRO_NO_PREMULTIPLIED_ALPHA);
    for (int passada = 0; passada < passadas; ++passada) {
        for (png_uint_32 y = 0; y < altura; ++y) {
            unsigned char* p = l.linhas.data() + (entrelacado == PNG_INTERLACE_ADAM7 ? y * linha : 0);
            png_read_row(l.png, p, nullptr);
            unsigned char* d = static_cast<unsigned char*>(regiao->data) + static_cast<long>(y) * regiao->pitch;
            for (png_uint_32 x = 0; x < largura; ++x, d += 4) {
                if (bpp == 8 && (cor & PNG_COLOR_MASK_PALETTE)) {
                    const int i = *p++;
                    d[0] = paleta[i].r;
                    d[1] = paleta[i].g;
                    d[2] = paleta[i].b;
                    d[3] = 255;
                } else if (bpp == 8) {
                    d[0] = d[1] = d[2] = *p++;
                    d[3] = 255;
                } else if (bpp == 24) {
                    d[0] = p[0];
                    d[1] = p[1];
                    d[2] = p[2];
                    d[3] = 255;
                    p += 3;
                } else {
                    const int a = p[3];
                    // Colour is scaled by alpha unless the bitmap flags forbid it: 200 with alpha
                    // 128 becomes 100.
                    d[0] = static_cast<unsigned char>(premultiplica ? p[0] * a / 255 : p[0]);
                    d[1] = static_cast<unsigned char>(premultiplica ? p[1] * a / 255 : p[1]);
                    d[2] = static_cast<unsigned char>(premultiplica ? p[2] * a / 255 : p[2]);
                    d[3] = static_cast<unsigned char>(a);
                    p += 4;
                }
            }
        }
    }
    al_unlock_bitmap(l.imagem);
    // Cleared before png_read_end, which can still jump out; the destructor would otherwise unlock
    // a second time.
    l.travada = false;
    png_read_end(l.png, l.info);
    return true;
}

} // namespace

ALLEGRO_BITMAP* DecodificaPng(const std::string& dados)
{
    // Lives outside the function that holds the setjmp, so its destructor runs on each return from
    // here.
    Leitura l;
    l.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Erro, Aviso);
    if (l.png == nullptr)
        return nullptr;
    l.info = png_create_info_struct(l.png);
    if (l.info == nullptr)
        return nullptr;
    Fonte fonte{&dados, 0};
    if (!Decodifica(l, fonte))
        return nullptr;
    ALLEGRO_BITMAP* imagem = l.imagem;
    // Ownership passes to the caller; with the pointer nulled, the destructor leaves the bitmap
    // alone.
    l.imagem = nullptr;
    return imagem;
}
