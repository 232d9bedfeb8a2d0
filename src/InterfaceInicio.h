// Tela inicial: título e os botões Iniciar e Sair.
#ifndef INTERFACE_INICIO_H
#define INTERFACE_INICIO_H

#include "Cadeia.h"
#include "Plataforma.h"

class InterfaceInicio {
public:
    // Com sem_sair, o botão Sair não aparece nem vale (sala de aula).
    InterfaceInicio(int w, int h, bool sem_sair = false);
    // Roda a tela e diz o que vem depois: o jogo, o fim ou a falha.
    ProximaTela Cria();
    bool Destroi(Janela* janela);
    ~InterfaceInicio();

private:
    int largura;
    int altura;
    bool sem_sair;
};

#endif
