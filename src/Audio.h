// Efeitos sonoros: o clique dos botões e o som das letras.
#ifndef AUDIO_H
#define AUDIO_H

#include <string>

// Prepara o áudio e confere que o som em path carrega; false quando um passo
// falhou (e já avisou no stderr).
bool InicializarAudio(std::string path);
void SomClique();
void SomLetra();

// Cala as mensagens que a ALSA e a OpenAL escrevem no stderr quando não há
// dispositivo de som; chamada antes de al_install_audio.
void CalaBibliotecasDeSom();

#endif
