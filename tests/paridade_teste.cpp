// Paridade com os add-ons: cada arquivo de um corpus feito na hora (figuras
// em todos os formatos e modos, sons WAV de todo tipo, e versões estragadas)
// é carregado pelos add-ons da Allegro e pelos leitores do jogo, e os dois
// veredictos têm de ser o mesmo, com os mesmos pixels ou as mesmas amostras.
// As únicas diferenças aceitas são as dos limites do jogo e as anotadas
// em DIVERGENCIAS.
#include "CabecalhoImagem.h"
#include "LeitorImagem.h"
#include "LeitorTgaPcx.h"
#include "LeitorWav.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_acodec.h>
#include <allegro5/allegro_audio.h>
#include <allegro5/allegro_image.h>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path pasta;

// Arquivos válidos que o add-on recusa por falha dele; o jogo os carrega.
const char* const DIVERGENCIAS[] = {
    // Um bloco de tamanho ímpar tem um byte de enchimento (RIFF); o add-on
    // não o pula e se perde no bloco seguinte.
    "wav_list_impar.wav",
};

bool Divergencia(const std::string& nome)
{
    return std::find(std::begin(DIVERGENCIAS), std::end(DIVERGENCIAS), nome) != std::end(DIVERGENCIAS);
}

std::vector<std::string> Arquivos(bool sons)
{
    std::vector<std::string> nomes;
    for (const auto& e : fs::directory_iterator(pasta)) {
        const std::string nome = e.path().filename().string();
        if ((nome.rfind("wav_", 0) == 0) == sons)
            nomes.push_back(nome);
    }
    std::sort(nomes.begin(), nomes.end());
    return nomes;
}

std::string Bytes(const fs::path& caminho)
{
    std::ifstream f(caminho, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

class Paridade : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(al_install_system(ALLEGRO_VERSION_INT, nullptr));
        ASSERT_TRUE(al_init_image_addon());
        al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
        // As amostras só precisam do áudio instalado, não de um dispositivo:
        // um driver que não existe aqui deixa o teste longe do servidor de som.
        al_set_config_value(al_get_system_config(), "audio", "driver", "oss");
        al_install_audio();
        ASSERT_TRUE(al_init_acodec_addon());
        pasta = fs::temp_directory_path() / ("quelvar_paridade_" + std::to_string(getpid()));
        fs::create_directories(pasta);
        const std::string comando =
            "/usr/bin/python3 '" QUELVAR_RAIZ "/tests/gera_corpus.py' '" + pasta.string() + "'";
        ASSERT_EQ(std::system(comando.c_str()), 0) << comando;
    }
    static void TearDownTestSuite()
    {
        fs::remove_all(pasta);
        al_uninstall_system();
    }
};

// Um JPEG sem o marcador de fim: o add-on leria além do próprio buffer
// (a fonte de dados dele diz que há bytes quando o arquivo acabou). Não é
// dado a ele; o jogo o recusa.
bool JpegSemFim(const std::string& dados, const CabecalhoImagem& c)
{
    return c.formato == FormatoImagem::jpeg &&
           (dados.size() < 2 || dados.compare(dados.size() - 2, 2, "\xFF\xD9") != 0);
}

// A figura pelo add-on, a referência. O leitor de PNG dele perde a figura
// travada e a linha quando um PNG estragado falha no meio (o jogo tem o
// seu, por isso): o que ele perde aqui não é do jogo.
ALLEGRO_BITMAP* PeloAddon(const fs::path& caminho)
{
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
    ALLEGRO_BITMAP* imagem = al_load_bitmap(caminho.c_str());
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
    return imagem;
}

bool MesmosPixels(ALLEGRO_BITMAP* a, ALLEGRO_BITMAP* b, std::string& onde)
{
    for (int y = 0; y < al_get_bitmap_height(a); ++y) {
        for (int x = 0; x < al_get_bitmap_width(a); ++x) {
            unsigned char p[4], q[4];
            al_unmap_rgba(al_get_pixel(a, x, y), &p[0], &p[1], &p[2], &p[3]);
            al_unmap_rgba(al_get_pixel(b, x, y), &q[0], &q[1], &q[2], &q[3]);
            if (std::memcmp(p, q, 4) != 0) {
                onde = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
                return false;
            }
        }
    }
    return true;
}

