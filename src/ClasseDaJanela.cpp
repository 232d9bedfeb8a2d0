// XSetClassHint do executável, que a Allegro usa no lugar do da Xlib: toda
// janela do jogo recebe a classe ID_DO_JOGO (WM_CLASS).
//
// Por quê: a Allegro 5.2 dá à janela a classe do nome do executável
// ("quelvar") a cada título que muda, e não há opção para outra. O painel
// liga a janela ao ícone do menu pela classe, que tem de ser o id da entrada
// (StartupWMClass). Trocar a classe depois, por outra conexão com o X, perde
// a corrida para o pedido da Allegro, que sai quando a thread de eventos
// dela esvazia o buffer; aqui o pedido é o dela mesma, na ordem dela.
#include "Icone.h"

#include <X11/Xutil.h>
#include <dlfcn.h>

#include <string>

extern "C" int XSetClassHint(Display* display, Window janela, XClassHint* dica)
{
    using Original = int (*)(Display*, Window, XClassHint*);
    static const Original original = reinterpret_cast<Original>(dlsym(RTLD_NEXT, "XSetClassHint"));
    if (original == nullptr)
        return 0;
    (void)dica;
    static char nome[] = "io.github.quelvar.quelvar";
    static_assert(sizeof nome == std::char_traits<char>::length(ID_DO_JOGO) + 1, "o nome é o ID_DO_JOGO");
    XClassHint nossa{nome, nome};
    return original(display, janela, &nossa);
}
