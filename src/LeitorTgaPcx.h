// TGA e PCX em C++ puro, para a plataforma cujo sistema não os lê (o WIC do
// Windows): as mesmas figuras que o add-on de imagens dá no Linux. Os bytes
// chegam já examinados (ExaminaImagem): o tamanho está dentro dos limites.
#ifndef LEITOR_TGA_PCX_H
#define LEITOR_TGA_PCX_H

#include <cstdint>
#include <string>
#include <vector>

struct PixelsLidos {
    int largura = 0;
    int altura = 0;
    // 0xAARRGGBB com a cor já multiplicada pelo alfa, linha a linha de cima.
    std::vector<std::uint32_t> pixels;
    // false quando o arquivo acabou antes dos pixels e o resto é enchimento
    // (o PCX cortado, que no Linux carrega assim mesmo).
    bool completa = true;
};

// false quando os bytes não dão uma figura.
bool DecodificaTga(const std::string& dados, PixelsLidos& lidos);
bool DecodificaPcx(const std::string& dados, PixelsLidos& lidos);

#endif
