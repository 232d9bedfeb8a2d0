// Linha de comando do jogo.
#ifndef OPCOES_H
#define OPCOES_H

struct Opcoes {
    bool tela_cheia = false; // --tela-cheia
    bool sem_sair = false;   // --sem-sair: o botão Sair não aparece nem vale
};

// Lê as opções. Devolve -1 quando o jogo deve rodar; senão o status com que
// o programa sai já (0 depois de --help e --version, 2 com opção inválida,
// com o uso no stderr).
int LeOpcoes(int argc, char** argv, Opcoes& opcoes);

#endif
