// Abertura das telas e o caminho de falha delas: o que as três telas fazem
// igual antes de desenhar e quando um passo falha.
#ifndef ABERTURA_H
#define ABERTURA_H

#include <allegro5/allegro.h>

#include <string>

inline constexpr const char* TITULO = "Quelvar - QX 2015";
// A tela final não tem o espaço antes do traço.
inline constexpr const char* TITULO_FINAL = "Quelvar- QX 2015";

// Instala a Allegro (de novo não custa nada); escreve a mensagem e devolve
// false quando não consegue.
bool InstalaAllegro();

// Abre a janela da tela com o título e inicia as imagens. Nula, com a
// mensagem já escrita, quando a janela não abre.
ALLEGRO_DISPLAY* AbreTela(int largura, int altura, const char* titulo);

// Escreve a mensagem da falha e fecha a janela, se houver; `janela` fica
// nula. Devolve true, o valor de uma tela que terminou por falha.
bool FalhaNaTela(const std::string& mensagem, ALLEGRO_DISPLAY*& janela);

// A última falha de uma tela fica guardada para main mostrá-la na
// tela quando a corrente de telas termina. Cada tela inicial a esquece: a
// tela final segue depois das suas falhas.
void GuardaFalha(const std::string& mensagem);
const std::string& FalhaQueEncerrou();
void EsqueceFalha();

#endif
