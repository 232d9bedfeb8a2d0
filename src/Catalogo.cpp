// Leitura de catálogos: o único lugar do jogo que abre catálogos.
#include "Catalogo.h"

#include "Caminhos.h"

#include <algorithm>

namespace {

const std::string BOM = "\xEF\xBB\xBF";

// Os brancos da extração formatada (>>) no locale "C".
bool Branco(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// O texto do catálogo sem a marca de ordem de bytes que o Bloco de Notas do
// Windows põe no começo de um arquivo "UTF-8": ela não é parte da entrada 0.
Leitura LeTexto(const std::string& arquivo, std::string& texto, std::size_t& tamanho, bool& bom)
{
    Leitura leitura = LeComeco(arquivo, static_cast<std::size_t>(-1), MAX_CATALOGO, texto, tamanho);
    bom = texto.compare(0, BOM.size(), BOM) == 0;
    if (bom)
        texto.erase(0, BOM.size());
    return leitura;
}

// A entrada seguinte a partir de `pos`; false quando não há mais.
bool ProximaEntrada(const std::string& texto, std::size_t& pos, std::string& entrada)
{
    while (pos < texto.size() && Branco(texto[pos]))
        ++pos;
    const std::size_t inicio = pos;
    while (pos < texto.size() && !Branco(texto[pos]))
        ++pos;
    if (pos == inicio)
        return false;
    entrada.assign(texto, inicio, pos - inicio);
    return true;
}

} // namespace

bool LeEntrada(const std::string& arquivo, int k, std::string& destino)
{
    if (k < 0)
        return false;
    std::string texto;
    std::size_t tamanho = 0;
    bool bom = false;
    if (LeTexto(arquivo, texto, tamanho, bom) != Leitura::lido)
        return false;
    // Um catálogo curto deixa a sua última entrada; um vazio não mexe em nada.
    std::size_t pos = 0;
    int lidas = 0;
    while (lidas <= k && ProximaEntrada(texto, pos, destino))
        ++lidas;
    return lidas == k + 1;
}

CatalogoLido LeCatalogo(const std::string& arquivo)
{
    CatalogoLido catalogo;
    std::string texto;
    std::size_t tamanho = 0;
    catalogo.leitura = LeTexto(arquivo, texto, tamanho, catalogo.bom);
    catalogo.cortado = tamanho > MAX_CATALOGO;
    std::size_t pos = 0;
    std::string entrada;
    while (ProximaEntrada(texto, pos, entrada))
        catalogo.entradas.push_back(entrada);
    return catalogo;
}

int NumeroDeFiguras()
{
    const std::size_t n = std::min(LeCatalogo(CATALOGO_PALAVRAS).entradas.size(),
                                   LeCatalogo(CATALOGO_FIGURAS).entradas.size());
    // Sem entrada nenhuma, o sorteio é o de sempre e a falha vem da leitura.
    return n == 0 || n >= NUM_FIGURAS ? NUM_FIGURAS : static_cast<int>(n);
}
