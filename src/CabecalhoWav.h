// O cabeçalho de um WAV lido dos primeiros bytes, em C++ puro: os blocos do
// RIFF percorridos com limites, para cada plataforma saber o que tocar antes
// de entregar as amostras ao seu sistema de som.
#ifndef CABECALHO_WAV_H
#define CABECALHO_WAV_H

#include "Arquivo.h"

#include <cstddef>
#include <string>

// Amostras de um som na memória; um efeito do jogo tem poucos KiB. Cada
// clique lê o som de novo: 4 MiB (24 s em estéreo) se leem de um disco frio
// em bem menos de 100 ms, 16 MiB levavam mais de 170 ms.
constexpr std::size_t MAX_AMOSTRAS_SOM = std::size_t(4) << 20;

struct CabecalhoWav {
    bool valido = false;          // RIFF/WAVE, PCM de 8 ou 16 bits, com bloco de dados
    unsigned canais = 0;
    unsigned taxa = 0;
    unsigned bits = 0;
    std::size_t inicio = 0;       // posição das amostras no arquivo
    std::size_t declarados = 0;   // bytes de amostras que o cabeçalho declara
    std::size_t usados = 0;       // os que tocam: os que o arquivo tem, até o limite
    bool riff_mente = false;      // o tamanho RIFF passa do fim do arquivo
};

// Lê o cabeçalho dos primeiros bytes `dados` de um arquivo de `tamanho` bytes.
CabecalhoWav LeCabecalhoWav(const std::string& dados, std::size_t tamanho);

constexpr std::size_t MAX_ARQUIVO_SOM = 32 * MIB;

struct ExameWav {
    Leitura leitura = Leitura::falta;
    CabecalhoWav cabecalho;
};

// Um som lido do disco, ainda sem o sistema de som: pode ser lido em qualquer
// thread, antes de o áudio estar instalado.
struct SomLido {
    ExameWav exame;
    std::string amostras; // os `usados` bytes de amostras
};

// Lê o som; false quando ele falta ou não é um WAV que dê para tocar.
bool LeSom(const std::string& caminho, SomLido& som);
#endif
