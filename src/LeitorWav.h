// Leitura de WAV para o jogo e para o verificador de conteúdo. O cabeçalho é
// lido aqui e nunca pelo leitor da Allegro 5.2, que entra em laço infinito
// com um tamanho de bloco negativo e aloca o que o cabeçalho declarar.
#ifndef LEITOR_WAV_H
#define LEITOR_WAV_H

#include "CabecalhoWav.h"

#include <allegro5/allegro_audio.h>

#include <string>

// A amostra da Allegro com as amostras do som; só com o áudio instalado.
ALLEGRO_SAMPLE* CriaAmostra(const SomLido& som);

// A amostra de um WAV a partir dos bytes do arquivo; só com o áudio
// instalado.
ALLEGRO_SAMPLE* DecodificaWav(const std::string& dados, std::size_t tamanho, ExameWav& exame);

#endif