TEST_F(Paridade, FigurasOMesmoVereditoEOsMesmosPixels)
{
    int comparadas = 0, carregadas = 0;
    for (const std::string& nome : Arquivos(false)) {
        SCOPED_TRACE(nome);
        const fs::path caminho = pasta / nome;
        const std::string dados = Bytes(caminho);
        ExameImagem exame;
        ALLEGRO_BITMAP* jogo = CarregaFigura(caminho.string(), exame);
        const CabecalhoImagem& c = exame.cabecalho;
        if (JpegSemFim(dados, c) || c.grande_demais || !FormatoDoJogo(c.formato)) {
            EXPECT_EQ(jogo, nullptr) << "fora dos limites e carregou";
            al_destroy_bitmap(jogo);
            continue;
        }
        ALLEGRO_BITMAP* addon = PeloAddon(caminho);
        ++comparadas;
        PixelsLidos pcx;
        if (c.formato == FormatoImagem::pcx && DecodificaPcx(dados, pcx) && !pcx.completa) {
            // O PCX que acaba antes dos pixels: o add-on, lendo do disco, vê
            // o fim e recusa; o jogo lê da memória, onde o fim não é marcado,
            // e mostra a figura com o resto inventado.
            EXPECT_NE(jogo, nullptr);
            al_destroy_bitmap(jogo);
            al_destroy_bitmap(addon);
            continue;
        }
        EXPECT_EQ(jogo != nullptr, addon != nullptr) << "jogo " << (jogo ? "carrega" : "recusa") << ", add-on "
                                                     << (addon ? "carrega" : "recusa");
        if (jogo != nullptr && addon != nullptr) {
            ++carregadas;
            EXPECT_EQ(al_get_bitmap_width(jogo), al_get_bitmap_width(addon));
            EXPECT_EQ(al_get_bitmap_height(jogo), al_get_bitmap_height(addon));
            std::string onde;
            if (al_get_bitmap_width(jogo) == al_get_bitmap_width(addon) &&
                al_get_bitmap_height(jogo) == al_get_bitmap_height(addon)) {
                EXPECT_TRUE(MesmosPixels(jogo, addon, onde)) << "pixel diferente em " << onde;
            }
        }
        al_destroy_bitmap(jogo);
        al_destroy_bitmap(addon);
    }
    std::printf("[ medida   ] figuras comparadas com o add-on: %d, carregadas pelos dois: %d\n", comparadas,
                carregadas);
    EXPECT_GT(carregadas, 30);
}

