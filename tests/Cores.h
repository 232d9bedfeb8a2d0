// Cores das imagens de uma pasta de teste de cor sólida (cores.txt).
#ifndef QUELVAR_TESTE_CORES_H
#define QUELVAR_TESTE_CORES_H

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

// Cor no formato 0xRRGGBB.
using Cor = std::uint32_t;

constexpr Cor Rgb(int r, int g, int b)
{
    return (static_cast<Cor>(r) << 16) | (static_cast<Cor>(g) << 8) | static_cast<Cor>(b);
}

// O JPEG desvia um pouco as cores sólidas; 12 por canal separa as da pasta.
constexpr int TOLERANCIA_COR = 12;

// Maior diferença entre os canais das duas cores.
int DistanciaCor(Cor a, Cor b);
bool CoresProximas(Cor a, Cor b, int tolerancia = TOLERANCIA_COR);
// "R G B" para as mensagens dos testes.
std::string TextoCor(Cor c);

class Cores {
public:
    // Lê linhas "<caminho relativo> R G B"; lança std::runtime_error se o
    // arquivo não abre ou uma linha não se lê.
    static Cores Carrega(const std::filesystem::path& arquivo);

    // Lança std::out_of_range para caminho desconhecido.
    Cor CorDe(const std::string& caminho) const;
    // Imagem de cor mais próxima de p, se estiver dentro da tolerância.
    std::optional<std::string> ImagemMaisProxima(Cor p, int tolerancia = TOLERANCIA_COR) const;

private:
    std::map<std::string, Cor> cores;
};

#endif
