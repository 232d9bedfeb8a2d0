// Catálogos e cores do kit de cores.
#include "KitDeCores.h"

#include "Alfabeto.h"
#include "Caminhos.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// Gives the position of the first equal entry, so a duplicate later in the list is never reported.
// An absent item and an unknown one both end at end(), which lets callers pass an optional lookup
// result straight in.
std::optional<size_t> Indice(const std::vector<std::string>& lista, const std::optional<std::string>& item)
{
    auto achado = item ? std::find(lista.begin(), lista.end(), *item) : lista.end();
    if (achado == lista.end())
        return std::nullopt;
    return static_cast<size_t>(achado - lista.begin());
}

} // namespace

bool Branco(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::vector<std::string> Entradas(const std::string& texto)
{
    std::vector<std::string> entradas;
    // On a text shorter than three bytes compare sees fewer characters and reports a difference,
    // so an empty text starts at 0 and yields no entries.
    size_t i = texto.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (i < texto.size()) {
        while (i < texto.size() && Branco(texto[i]))
            ++i;
        size_t inicio = i;
        while (i < texto.size() && !Branco(texto[i]))
            ++i;
        // Trailing blanks leave inicio equal to i at the end of the text; without this test they
        // would add an empty entry.
        if (i > inicio)
            entradas.push_back(texto.substr(inicio, i - inicio));
    }
    return entradas;
}

std::vector<std::string> LeEntradas(const fs::path& arquivo)
{
    std::ifstream entrada(arquivo, std::ios::binary);
    if (!entrada)
        throw std::runtime_error("não abre " + arquivo.string());
    return Entradas(std::string(std::istreambuf_iterator<char>(entrada), std::istreambuf_iterator<char>()));
}

KitDeCores KitDeCores::Carrega(const fs::path& pasta)
{
    KitDeCores kit;
    kit.pasta = pasta;
    kit.cores = Cores::Carrega(pasta / "cores.txt");
    kit.figuras = LeEntradas(pasta / CATALOGO_FIGURAS);
    kit.palavras = LeEntradas(pasta / CATALOGO_PALAVRAS);
    kit.alfabeto = LeEntradas(pasta / CATALOGO_ALFABETO);
    // The same index picks a figure and its word, so both lists must have equal length.
    if (kit.figuras.empty() || kit.palavras.size() != kit.figuras.size() || (kit.alfabeto.size() != NUM_LETRAS_AZ && kit.alfabeto.size() != NUM_LETRAS_ALFABETO))
        throw std::runtime_error("catálogos incompletos em " + pasta.string());
    return kit;
}

Cor KitDeCores::CorDaLetra(char letra) const
{
    // at() turns an index outside the loaded alphabet into std::out_of_range; a negative entry
    // becomes a huge size_t and throws as well.
    return cores.CorDe(alfabeto.at(static_cast<size_t>(EntradaDaLetra(CodigoDaLetra(letra)))));
}

std::optional<int> KitDeCores::FiguraDaCor(Cor cor) const
{
    // The closest image may belong to another catalogue; it is then missing from figuras and the
    // answer is nullopt.
    auto k = Indice(figuras, cores.ImagemMaisProxima(cor));
    return k ? std::optional<int>(static_cast<int>(*k)) : std::nullopt;
}

std::optional<char> KitDeCores::LetraDaCor(Cor cor) const
{
    auto k = Indice(alfabeto, cores.ImagemMaisProxima(cor));
    return k ? std::optional<char>(static_cast<char>(LetraDaEntrada(static_cast<int>(*k)))) : std::nullopt;
}
