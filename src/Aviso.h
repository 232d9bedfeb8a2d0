// Mensagens do jogo para quem está diante dele: no stderr, na codificação do
// usuário, e a falha que encerra o jogo também na tela.
#ifndef AVISO_H
#define AVISO_H

#include <string>

// Escreve no stderr uma mensagem do jogo. O texto vem em Latin-1 (o "á" é o
// byte 0xE1), como está no código.
void Avisa(const std::string& texto);

// Mostra a quem está diante da tela, em português, que o jogo não pôde
// continuar e por quê; `motivo` é a mensagem da falha que encerrou o jogo.
void MostraFalha(const std::string& motivo);

#endif
