// Mensagens do jogo para quem está diante dele: no stderr, na codificação do
// usuário, e a falha que encerra o jogo também na tela.
#ifndef AVISO_H
#define AVISO_H

#include <cstdio>
#include <string>

// Escreve uma mensagem do jogo (no stderr, se não disserem outra saída). O
// texto vem em Latin-1 (o "á" é o byte 0xE1), como está no código, e sai na
// codificação do locale do usuário.
void Avisa(const std::string& texto, std::FILE* saida = stderr);

// Escreve bytes de fora (caminhos, palavras de catálogo) como estão.
void AvisaBytes(const std::string& bytes);

// O texto Latin-1 do código na codificação do locale do usuário: UTF-8 num
// locale UTF-8; os mesmos bytes num locale Latin-1 ou C.
std::string NaCodificacaoDoUsuario(const std::string& texto);

// Mostra a quem está diante da tela, em português, que o jogo não pôde
// continuar e por quê; `motivo` é a mensagem da falha que encerrou o jogo.
// Volta quando a pessoa fecha o aviso, ou logo, se não há tela onde mostrá-lo.
void MostraFalha(const std::string& motivo);

#endif
