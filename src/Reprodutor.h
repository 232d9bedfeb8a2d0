// O dono do dispositivo de som: uma thread que prepara o áudio, toca os sons
// do jogo, põe a voz em repouso quando não há som e refaz o preparo quando o
// dispositivo some. É a única parte do jogo que chama a Allegro para o áudio:
// essas chamadas podem esperar pelo dispositivo por minutos (um servidor de
// som parado), e nenhuma tela pode esperar com elas.
#ifndef REPRODUTOR_H
#define REPRODUTOR_H

#include "LeitorWav.h"

// Liga a thread. main chama antes da primeira tela.
void IniciaReprodutor();

// Quando o último preparo falhou há pouco (ver Reprodutor.cpp), a mensagem
// do passo que falhou: o som pedido agora não teria dispositivo. Nulo quando
// vale a pena entregar o som. Volta na hora.
const char* FalhaDoDispositivo();

// Entrega um som para tocar assim que a voz puder; volta na hora. Um som
// entregue antes de o anterior começar toma o lugar dele. Sem dispositivo
// pronto, o som espera o preparo por pouco tempo; o que não toca por falta
// de dispositivo é avisado com a mensagem do passo que falhou.
void Reproduz(SomLido som);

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

// Toca até o fim o som já entregue (o clique de saída) e para a thread,
// esperando no máximo um segundo. main chama uma vez, depois da última tela,
// antes de a Allegro desligar. Devolve false quando o dispositivo de som
// ficou preso (preparo ou voz): aí o desligamento da Allegro, que para a
// mesma voz, também ficaria preso.
bool EncerraReprodutor();

#endif
