// Lista encadeada de inteiros na ordem de inserção; guarda códigos de letras.
#ifndef LISTA_H
#define LISTA_H

#include "NodePtr.h"

class Lista {
public:
    Lista();
    // Uma cópia tem nós próprios: destruí-la não toca na original.
    Lista(const Lista& outra);
    Lista& operator=(const Lista&) = delete;

    // O nó devolvido é só para leitura e vale até a próxima mudança da lista.
    NodePtr RetornaPrimeiro() const;
    bool InserirElemento(int e);
    bool RemoverElemento(int e);
    void ImprimirLista() const;
    // Listas vazias nunca são iguais, nem entre si.
    bool ComparaListas(Lista l2) const;
    ~Lista();

private:
    NodePtr P;
};

#endif
