// Lista encadeada de inteiros.
#include "Lista.h"

#include <cstdio>

// Keeps integers in a singly linked chain that starts at P, null when the list is empty. Insertion
// appends at the tail, and the copy constructor relies on it to rebuild the same order in new
// nodes. The list owns its nodes and frees them on removal or destruction.
Lista::Lista() : P(nullptr) {}

Lista::Lista(const Lista& outra) : P(nullptr)
{
    for (NodePtr no = outra.P; no != nullptr; no = no->Next)
        InserirElemento(no->Info);
}

NodePtr Lista::RetornaPrimeiro() const
{
    return P;
}

bool Lista::InserirElemento(int e)
{
    NodePtr novo = new Node{e, nullptr};
    if (P == nullptr) {
        P = novo;
        return true;
    }
    NodePtr ultimo = P;
    while (ultimo->Next != nullptr)
        ultimo = ultimo->Next;
    ultimo->Next = novo;
    return true;
}

bool Lista::RemoverElemento(int e)
{
    if (P == nullptr)
        return false;
    // The head has no predecessor to relink, so P itself moves.
    if (P->Info == e) {
        NodePtr velho = P;
        P = P->Next;
        delete velho;
        return true;
    }
    for (NodePtr anterior = P, atual = P->Next; atual != nullptr;
         anterior = atual, atual = atual->Next) {
        // Only the first match goes: removing 5 from 5, 7, 5 leaves 7, 5.
        if (atual->Info == e) {
            anterior->Next = atual->Next;
            delete atual;
            return true;
        }
    }
    return false;
}

void Lista::ImprimirLista() const
{
    for (NodePtr no = P; no != nullptr; no = no->Next)
        std::printf("\n%c ", no->Info);
}

bool Lista::ComparaListas(Lista l2) const
{
    NodePtr a = P;
    NodePtr b = l2.P;
    if (a == nullptr || b == nullptr)
        return false;
    for (; a != nullptr && b != nullptr; a = a->Next, b = b->Next) {
        if (a->Info != b->Info)
            return false;
    }
    // Both must end together: 65, 66 differs from 65, 66, 67.
    return a == nullptr && b == nullptr;
}

Lista::~Lista()
{
    while (P != nullptr) {
        NodePtr proximo = P->Next;
        delete P;
        P = proximo;
    }
}
