// Cores das figuras de cor sólida.
#include "Cores.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

// Reads a table of paths and colours from a text file and matches a colour back to a path. The
// tolerance test and the nearest-image search both rest on the largest single-channel difference.
// Loading throws instead of returning an empty table.
int DistanciaCor(Cor a, Cor b)
{
    int maior = 0;
    for (int deslocamento : {16, 8, 0}) {
        int ca = static_cast<int>((a >> deslocamento) & 0xff);
        int cb = static_cast<int>((b >> deslocamento) & 0xff);
        // Channels are not summed: (10 0 0) and (0 10 0) are 10 apart, not 20.
        maior = std::max(maior, std::abs(ca - cb));
    }
    return maior;
}

bool CoresProximas(Cor a, Cor b, int tolerancia)
{
    return DistanciaCor(a, b) <= tolerancia;
}

std::string TextoCor(Cor c)
{
    char texto[32];
    std::snprintf(texto, sizeof texto, "(%u %u %u)", (c >> 16) & 0xff, (c >> 8) & 0xff, c & 0xff);
    return texto;
}

Cores Cores::Carrega(const std::filesystem::path& arquivo)
{
    std::ifstream entrada(arquivo);
    if (!entrada)
        throw std::runtime_error("não abre " + arquivo.string());
    Cores resultado;
    std::string linha;
    int numero = 0;
    while (std::getline(entrada, linha)) {
        ++numero;
        if (linha.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        std::istringstream campos(linha);
        std::string caminho;
        int r = -1, g = -1, b = -1;
        std::string sobra;
        // A fifth field fails the line too, so a path followed by four numbers is refused.
        if (!(campos >> caminho >> r >> g >> b) || (campos >> sobra) || r < 0 || r > 255 || g < 0
            || g > 255 || b < 0 || b > 255)
            throw std::runtime_error(arquivo.string() + ":" + std::to_string(numero) + ": linha inválida");
        // A repeated path keeps the colour of its last line.
        resultado.cores[caminho] = Rgb(r, g, b);
    }
    if (resultado.cores.empty())
        throw std::runtime_error(arquivo.string() + " sem cores");
    return resultado;
}

Cor Cores::CorDe(const std::string& caminho) const
{
    return cores.at(caminho);
}

std::optional<std::string> Cores::ImagemMaisProxima(Cor p, int tolerancia) const
{
    std::optional<std::string> melhor;
    // One above the tolerance, so that the strict comparison accepts a distance equal to it: with
    // 12, a distance of 12 passes and 13 does not. On a tie the first path in map order stays.
    int menor = tolerancia + 1;
    for (const auto& [caminho, cor] : cores) {
        int d = DistanciaCor(p, cor);
        if (d < menor) {
            menor = d;
            melhor = caminho;
        }
    }
    return melhor;
}
