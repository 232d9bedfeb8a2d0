// Arquivos de figura e de som feitos na hora pelos testes, a partir de
// outros pequenos: um JPEG que declara outro tamanho ou traz uma orientação
// EXIF, um WAV com os tamanhos de cabeçalho que se quiser.
#ifndef QUELVAR_TESTE_ARQUIVOS_FEITOS_H
#define QUELVAR_TESTE_ARQUIVOS_FEITOS_H

#include <cstdint>
#include <stdexcept>
#include <string>

// Troca largura e altura no quadro (SOF) de um JPEG; `marcador` 0xC2 faz
// dele um JPEG progressivo.
inline std::string DeclaraTamanho(std::string jpeg, int largura, int altura, unsigned char marcador = 0xC0)
{
    size_t i = 2;
    while (i + 9 < jpeg.size() && static_cast<unsigned char>(jpeg[i]) == 0xFF) {
        const unsigned char tipo = static_cast<unsigned char>(jpeg[i + 1]);
        if (tipo == 0xC0 || tipo == 0xC2) {
            jpeg[i + 1] = static_cast<char>(marcador);
            jpeg[i + 5] = static_cast<char>(altura >> 8);
            jpeg[i + 6] = static_cast<char>(altura & 0xFF);
            jpeg[i + 7] = static_cast<char>(largura >> 8);
            jpeg[i + 8] = static_cast<char>(largura & 0xFF);
            return jpeg;
        }
        i += 2 + (static_cast<unsigned char>(jpeg[i + 2]) << 8 | static_cast<unsigned char>(jpeg[i + 3]));
    }
    throw std::runtime_error("JPEG sem quadro SOF");
}

inline std::string Le32(std::uint32_t v)
{
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v >> 16 & 0xFF),
            static_cast<char>(v >> 24)};
}

// Um bloco APP1 Exif (TIFF Intel) só com a orientação, logo depois do SOI.
inline std::string ComOrientacao(const std::string& jpeg, int orientacao)
{
    const std::string tiff = std::string("II*\0", 4) + Le32(8) + std::string("\x01\x00", 2)
                             + std::string("\x12\x01\x03\x00", 4) + Le32(1) + static_cast<char>(orientacao)
                             + std::string(3, '\0') + Le32(0);
    const std::string exif = std::string("Exif\0\0", 6) + tiff;
    const size_t n = exif.size() + 2;
    return jpeg.substr(0, 2) + "\xFF\xE1" + static_cast<char>(n >> 8) + static_cast<char>(n & 0xFF) + exif
           + jpeg.substr(2);
}

// WAV PCM de 16 bits, mono, 44100 Hz, com os tamanhos RIFF e de dados que se
// quiser.
inline std::string Wav(const std::string& amostras, std::uint32_t riff, std::uint32_t dados)
{
    return "RIFF" + Le32(riff) + "WAVEfmt " + Le32(16) + std::string("\x01\x00\x01\x00", 4) + Le32(44100)
           + Le32(88200) + std::string("\x02\x00\x10\x00", 4) + "data" + Le32(dados) + amostras;
}

#endif
