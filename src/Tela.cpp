// Desenho acumulado das janelas.
#include "Tela.h"

namespace {

// Só existe uma janela de cada vez; o quadro é o desenho acumulado dela.
ALLEGRO_DISPLAY* janela_do_quadro = nullptr;
ALLEGRO_BITMAP* quadro = nullptr;

void LiberaQuadro()
{
    al_destroy_bitmap(quadro);
    quadro = nullptr;
    janela_do_quadro = nullptr;
}

// O quadro de uma janela nova começa preto, como a própria janela.
ALLEGRO_BITMAP* QuadroDa(ALLEGRO_DISPLAY* janela)
{
    if (janela_do_quadro == janela && quadro != nullptr)
        return quadro;
    LiberaQuadro();
    quadro = al_create_bitmap(al_get_display_width(janela), al_get_display_height(janela));
    if (quadro == nullptr)
        return nullptr;
    janela_do_quadro = janela;
    al_set_target_bitmap(quadro);
    al_clear_to_color(al_map_rgb(0, 0, 0));
    al_set_target_backbuffer(janela);
    return quadro;
}

} // namespace

Imagem CarregaImagem(const std::string& caminho)
{
    if (caminho.empty())
        return Imagem();
    return Imagem(al_load_bitmap(caminho.c_str()));
}

void MostraImagem(ALLEGRO_BITMAP* imagem, int x, int y)
{
    ALLEGRO_DISPLAY* janela = al_get_current_display();
    if (janela == nullptr)
        return;
    ALLEGRO_BITMAP* desenho = QuadroDa(janela);
    if (desenho == nullptr) {
        // Sem memória para o quadro: desenha direto, como faria sem ele.
        if (imagem != nullptr)
            al_draw_bitmap(imagem, x, y, 0);
        al_flip_display();
        return;
    }
    if (imagem != nullptr) {
        al_set_target_bitmap(desenho);
        al_draw_bitmap(imagem, x, y, 0);
        al_set_target_backbuffer(janela);
    }
    al_draw_bitmap(desenho, 0, 0, 0);
    al_flip_display();
}

bool MostraArquivo(const std::string& caminho, int x, int y)
{
    Imagem imagem = CarregaImagem(caminho);
    MostraImagem(imagem.get(), x, y);
    return imagem != nullptr;
}

ALLEGRO_DISPLAY* AbreJanela(int largura, int altura)
{
    // No X11, a escolha de configuração "new" (GLX 1.3) da Allegro 5.2.8 cria
    // uma GLXWindow numa conexão com o X e a destrói pela outra: a Mesa nunca
    // libera o desenho da janela (~2 MiB de memória compartilhada por janela,
    // até o fim do programa). A escolha "old" desenha direto na janela X, que a
    // Mesa libera quando o contexto a solta, e ainda cria a janela mais rápido.
    al_set_config_value(al_get_system_config(), "graphics", "config_selection", "old");
    // A escolha "old" preferiria profundidade e estêncil, que o jogo não usa.
    al_set_new_display_option(ALLEGRO_DEPTH_SIZE, 0, ALLEGRO_SUGGEST);
    al_set_new_display_option(ALLEGRO_STENCIL_SIZE, 0, ALLEGRO_SUGGEST);
    return al_create_display(largura, altura);
}

void FechaJanela(ALLEGRO_DISPLAY* janela)
{
    // O quadro sai antes da janela: assim a Allegro não o converte em
    // imagem de memória ao fechá-la.
    if (janela == janela_do_quadro)
        LiberaQuadro();
    al_destroy_display(janela);
}
