// Efeitos sonoros: o clique dos botões e o som das letras.
#ifndef AUDIO_H
#define AUDIO_H

#include <string>

// Confere que há dispositivo de som (pelo último preparo) e que o som em
// path carrega; false quando um passo falhou, já avisado no stderr. Nunca
// espera pelo dispositivo.
bool InicializarAudio(std::string path);
void SomClique();
void SomLetra();

#endif
