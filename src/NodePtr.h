// Nó da lista encadeada de inteiros.
#ifndef NODEPTR_H
#define NODEPTR_H

struct Node {
    int Info;
    Node* Next;
};

typedef Node* NodePtr;

#endif
