// TGA e PCX decodificados como o add-on de imagens os decodifica.
#include "LeitorTgaPcx.h"

#include <array>

namespace {

// Os bytes um a um; depois do fim, -1, como o al_fgetc.
class Bytes {
public:
    explicit Bytes(const std::string& dados) : dados_(dados) {}
    int Le()
    {
        if (pos_ >= dados_.size()) {
            passou_do_fim_ = true;
            return -1;
        }
        return static_cast<unsigned char>(dados_[pos_++]);
    }
    unsigned Le16()
    {
        const unsigned a = static_cast<unsigned>(Le()) & 0xFF;
        return a | (static_cast<unsigned>(Le()) & 0xFF) << 8;
    }
    void Pula(std::size_t n) { pos_ += n; }
    bool PassouDoFim() const { return passou_do_fim_; }

private:
    const std::string& dados_;
    std::size_t pos_ = 0;
    bool passou_do_fim_ = false;
};

std::uint32_t Cor(unsigned r, unsigned g, unsigned b, unsigned a = 255)
{
    // Pré-multiplicado, como a Allegro guarda as figuras.
    if (a != 255) {
        r = r * a / 255;
        g = g * a / 255;
        b = b * a / 255;
    }
    return a << 24 | r << 16 | g << 8 | b;
}

// 5 bits para 8, como a tabela da Allegro.
unsigned Escala5(unsigned v)
{
    return v * 255 / 31;
}

bool Reserva(PixelsLidos& lidos, int largura, int altura)
{
    if (largura < 0 || altura < 0)
        return false;
    lidos.largura = largura;
    lidos.altura = altura;
    lidos.pixels.assign(static_cast<std::size_t>(largura) * static_cast<std::size_t>(altura), Cor(0, 0, 0));
    return true;
}

} // namespace

bool DecodificaTga(const std::string& dados, PixelsLidos& lidos)
{
    Bytes f(dados);
    const int tamanho_id = f.Le();
    const int tipo_paleta = f.Le();
    int tipo = f.Le();
    const unsigned primeira_cor = f.Le16();
    const unsigned cores = f.Le16();
    const int bits_paleta = f.Le();
    f.Le16(); // origem x
    f.Le16(); // origem y
    const int largura = static_cast<int>(f.Le16());
    const int altura = static_cast<int>(f.Le16());
    const int bits = f.Le();
    const int descritor = f.Le();
    if (f.PassouDoFim())
        return false;
    const bool comprimido = (tipo & 8) != 0;
    tipo &= 7;
    f.Pula(static_cast<std::size_t>(tamanho_id));

    std::array<std::uint32_t, 256> paleta{};
    if (tipo_paleta == 1) {
        if (primeira_cor + cores > 256)
            return false;
        for (unsigned i = 0; i < cores; ++i) {
            std::uint32_t& p = paleta[primeira_cor + i];
            if (bits_paleta == 24) {
                const unsigned b = f.Le() & 0xFF, g = f.Le() & 0xFF, r = f.Le() & 0xFF;
                p = Cor(r, g, b);
            } else if (bits_paleta == 32) {
                const unsigned b = f.Le() & 0xFF, g = f.Le() & 0xFF, r = f.Le() & 0xFF, a = f.Le() & 0xFF;
                p = Cor(r, g, b, a);
            } else if (bits_paleta == 15 || bits_paleta == 16) {
                const unsigned v = f.Le16();
                p = Cor(Escala5(v >> 10 & 31), Escala5(v >> 5 & 31), Escala5(v & 31));
            } else {
                return false;
            }
        }
    }
    // Sem pixels, nada mais é lido: a figura vazia vale, de qualquer tipo.
    if (largura == 0 || altura == 0)
        return Reserva(lidos, largura, altura);
    // Com paleta ou em cores; o cinza (tipo 3) o add-on não lê.
    if (tipo == 1 ? (tipo_paleta != 1 || bits != 8)
                  : tipo == 2 ? (bits != 15 && bits != 16 && bits != 24 && bits != 32) : true)
        return false;
    if (!Reserva(lidos, largura, altura))
        return false;

    // Um pixel cru, na profundidade do arquivo.
    auto LePixel = [&]() -> std::uint32_t {
        if (tipo == 1)
            return paleta[static_cast<unsigned>(f.Le()) & 0xFF];
        if (bits == 15 || bits == 16) {
            const unsigned v = f.Le16();
            return Cor(Escala5(v >> 10 & 31), Escala5(v >> 5 & 31), Escala5(v & 31));
        }
        const unsigned b = f.Le() & 0xFF, g = f.Le() & 0xFF, r = f.Le() & 0xFF;
        return bits == 32 ? Cor(r, g, b, f.Le() & 0xFF) : Cor(r, g, b);
    };

    const bool de_cima = (descritor & 0x20) != 0;
    std::uint32_t repetido = 0;
    int restam_repetidos = 0, restam_crus = 0;
    for (int linha = 0; linha < altura; ++linha) {
        std::uint32_t* p = &lidos.pixels[static_cast<std::size_t>(de_cima ? linha : altura - 1 - linha) * largura];
        for (int x = 0; x < largura; ++x) {
            if (!comprimido) {
                p[x] = LePixel();
                continue;
            }
            if (restam_repetidos == 0 && restam_crus == 0) {
                const int pacote = f.Le();
                if (pacote < 0)
                    return false;
                if (pacote & 0x80) {
                    restam_repetidos = (pacote & 0x7F) + 1;
                    repetido = LePixel();
                } else {
                    restam_crus = pacote + 1;
                }
            }
            if (restam_repetidos > 0) {
                p[x] = repetido;
                --restam_repetidos;
            } else {
                p[x] = LePixel();
                --restam_crus;
            }
        }
        // A figura que acaba antes dos pixels não é figura.
        if (f.PassouDoFim())
            return false;
    }
    return true;
}

