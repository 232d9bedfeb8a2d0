// O que cada tela do jogo mostra com o kit de cores (tests/fixtures/cores):
// pontos de prova e as cores que eles devem ter quando a tela está pronta.
#ifndef SONDAS_H
#define SONDAS_H

#include "ControleX.h"

#include <map>
#include <string>
#include <vector>

// Uma partida vista na tela: a palavra da figura e a letra de cada peça.
struct Partida {
    int figura = -1;
    std::string palavra;
    Cor pecas[10];
    char letras[10];
};

class Sondas {
public:
    // Lê cores.txt e os catálogos da pasta do kit; false se falta algo.
    bool Carrega(const std::string& pasta);

    Cor CorDe(const std::string& caminho) const;

    // As quatro figuras da tela inicial estão na tela.
    bool InicioPronto(ControleX& x) const;
    // Fundo, figura, botão, as dez peças e o espaço da palavra estão na
    // tela; preenche `p` com o que foi reconhecido.
    bool JogoPronto(ControleX& x, Partida& p) const;
    // A figura feliz ou a triste cobre a janela.
    bool FinalPronto(ControleX& x) const;
    // A letra da peça `peca` está no espaço `k` e a peça foi apagada.
    bool LetraColocada(ControleX& x, const Partida& p, int k, int peca) const;

private:
    bool Confere(ControleX& x, int px, int py, Cor esperada) const;

    std::map<std::string, Cor> cores;
    std::vector<std::string> figuras;
    std::vector<std::string> palavras;
    std::vector<std::string> alfabeto;
};

#endif
