// Efeitos sonoros: o clique dos botões e o som das letras.
#ifndef AUDIO_H
#define AUDIO_H

#include <string>

// Prepara o áudio e confere que o som em path carrega; false quando um passo
// falhou (e já avisou no stderr).
bool InicializarAudio(std::string path);
void SomClique();
void SomLetra();

#endif
