// Cabeçalhos de PCX, BMP, TGA, DDS, PNG, JPEG e WebP, só com limites.
#include "CabecalhoImagem.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstring>

namespace {

// The cast keeps bytes from 0x80 up positive where char is signed: 0xFF must give 255, not -1.
// Nothing is bounds-checked here, nor in the Le and Be readers built on it, so callers test the
// range with Tem first.
unsigned Byte(const std::string& d, std::size_t i)
{
    return static_cast<unsigned char>(d[i]);
}

// Checking i first keeps the subtraction from wrapping, and i + n is never computed, so an offset
// taken from the file cannot overflow the test.
bool Tem(const std::string& d, std::size_t i, std::size_t n)
{
    return i <= d.size() && d.size() - i >= n;
}

bool Igual(const std::string& d, std::size_t i, const char* texto, std::size_t n)
{
    return Tem(d, i, n) && std::memcmp(d.data() + i, texto, n) == 0;
}

long long Le16(const std::string& d, std::size_t i)
{
    return Byte(d, i) | Byte(d, i + 1) << 8;
}

// Narrowing to 16 bits before widening restores the sign: bytes FF FF give -1, not 65535.
long long Le16Sinal(const std::string& d, std::size_t i)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(Le16(d, i)));
}

// Le16 already returns long long, so the shifted high half stays positive: FF FF FF FF gives
// 4294967295.
long long Le32(const std::string& d, std::size_t i)
{
    return Le16(d, i) | Le16(d, i + 2) << 16;
}

long long Le32Sinal(const std::string& d, std::size_t i)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Le32(d, i)));
}

long long Be16(const std::string& d, std::size_t i)
{
    return Byte(d, i) << 8 | Byte(d, i + 1);
}

long long Be32(const std::string& d, std::size_t i)
{
    return Be16(d, i) << 16 | Be16(d, i + 2);
}

// Os reconhecimentos do add-on, byte a byte; um arquivo curto demais para a
// regra não é do formato.
bool EPcx(const std::string& d)
{
    return Tem(d, 0, 4) && Byte(d, 0) == 0x0A && Byte(d, 1) != 1 && Byte(d, 1) <= 5 && Byte(d, 2) <= 1 &&
           Byte(d, 3) == 8;
}

bool EBmp(const std::string& d)
{
    if (!Igual(d, 0, "BM", 2) || !Tem(d, 14, 2))
        return false;
    // The size of the header that follows the 14-byte file header tells the BMP variants apart;
    // any other value is not taken as BMP.
    switch (Le16(d, 14)) {
    case 12: case 40: case 52: case 56: case 108: case 124:
        return true;
    }
    return false;
}

// TGA has no signature at the start, so this only checks that the first fields are plausible. It
// can run before the DDS, PNG, JPEG and WebP tests because the second byte of each of those
// signatures is above 1.
bool ETga(const std::string& d)
{
    return Tem(d, 0, 5) && Byte(d, 1) <= 1 && (Byte(d, 2) & 0xF7) != 0 && Byte(d, 3) == 0 && Byte(d, 4) == 0;
}

// JFIF sits at offset 6, after the start marker, the APP0 marker and its length. A JPEG whose
// first segment is Exif fails here and is recognised only by its extension.
bool EJpeg(const std::string& d)
{
    return Igual(d, 0, "\xFF\xD8", 2) && Igual(d, 6, "JFIF", 4);
}

bool EWebp(const std::string& d)
{
    return Igual(d, 0, "RIFF", 4) && Igual(d, 8, "WEBP", 4);
}

FormatoImagem PelaExtensao(const std::string& caminho)
{
    const std::size_t ponto = caminho.rfind('.');
    const std::size_t barra = caminho.rfind('/');
    // A dot before the last slash belongs to a folder: "a.b/foto" has no extension.
    if (ponto == std::string::npos || (barra != std::string::npos && ponto < barra))
        return FormatoImagem::desconhecido;
    std::string ext = caminho.substr(ponto);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // ExtensaoDe knows a single spelling per format, ".jpg" for JPEG, so the longer one is handled
    // apart from the loop.
    if (ext == ".jpeg")
        return FormatoImagem::jpeg;
    for (FormatoImagem f : {FormatoImagem::pcx, FormatoImagem::bmp, FormatoImagem::tga, FormatoImagem::dds,
                            FormatoImagem::png, FormatoImagem::jpeg, FormatoImagem::webp}) {
        if (ext == ExtensaoDe(f))
            return f;
    }
    return FormatoImagem::desconhecido;
}

