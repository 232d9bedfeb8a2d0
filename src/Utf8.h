// UTF-8 estrito e Latin-1: a única casa de quem lê ou escreve texto nas duas
// codificações (mensagens, palavras, caminhos). Só C++, sem plataforma.
#ifndef UTF8_H
#define UTF8_H

#include <cstddef>
#include <string>

// Tamanho (1 a 4) da sequência UTF-8 válida que começa em `s[i]`, com o seu
// ponto de código em `ponto`; 0 quando não há uma ali: byte que não inicia,
// continuação que falta, forma longa, substituto ou além de U+10FFFF.
std::size_t SequenciaUtf8(const std::string& s, std::size_t i, char32_t& ponto);
std::size_t SequenciaUtf8(const std::string& s, std::size_t i);

bool Utf8Valido(const std::string& s);

// Caracteres de um texto UTF-8 ("MAÇÃ" tem 4, não 6): os bytes que não são
// de continuação.
std::size_t CaracteresUtf8(const std::string& s);

// Um texto Latin-1 (um byte por caractere) em UTF-8.
std::string Latin1EmUtf8(const std::string& latin1);

#endif