bool DecodificaPcx(const std::string& dados, PixelsLidos& lidos)
{
    if (dados.size() < 128)
        return false;
    Bytes f(dados);
    f.Le(); // fabricante
    f.Le(); // versão
    f.Le(); // codificação
    const int bits = f.Le();
    const int x0 = static_cast<std::int16_t>(f.Le16());
    const int y0 = static_cast<std::int16_t>(f.Le16());
    const int x1 = static_cast<std::int16_t>(f.Le16());
    const int y1 = static_cast<std::int16_t>(f.Le16());
    f.Pula(65 - 12); // até o número de planos
    const int planos = f.Le();
    const int bytes_por_linha = static_cast<int>(f.Le16());
    f.Pula(128 - 68);
    const int largura = x1 - x0 + 1, altura = y1 - y0 + 1;
    // Só 8 bits por plano, sem bytes de enchimento no fim da linha (a
    // largura ímpar, que o Pillow enche até um número par, é recusada).
    if (bits != 8 || (planos != 1 && planos != 3) || bytes_por_linha != largura)
        return false;
    if (!Reserva(lidos, largura, altura))
        return false;

    // Índices (um plano) ou os três canais, plano a plano, de cada linha.
    std::vector<unsigned char> indices;
    if (planos == 1)
        indices.assign(lidos.pixels.size(), 0);
    std::vector<unsigned char> canais(static_cast<std::size_t>(largura) * 3);
    for (int y = 0; y < altura; ++y) {
        int x = 0, xx = 0, plano = 0;
        while (x < bytes_por_linha * planos) {
            int valor = f.Le();
            int vezes = 1;
            // Depois do fim, o -1 vale como um pacote de 63 bytes 0xFF: o
            // PCX cortado carrega, como no Linux, com o resto inventado.
            if ((valor & 0xC0) == 0xC0) {
                vezes = valor & 0x3F;
                valor = f.Le();
            }
            for (; vezes > 0; --vezes) {
                const auto byte = static_cast<unsigned char>(valor);
                if (planos == 1) {
                    if (x < largura)
                        indices[static_cast<std::size_t>(y) * largura + x] = byte;
                } else if (xx < largura && plano < 3) {
                    canais[static_cast<std::size_t>(xx) * 3 + plano] = byte;
                }
                ++x;
                if (planos == 3) {
                    if (x % bytes_por_linha == 0) {
                        xx = 0;
                        ++plano;
                    } else {
                        ++xx;
                    }
                }
            }
        }
        if (planos == 3) {
            std::uint32_t* p = &lidos.pixels[static_cast<std::size_t>(y) * largura];
            for (int i = 0; i < largura; ++i)
                p[i] = Cor(canais[i * 3], canais[i * 3 + 1], canais[i * 3 + 2]);
        }
    }
    lidos.completa = !f.PassouDoFim();
    if (planos == 3)
        return true;

    // A paleta vem depois dos pixels, marcada pelo byte 12.
    std::array<std::uint32_t, 256> paleta;
    paleta.fill(Cor(0, 0, 0));
    for (int c = f.Le(); c >= 0; c = f.Le()) {
        if (c == 12) {
            for (std::uint32_t& cor : paleta) {
                const unsigned r = f.Le() & 0xFF, g = f.Le() & 0xFF, b = f.Le() & 0xFF;
                cor = Cor(r, g, b);
            }
            break;
        }
    }
    lidos.completa = !f.PassouDoFim();
    for (std::size_t i = 0; i < indices.size(); ++i)
        lidos.pixels[i] = paleta[indices[i]];
    return true;
}
