// A palavra que a criança monta: uma fileira centrada de espaços de letras,
// preenchida da esquerda para a direita.
#ifndef PALAVRA_H
#define PALAVRA_H

#include "Lista.h"

#include <string>

class Palavra {
public:
    Palavra();
    bool Cria(int caracter);
    void DesenhaEspaco(std::string& word);
    // false quando todos os espaços já estão ocupados.
    bool InsereLetra(int n, std::string palavra);
    Lista RetornaPalavraEmLista() const;
    void RetornaNumLetrasInseridas(int& n) const;

private:
    Lista Word;
    int nro;
};

#endif
