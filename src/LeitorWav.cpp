// Leitor de WAV PCM: o cabeçalho conferido, as amostras entregues à Allegro
// já prontas.
#include "LeitorWav.h"

#include <cstring>

namespace {

// Espaço para os blocos antes das amostras (LIST, fact...).
constexpr std::size_t MAX_CABECALHO = 1 * MIB;

// Entrega à Allegro `c.usados` bytes de amostras, já em `amostras` (de
// al_malloc); a amostra fica dona delas.
ALLEGRO_SAMPLE* Amostra(const CabecalhoWav& c, void* amostras)
{
    const unsigned quadros = static_cast<unsigned>(c.usados / (c.canais * (c.bits / 8)));
    ALLEGRO_SAMPLE* som = al_create_sample(amostras, quadros, c.taxa,
                                           c.bits == 8 ? ALLEGRO_AUDIO_DEPTH_UINT8 : ALLEGRO_AUDIO_DEPTH_INT16,
                                           c.canais == 1 ? ALLEGRO_CHANNEL_CONF_1 : ALLEGRO_CHANNEL_CONF_2, true);
    if (som == nullptr)
        al_free(amostras);
    return som;
}

ALLEGRO_SAMPLE* Copia(const CabecalhoWav& c, const char* origem)
{
    void* amostras = al_malloc(c.usados);
    if (amostras == nullptr)
        return nullptr;
    std::memcpy(amostras, origem, c.usados);
    return Amostra(c, amostras);
}

} // namespace

ALLEGRO_SAMPLE* DecodificaWav(const std::string& dados, std::size_t tamanho, ExameWav& exame)
{
    exame.leitura = Leitura::lido;
    const CabecalhoWav& c = exame.cabecalho = LeCabecalhoWav(dados, tamanho);
    if (!c.valido || c.inicio + c.usados > dados.size())
        return nullptr;
    return Copia(c, dados.data() + c.inicio);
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

ALLEGRO_SAMPLE* CriaAmostra(const SomLido& som)
{
    if (!som.exame.cabecalho.valido || som.amostras.size() != som.exame.cabecalho.usados)
        return nullptr;
    return Copia(som.exame.cabecalho, som.amostras.data());
}