// Largura e altura do primeiro quadro (SOFn) de um JPEG.
bool TamanhoJpeg(const std::string& d, long long& largura, long long& altura)
{
    // Starts after the two bytes of the start marker and hops from segment to segment. Each turn
    // that continues advances i by at least one, so the loop ends even on damaged data.
    std::size_t i = 2;
    while (Tem(d, i, 4)) {
        if (Byte(d, i) != 0xFF)
            return false;
        const unsigned marcador = Byte(d, i + 1);
        if (marcador == 0xFF) { // enchimento
            ++i;
            continue;
        }
        // These markers stand alone, with no length field; reading one would take the next
        // marker's bytes as a size.
        if (marcador == 0x01 || (marcador >= 0xD0 && marcador <= 0xD8)) {
            i += 2;
            continue;
        }
        // Compressed data or the end of the image came before any frame header, so there is no
        // size to find.
        if (marcador == 0xDA || marcador == 0xD9)
            return false;
        // C4, C8 and CC fall inside the SOF range but are not frame headers. In a real one the
        // length takes two bytes and the precision one, which puts the height at i + 5 and the
        // width at i + 7.
        if (marcador >= 0xC0 && marcador <= 0xCF && marcador != 0xC4 && marcador != 0xC8 && marcador != 0xCC) {
            if (!Tem(d, i + 5, 4))
                return false;
            altura = Be16(d, i + 5);
            largura = Be16(d, i + 7);
            return true;
        }
        // The length counts its own two bytes but not the marker: a segment at 2 with length 16
        // leads to 20.
        i += 2 + static_cast<std::size_t>(Be16(d, i + 2));
    }
    return false;
}

bool TamanhoWebp(const std::string& d, long long& largura, long long& altura)
{
    if (Igual(d, 12, "VP8X", 4) && Tem(d, 24, 6)) {
        // Both sides are stored minus one in 24 bits: 799 means 800.
        largura = (Le16(d, 24) | static_cast<long long>(Byte(d, 26)) << 16) + 1;
        altura = (Le16(d, 27) | static_cast<long long>(Byte(d, 29)) << 16) + 1;
        return true;
    }
    if (Igual(d, 12, "VP8L", 4) && Tem(d, 21, 4)) {
        const long long bits = Le32(d, 21);
        // Two 14-bit fields packed together, each minus one, width in the low bits.
        largura = (bits & 0x3FFF) + 1;
        altura = (bits >> 14 & 0x3FFF) + 1;
        return true;
    }
    if (Igual(d, 12, "VP8 ", 4) && Tem(d, 26, 4)) {
        // The top two bits of each field are a scaling hint, masked off; here the side is stored
        // as is.
        largura = Le16(d, 26) & 0x3FFF;
        altura = Le16(d, 28) & 0x3FFF;
        return true;
    }
    return false;
}

bool Tamanho(FormatoImagem formato, const std::string& d, long long& largura, long long& altura)
{
    switch (formato) {
    case FormatoImagem::pcx:
        if (!Tem(d, 4, 8))
            return false;
        // The corners are inclusive: from 0 to 319 there are 320 columns.
        largura = Le16Sinal(d, 8) - Le16Sinal(d, 4) + 1;
        altura = Le16Sinal(d, 10) - Le16Sinal(d, 6) + 1;
        return true;
    case FormatoImagem::bmp:
        if (Tem(d, 14, 4) && Le32(d, 14) == 12) {
            if (!Tem(d, 18, 4))
                return false;
            largura = Le16(d, 18);
            altura = Le16(d, 20);
            return true;
        }
        if (!Tem(d, 18, 8))
            return false;
        largura = Le32Sinal(d, 18);
        // In long long even the lowest 32-bit height can be negated: -2147483648 becomes
        // 2147483648.
        altura = Le32Sinal(d, 22);
        if (altura < 0) // de cima para baixo
            altura = -altura;
        return true;
    case FormatoImagem::tga:
        if (!Tem(d, 12, 4))
            return false;
        largura = Le16(d, 12);
        altura = Le16(d, 14);
        return true;
    case FormatoImagem::dds:
        if (!Igual(d, 0, "DDS ", 4) || !Tem(d, 12, 8))
            return false;
        // DDS stores the height before the width.
        altura = Le32(d, 12);
        largura = Le32(d, 16);
        return true;
    case FormatoImagem::png:
        if (!Igual(d, 12, "IHDR", 4) || !Tem(d, 16, 8))
            return false;
        largura = Be32(d, 16);
        altura = Be32(d, 20);
        // Lado zero a libpng recusa, escrevendo um aviso no stderr do jogo.
        return largura > 0 && altura > 0;
    case FormatoImagem::jpeg:
        return TamanhoJpeg(d, largura, altura);
    case FormatoImagem::webp:
        return TamanhoWebp(d, largura, altura);
    case FormatoImagem::desconhecido:
        break;
    }
    return false;
}

} // namespace

