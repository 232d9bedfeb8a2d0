// Leitura de WAV para o jogo e para o verificador de conteúdo. O cabeçalho é
// lido aqui e nunca pelo leitor da Allegro 5.2, que entra em laço infinito
// com um tamanho de bloco negativo e aloca o que o cabeçalho declarar.
#ifndef LEITOR_WAV_H
#define LEITOR_WAV_H

#include "Arquivo.h"

#include <allegro5/allegro_audio.h>

#include <string>

constexpr std::size_t MAX_ARQUIVO_SOM = 32 * MIB;
// Amostras de um som na memória; um efeito do jogo tem poucos KiB. Cada
// clique lê o som de novo: 4 MiB (24 s em estéreo) se leem de um disco frio
// em bem menos de 100 ms, 16 MiB levavam mais de 170 ms.
constexpr std::size_t MAX_AMOSTRAS_SOM = 4 * MIB;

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

struct ExameWav {
    Leitura leitura = Leitura::falta;
    CabecalhoWav cabecalho;
};

// Carrega um WAV; nulo quando ele falta ou não é um WAV que dê para tocar.
ALLEGRO_SAMPLE* CarregaWav(const std::string& caminho, ExameWav& exame);
// O mesmo, a partir dos bytes do arquivo.
ALLEGRO_SAMPLE* DecodificaWav(const std::string& dados, std::size_t tamanho, ExameWav& exame);

#endif
