// Tela final: a figura alegre ou triste por cinco segundos.
#ifndef INTERFACE_FINAL_H
#define INTERFACE_FINAL_H

#include "Cadeia.h"
#include "Plataforma.h"

class InterfaceFinal {
public:
    InterfaceFinal();
    // Mostra o resultado por cinco segundos; depois vem a tela inicial.
    ProximaTela Cria(bool ganhou);
    void Destroi();
    ~InterfaceFinal();

private:
    Janela* janela;
    Imagem imagem;
};

#endif
