// Leitor de WAV PCM: os blocos do RIFF percorridos com limites, as amostras
// entregues à Allegro já prontas.
#include "LeitorWav.h"

#include <algorithm>
#include <cstring>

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
    bool formato = false;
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
            c.valido = formato && (c.canais == 1 || c.canais == 2) && (c.bits == 8 || c.bits == 16) &&
                       c.taxa >= 1000 && c.taxa <= 384000;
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

namespace {

// Entrega à Allegro as amostras de `c`, já em `amostras` (de al_malloc); a
// amostra fica dona delas.
ALLEGRO_SAMPLE* CriaAmostra(const CabecalhoWav& c, void* amostras)
{
    const unsigned quadros = static_cast<unsigned>(c.usados / (c.canais * (c.bits / 8)));
    ALLEGRO_SAMPLE* som = al_create_sample(amostras, quadros, c.taxa,
                                           c.bits == 8 ? ALLEGRO_AUDIO_DEPTH_UINT8 : ALLEGRO_AUDIO_DEPTH_INT16,
                                           c.canais == 1 ? ALLEGRO_CHANNEL_CONF_1 : ALLEGRO_CHANNEL_CONF_2, true);
    if (som == nullptr)
        al_free(amostras);
    return som;
}

} // namespace

ALLEGRO_SAMPLE* DecodificaWav(const std::string& dados, std::size_t tamanho, ExameWav& exame)
{
    exame.leitura = Leitura::lido;
    const CabecalhoWav& c = exame.cabecalho = LeCabecalhoWav(dados, tamanho);
    if (!c.valido || c.inicio + c.usados > dados.size())
        return nullptr;
    void* amostras = al_malloc(c.usados);
    if (amostras == nullptr)
        return nullptr;
    std::memcpy(amostras, dados.data() + c.inicio, c.usados);
    return CriaAmostra(c, amostras);
}

ALLEGRO_SAMPLE* CarregaWav(const std::string& caminho, ExameWav& exame)
{
    exame = ExameWav();
    // Primeiro só o cabeçalho; as amostras vêm direto do arquivo para a
    // memória da amostra, sem uma segunda cópia do som inteiro.
    std::string cabeca;
    std::size_t tamanho = 0;
    exame.leitura = LeComeco(caminho, MAX_ARQUIVO_SOM, MAX_CABECALHO, cabeca, tamanho);
    if (exame.leitura != Leitura::lido)
        return nullptr;
    const CabecalhoWav& c = exame.cabecalho = LeCabecalhoWav(cabeca, tamanho);
    if (!c.valido)
        return nullptr;
    void* amostras = al_malloc(c.usados);
    if (amostras == nullptr)
        return nullptr;
    if (LeTrecho(caminho, MAX_ARQUIVO_SOM, c.inicio, c.usados, static_cast<char*>(amostras)) != Leitura::lido) {
        al_free(amostras);
        return nullptr;
    }
    return CriaAmostra(c, amostras);
}
