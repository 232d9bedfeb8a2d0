// Como as janelas do jogo se apresentam à área de trabalho: a classe da
// janela (WM_CLASS) e o ícone, os mesmos da entrada do menu.
#ifndef ICONE_H
#define ICONE_H

#include <allegro5/allegro.h>

// O id da entrada do menu (o nome do .desktop), que também é a classe das
// janelas: é por ele que o painel liga a janela ao ícone do jogo.
inline constexpr const char* ID_DO_JOGO = "io.github.quelvar.quelvar";

// Põe na janela os ícones de 16, 32 e 48 pixels (_NET_WM_ICON). A classe
// vem de ClasseDaJanela.cpp, ligado ao executável do jogo.
void ApresentaJanela(ALLEGRO_DISPLAY* janela);

#endif
