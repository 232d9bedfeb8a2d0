// Abertura das telas e o caminho de falha delas: o que as três telas fazem
// igual antes de desenhar e quando um passo falha.
#ifndef ABERTURA_H
#define ABERTURA_H

#include "Cadeia.h"
#include "Plataforma.h"

#include <string>

inline constexpr const char* TITULO = "Quelvar - QX 2015";
// A tela final não tem o espaço antes do traço.
inline constexpr const char* TITULO_FINAL = "Quelvar- QX 2015";

inline constexpr const char* FALHA_ALLEGRO = "Falha ao inicializar a Allegro.\n";
inline constexpr const char* FALHA_DISPLAY = "Falha ao carregar o display.\n";

// Liga o sistema de janelas (de novo não custa nada); escreve a mensagem e
// devolve false quando não consegue.
bool InstalaSistema();

// Abre a janela da tela com o título, pronta para figuras. Nula, com a
// mensagem já escrita, quando a janela não abre.
Janela* AbreTela(int largura, int altura, const char* titulo);

// Escreve a mensagem da falha e fecha a janela, se houver; `janela` fica
// nula. Devolve a falha, que encerra o jogo quando a tela a repassa.
ProximaTela FalhaNaTela(const std::string& mensagem, Janela*& janela);

#endif
