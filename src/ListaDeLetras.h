// As dez peças de letras de uma partida: a palavra da figura completada com
// letras ao acaso e embaralhada.
#ifndef LISTA_DE_LETRAS_H
#define LISTA_DE_LETRAS_H

#include "Lista.h"

#include <string>

class ListaDeLetras {
public:
    ListaDeLetras();
    // Lê a palavra da figura num, monta e desenha as peças; devolve a palavra.
    std::string Cria(int num);
    void RetornaLetrasEmbaralhadas(int* vet) const;
    // Cobre a peça n; false quando a palavra já está completa.
    bool ApagaLetra(int n, std::string& word);
    void EmbaralhaLetras(std::string palavra, int tamanho, int* vet);
    // true quando as dez peças foram desenhadas.
    bool DesenhaNaTela(int* letras);

private:
    Lista Letras;
    int let_emb[10];
    int cont;
};

#endif
