// A thread que toca os sons do jogo e põe a voz em repouso quando não há som.
// É a única parte do jogo que chama a Allegro para a mistura e a voz: essas
// chamadas podem esperar pelo dispositivo de som, e um servidor de som parado
// não pode travar um clique nem a saída do jogo.
#ifndef REPRODUTOR_H
#define REPRODUTOR_H

#include <allegro5/allegro_audio.h>

// Liga a thread. main chama antes da primeira tela.
void IniciaReprodutor();

// Entrega um som para tocar assim que a voz puder; volta na hora. O
// reprodutor fica dono do som. Um som entregue antes de o anterior começar
// toma o lugar dele.
void Reproduz(ALLEGRO_SAMPLE* som);

// Avisa que um som deve vir logo (um botão do mouse foi apertado): a voz em
// repouso volta a ligar já, e o som da soltura sai sem esperar por ela.
// Volta na hora.
void AcordaVoz();

// Enquanto existe, os sons entregues e a voz acordada esperam: a tela
// desenha o efeito de um clique sem disputar o processador com o som e o
// servidor de som, e o som sai logo depois, quando ela termina.
class AdiamentoDoSom {
public:
    AdiamentoDoSom();
    ~AdiamentoDoSom();
    AdiamentoDoSom(const AdiamentoDoSom&) = delete;
    AdiamentoDoSom& operator=(const AdiamentoDoSom&) = delete;
};

// Para a thread e espera no máximo um segundo por ela. main chama depois da
// última tela, antes de a Allegro desligar. Devolve false quando a thread
// ficou presa no dispositivo de som: aí o desligamento da Allegro, que para
// a mesma voz, também ficaria preso.
bool EncerraReprodutor();

#endif