const char* ExtensaoDe(FormatoImagem formato)
{
    switch (formato) {
    case FormatoImagem::pcx: return ".pcx";
    case FormatoImagem::bmp: return ".bmp";
    case FormatoImagem::tga: return ".tga";
    case FormatoImagem::dds: return ".dds";
    case FormatoImagem::png: return ".png";
    case FormatoImagem::jpeg: return ".jpg";
    case FormatoImagem::webp: return ".webp";
    case FormatoImagem::desconhecido: break;
    }
    return "";
}

// Content wins over the name: PNG bytes in "a.jpg" give png. The extension decides only when no
// test matches, so Tamanho cannot assume that the signature was seen.
FormatoImagem FormatoDe(const std::string& dados, const std::string& caminho)
{
    if (EPcx(dados))
        return FormatoImagem::pcx;
    if (EBmp(dados))
        return FormatoImagem::bmp;
    if (ETga(dados))
        return FormatoImagem::tga;
    if (Igual(dados, 0, "DDS ", 4))
        return FormatoImagem::dds;
    if (Igual(dados, 0, "\x89PNG\r\n\x1a\n", 8))
        return FormatoImagem::png;
    if (EJpeg(dados))
        return FormatoImagem::jpeg;
    if (EWebp(dados))
        return FormatoImagem::webp;
    return PelaExtensao(caminho);
}

// The area is multiplied only after both sides have passed the 8192 limit, so the product cannot
// overflow. 8192 x 2048 is exactly the maximum and passes; 8192 x 2049 does not.
CabecalhoImagem LeCabecalhoImagem(const std::string& dados, const std::string& caminho)
{
    CabecalhoImagem c;
    c.formato = FormatoDe(dados, caminho);
    long long largura = 0, altura = 0;
    if (!Tamanho(c.formato, dados, largura, altura))
        return c;
    // Set for oversized figures too, so that a caller can tell "too big" from "size unknown".
    c.lido = true;
    // Um arquivo pequeno pode declarar gigapixels: recusado antes de
    // qualquer pixel ser decodificado.
    c.grande_demais = largura > MAX_LADO_IMAGEM || altura > MAX_LADO_IMAGEM ||
                      largura * altura > MAX_PIXELS_IMAGEM;
    // Clamped because a declared side may not fit an int: 4294967295 in a DDS becomes INT_MAX.
    c.largura = static_cast<int>(std::max<long long>(std::min<long long>(largura, INT_MAX), INT_MIN));
    c.altura = static_cast<int>(std::max<long long>(std::min<long long>(altura, INT_MAX), INT_MIN));
    return c;
}

bool FormatoDoJogo(FormatoImagem formato)
{
    // O leitor de WebP do add-on perde a memória da trava a cada figura
    // (uma figura carregada a cada desenho faria o jogo crescer sem parar),
    // e o de DDS lê texturas comprimidas de placa de vídeo confiando nos
    // tamanhos do cabeçalho: os dois ficam de fora.
    return formato != FormatoImagem::desconhecido && formato != FormatoImagem::webp &&
           formato != FormatoImagem::dds;
}

bool ExaminaImagem(const std::string& dados, const std::string& caminho, ExameImagem& exame)
{
    exame.leitura = Leitura::lido;
    exame.cabecalho = LeCabecalhoImagem(dados, caminho);
    const CabecalhoImagem& c = exame.cabecalho;
    return c.lido && !c.grande_demais && FormatoDoJogo(c.formato);
}

bool LeFigura(const std::string& caminho, std::string& dados, ExameImagem& exame)
{
    // Clears what an earlier figure left in exame; if the read fails, the header stays at its
    // defaults, with lido false.
    exame = ExameImagem();
    exame.leitura = LeArquivo(caminho, MAX_ARQUIVO_IMAGEM, dados);
    return exame.leitura == Leitura::lido && ExaminaImagem(dados, caminho, exame);
}
