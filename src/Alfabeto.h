// As letras do jogo: A a Z e as maiúsculas acentuadas do português, cada uma
// com o seu código (o byte Latin-1) e a sua entrada em path_alfabeto.txt.
// Funções puras aqui; só CaminhoDaLetra lê o catálogo.
#ifndef ALFABETO_H
#define ALFABETO_H

#include <string>

#include "Utf8.h"

// A-Z são as entradas 0 a 25; as acentuadas vêm depois, nesta ordem, para
// que um catálogo de 26 letras continue valendo.
constexpr int NUM_LETRAS_AZ = 26;
inline constexpr unsigned char LETRAS_ACENTUADAS[] = {
    0xC1, 0xC2, 0xC3, 0xC0, 0xC7, 0xC9, 0xCA, 0xCD, 0xD3, 0xD4, 0xD5, 0xDA, // ÁÂÃÀÇÉÊÍÓÔÕÚ
};
// A letra sem acento de cada uma, na mesma ordem.
inline constexpr char BASES_ACENTUADAS[] = "AAAACEEIOOOU";
constexpr int NUM_LETRAS_ALFABETO = NUM_LETRAS_AZ + static_cast<int>(sizeof LETRAS_ACENTUADAS);

// O código da letra de um caractere da palavra (char é com sinal aqui).
constexpr int CodigoDaLetra(char c) { return static_cast<unsigned char>(c); }

// Entrada de path_alfabeto.txt da letra, ou -1 quando ela não tem figura.
constexpr int EntradaDaLetra(int codigo)
{
    if (codigo >= 'A' && codigo <= 'Z')
        return codigo - 'A';
    for (int i = 0; i < NUM_LETRAS_ALFABETO - NUM_LETRAS_AZ; ++i) {
        if (codigo == LETRAS_ACENTUADAS[i])
            return NUM_LETRAS_AZ + i;
    }
    return -1;
}

// A letra da entrada k (0 a NUM_LETRAS_ALFABETO - 1).
constexpr int LetraDaEntrada(int k)
{
    return k < NUM_LETRAS_AZ ? 'A' + k : LETRAS_ACENTUADAS[k - NUM_LETRAS_AZ];
}

// A letra sem acento (Ç dá C); a própria letra quando não tem acento.
constexpr int LetraSemAcento(int codigo)
{
    const int k = EntradaDaLetra(codigo);
    return k >= NUM_LETRAS_AZ ? BASES_ACENTUADAS[k - NUM_LETRAS_AZ] : codigo;
}

// A palavra de palavras.txt (UTF-8) com um byte por letra: as acentuadas em
// Latin-1, como os códigos. Bytes que não formam UTF-8 ficam como estão.
inline std::string PalavraEmLetras(const std::string& utf8)
{
    std::string letras;
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t ponto = 0;
        // U+0080..U+00FF viram o byte Latin-1 do mesmo número.
        if (SequenciaUtf8(utf8, i, ponto) == 2 && ponto <= 0xFF) {
            letras += static_cast<char>(ponto);
            i += 2;
        } else {
            letras += utf8[i++];
        }
    }
    return letras;
}

// Caminho da figura da letra. Uma acentuada só vale se o catálogo a tiver:
// num pacote de 26 letras, a última entrada (Z) não serve por ela.
bool CaminhoDaLetra(int codigo, std::string& caminho);

#endif
