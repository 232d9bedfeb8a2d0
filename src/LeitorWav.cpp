// Leitor de WAV PCM: o cabeçalho conferido, as amostras entregues à Allegro
// já prontas.
#include "LeitorWav.h"

#include <cstring>

namespace {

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

ALLEGRO_SAMPLE* CriaAmostra(const SomLido& som)
{
    if (!som.exame.cabecalho.valido || som.amostras.size() != som.exame.cabecalho.usados)
        return nullptr;
    return Copia(som.exame.cabecalho, som.amostras.data());
}