// O TGA e o PCX do Windows, que o sistema não lê, decodificados em C++ puro:
// o mesmo veredito e os mesmos pixels que o jogo tem no Linux, com os
// arquivos estragados também.
TEST_F(Paridade, TgaEPcxPortateisComoNoLinux)
{
    int carregadas = 0, recusadas = 0;
    for (const std::string& nome : Arquivos(false)) {
        const fs::path caminho = pasta / nome;
        const std::string dados = Bytes(caminho);
        ExameImagem exame;
        const bool examinada = ExaminaImagem(dados, caminho.string(), exame);
        const FormatoImagem formato = exame.cabecalho.formato;
        if (!examinada || (formato != FormatoImagem::tga && formato != FormatoImagem::pcx))
            continue;
        SCOPED_TRACE(nome);
        ALLEGRO_BITMAP* linux = CarregaFigura(caminho.string(), exame);
        PixelsLidos lidos;
        const bool leu = formato == FormatoImagem::tga ? DecodificaTga(dados, lidos) : DecodificaPcx(dados, lidos);
        EXPECT_EQ(leu, linux != nullptr) << "portátil " << (leu ? "carrega" : "recusa") << ", Linux "
                                         << (linux ? "carrega" : "recusa");
        // O resto inventado de um PCX cortado não se compara.
        if (leu && linux != nullptr && lidos.completa) {
            ++carregadas;
            ASSERT_EQ(lidos.largura, al_get_bitmap_width(linux));
            ASSERT_EQ(lidos.altura, al_get_bitmap_height(linux));
            int diferentes = 0;
            std::string onde;
            for (int y = 0; y < lidos.altura; ++y) {
                for (int x = 0; x < lidos.largura; ++x) {
                    unsigned char r, g, b, a;
                    al_unmap_rgba(al_get_pixel(linux, x, y), &r, &g, &b, &a);
                    const std::uint32_t esperado = std::uint32_t(a) << 24 | r << 16 | g << 8 | b;
                    if (lidos.pixels[std::size_t(y) * lidos.largura + x] != esperado && diferentes++ == 0)
                        onde = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
                }
            }
            EXPECT_EQ(diferentes, 0) << "primeiro em " << onde;
        } else if (!leu) {
            ++recusadas;
        }
        al_destroy_bitmap(linux);
    }
    std::printf("[ medida   ] TGA e PCX: %d carregadas pelos dois, %d recusadas\n", carregadas, recusadas);
    EXPECT_GT(carregadas, 10);
}

TEST_F(Paridade, SonsOMesmoVereditoEAsMesmasAmostras)
{
    int carregados = 0;
    for (const std::string& nome : Arquivos(true)) {
        SCOPED_TRACE(nome);
        const fs::path caminho = pasta / nome;
        SomLido lido;
        const bool leu = LeSom(caminho.string(), lido);
        ALLEGRO_SAMPLE* jogo = leu ? CriaAmostra(lido) : nullptr;
        EXPECT_EQ(leu, jogo != nullptr);
        ALLEGRO_SAMPLE* addon = al_load_sample(caminho.c_str());
        const CabecalhoWav& c = lido.exame.cabecalho;
        if (c.taxa == 0 && addon != nullptr) {
            // Sem taxa o som não tem duração: o jogo recusa o que o add-on
            // aceita.
            EXPECT_EQ(jogo, nullptr);
        } else if (Divergencia(nome)) {
            EXPECT_NE(jogo, nullptr);
            EXPECT_EQ(addon, nullptr) << "o add-on já carrega: tire o arquivo de DIVERGENCIAS";
        } else {
            EXPECT_EQ(jogo != nullptr, addon != nullptr) << "jogo " << (jogo ? "carrega" : "recusa") << ", add-on "
                                                         << (addon ? "carrega" : "recusa");
        }
        if (jogo != nullptr && addon != nullptr) {
            ++carregados;
            EXPECT_EQ(al_get_sample_frequency(jogo), al_get_sample_frequency(addon));
            EXPECT_EQ(al_get_sample_channels(jogo), al_get_sample_channels(addon));
            EXPECT_EQ(al_get_sample_depth(jogo), al_get_sample_depth(addon));
            // O add-on completa com silêncio até o tamanho declarado; o jogo
            // toca o que o arquivo tem. O começo é o mesmo.
            const unsigned quadro = c.canais * c.bits / 8;
            EXPECT_LE(al_get_sample_length(jogo), al_get_sample_length(addon));
            const std::size_t comum = std::size_t(std::min(al_get_sample_length(jogo), al_get_sample_length(addon))) * quadro;
            EXPECT_EQ(std::memcmp(al_get_sample_data(jogo), al_get_sample_data(addon), comum), 0) << "amostras";
            const char* resto = static_cast<const char*>(al_get_sample_data(addon)) + comum;
            const std::size_t n = std::size_t(al_get_sample_length(addon)) * quadro - comum;
            EXPECT_TRUE(std::all_of(resto, resto + n, [](char b) { return b == 0; }))
                << "o add-on tem amostras que o jogo não toca";
        }
        al_destroy_sample(jogo);
        al_destroy_sample(addon);
    }
    EXPECT_GT(carregados, 8);
}

} // namespace
