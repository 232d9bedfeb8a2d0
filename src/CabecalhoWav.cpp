// Blocos do RIFF de um WAV PCM, com limites.
#include "CabecalhoWav.h"

#include <algorithm>
#include <climits>

namespace {

// Espaço para os blocos antes das amostras (LIST, fact...).
constexpr std::size_t MAX_CABECALHO = 1 * MIB;

unsigned long Le32(const std::string& d, std::size_t i)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(d.data()) + i;
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<unsigned long>(p[3]) << 24;
}

unsigned Le16(const std::string& d, std::size_t i)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(d.data()) + i;
    return p[0] | p[1] << 8;
}

} // namespace

CabecalhoWav LeCabecalhoWav(const std::string& dados, std::size_t tamanho)
{
    CabecalhoWav c;
    if (dados.size() < 12 || dados.compare(0, 4, "RIFF") != 0 || dados.compare(8, 4, "WAVE") != 0)
        return c;
    c.riff_mente = Le32(dados, 4) + 8 > tamanho;
    // Sem bloco "fmt " antes dos dados, o add-on toca 22050 Hz, 8 bits, mono.
    bool formato = true;
    c.canais = 1;
    c.taxa = 22050;
    c.bits = 8;
    std::size_t pos = 12;
    while (pos + 8 <= dados.size()) {
        const std::size_t bloco = Le32(dados, pos + 4);
        const std::size_t conteudo = pos + 8;
        if (dados.compare(pos, 4, "fmt ") == 0) {
            if (bloco < 16 || conteudo + 16 > dados.size())
                return c;
            formato = Le16(dados, conteudo) == 1;
            c.canais = Le16(dados, conteudo + 2);
            c.taxa = static_cast<unsigned>(Le32(dados, conteudo + 4));
            c.bits = Le16(dados, conteudo + 14);
        } else if (dados.compare(pos, 4, "data") == 0) {
            // Um WAV gravado num pipe não sabe o próprio tamanho e declara
            // o máximo (ou um tamanho negativo): como os tocadores comuns,
            // toca-se o que o arquivo tem, e no máximo MAX_AMOSTRAS_SOM.
            c.inicio = conteudo;
            c.declarados = bloco;
            const std::size_t quadro = c.canais * (c.bits / 8);
            c.usados = std::min({bloco, tamanho - std::min(tamanho, conteudo), MAX_AMOSTRAS_SOM});
            // Qualquer taxa que a mistura consegue converter: a zero não tem
            // duração (a conta do tempo do som divide por ela), e a mistura
            // guarda a taxa num int.
            c.valido = formato && (c.canais == 1 || c.canais == 2) && (c.bits == 8 || c.bits == 16) &&
                       c.taxa >= 1 && c.taxa <= static_cast<unsigned>(INT_MAX);
            if (c.valido)
                c.usados -= c.usados % quadro;
            c.valido = c.valido && c.usados > 0;
            return c;
        }
        // Blocos de tamanho ímpar têm um byte de enchimento.
        pos = conteudo + bloco + (bloco & 1);
    }
    return c;
}

bool LeSom(const std::string& caminho, SomLido& som)
{
    som = SomLido();
    std::string cabeca;
    std::size_t tamanho = 0;
    ExameWav& exame = som.exame;
    exame.leitura = LeComeco(caminho, MAX_ARQUIVO_SOM, MAX_CABECALHO, cabeca, tamanho);
    if (exame.leitura != Leitura::lido)
        return false;
    const CabecalhoWav& c = exame.cabecalho = LeCabecalhoWav(cabeca, tamanho);
    if (!c.valido)
        return false;
    som.amostras.resize(c.usados);
    if (LeTrecho(caminho, MAX_ARQUIVO_SOM, c.inicio, c.usados, &som.amostras[0]) != Leitura::lido) {
        som.amostras.clear();
        return false;
    }
    return true;
}
