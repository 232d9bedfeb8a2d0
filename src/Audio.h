// Efeitos sonoros: o clique dos botões e o som das letras.
#ifndef AUDIO_H
#define AUDIO_H

#include <string>

// Prepara o áudio e carrega o som em path; false quando um passo falhou.
bool InicializarAudio(std::string path);
void SomClique();
void SomLetra();

#endif
