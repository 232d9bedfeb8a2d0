// Desenho acumulado das janelas: cada desenho aparece na hora e fica.
#include "Tela.h"

#include "LeitorImagem.h"

#include <cstdlib>
#include <cstring>

// Como cada plataforma mostra um desenho:
//
// - al_update_display_region não ajuda em nenhuma: no X11 a Allegro 5.2.8 a
//   implementa com um flip inteiro (não usa GLX_MESA_copy_sub_buffer, que a
//   Mesa oferece) e diz ALLEGRO_UPDATE_DISPLAY_REGION = 0. O flip em si é
//   barato (~0,15 ms no llvmpipe); caro é redesenhar a janela inteira.
// - X11 com a Mesa em software (swrast/llvmpipe, também no Xvfb): o buffer de
//   trás é memória do cliente, copiada para a janela a cada flip e mantida.
//   Cada desenho vai direto para o buffer de trás e só a figura nova é
//   rasterizada: apresentação por região, sem quadro (~0,5 ms por figura
//   pequena, contra 3-4 ms redesenhando 800 x 600).
// - Drivers que trocam ou descartam o buffer de trás no flip (DRI2/DRI3 de
//   placa de vídeo, WGL/Direct3D no Windows, macOS): a sonda da primeira
//   janela vê o buffer perdido e o desenho se acumula num quadro fora da tela,
//   redesenhado inteiro a cada flip (apresentação inteira).
//
// QUELVAR_APRESENTACAO=inteira força a apresentação inteira em qualquer
// driver (assim os testes exercitam os dois caminhos no mesmo servidor X).

namespace {

// Só existe uma janela de cada vez.
ALLEGRO_DISPLAY* janela_atual = nullptr;
// Resposta da sonda do buffer de trás. Todas as janelas do processo usam o
// mesmo driver e a mesma configuração (AbreJanela): basta sondar a primeira.
enum class Sonda { por_fazer, guarda, perde };
Sonda sonda = Sonda::por_fazer;
// O buffer de trás dela guarda o desenho entre flips (apresentação por região).
bool por_regiao = false;
// Na apresentação inteira, o desenho acumulado. Nulo sem memória para ele.
ALLEGRO_BITMAP* quadro = nullptr;

void EsqueceJanela()
{
    al_destroy_bitmap(quadro);
    quadro = nullptr;
    janela_atual = nullptr;
    por_regiao = false;
}

bool ApresentacaoInteiraForcada()
{
    const char* valor = std::getenv("QUELVAR_APRESENTACAO");
    return valor != nullptr && std::strcmp(valor, "inteira") == 0;
}

// Pinta o buffer de trás de duas cores quase pretas, com um flip depois de
// cada uma, e lê um pixel: se ele tem a segunda cor, o flip guardou o buffer.
// Um driver que troca buffers mostra a primeira; um que descarta, lixo ou
// preto. (~2 ms além do primeiro flip, que custa ~15 ms de qualquer jeito no
// llvmpipe.)
bool GuardaBufferDeTras(ALLEGRO_DISPLAY* janela)
{
    al_set_target_backbuffer(janela);
    al_clear_to_color(al_map_rgb(8, 0, 8));
    al_flip_display();
    al_clear_to_color(al_map_rgb(0, 8, 0));
    al_flip_display();
    unsigned char r, g, b;
    al_unmap_rgb(al_get_pixel(al_get_backbuffer(janela), al_get_display_width(janela) / 2,
                              al_get_display_height(janela) / 2),
                 &r, &g, &b);
    return r == 0 && b == 0 && g > 0;
}

// Escolhe a apresentação na primeira vez que a janela mostra algo. Devolve o
// quadro, ou nulo quando o desenho vai direto para o buffer de trás.
ALLEGRO_BITMAP* QuadroDa(ALLEGRO_DISPLAY* janela)
{
    if (janela == janela_atual)
        return quadro;
    EsqueceJanela();
    janela_atual = janela;
    if (sonda == Sonda::por_fazer)
        sonda = !ApresentacaoInteiraForcada() && GuardaBufferDeTras(janela) ? Sonda::guarda : Sonda::perde;
    por_regiao = sonda == Sonda::guarda;
    // O desenho de uma janela nova começa preto, como a própria janela. Sem
    // memória para o quadro, desenha direto, como faria sem ele.
    if (!por_regiao)
        quadro = al_create_bitmap(al_get_display_width(janela), al_get_display_height(janela));
    if (quadro != nullptr)
        al_set_target_bitmap(quadro);
    else
        al_set_target_backbuffer(janela);
    al_clear_to_color(al_map_rgb(0, 0, 0));
    return quadro;
}

} // namespace

Imagem CarregaImagem(const std::string& caminho)
{
    if (caminho.empty())
        return Imagem();
    // Pelo leitor do jogo, nunca pelo al_load_bitmap: ele abre o arquivo para
    // adivinhar o formato antes de qualquer limite, e uma FIFO o prende ali.
    ExameImagem exame;
    return Imagem(CarregaFigura(caminho, exame));
}

void MostraImagem(ALLEGRO_BITMAP* imagem, int x, int y)
{
    ALLEGRO_DISPLAY* janela = al_get_current_display();
    if (janela == nullptr)
        return;
    ALLEGRO_BITMAP* desenho = QuadroDa(janela);
    if (desenho == nullptr) {
        al_set_target_backbuffer(janela);
        if (imagem != nullptr)
            al_draw_bitmap(imagem, x, y, 0);
        al_flip_display();
        return;
    }
    if (imagem != nullptr) {
        al_set_target_bitmap(desenho);
        al_draw_bitmap(imagem, x, y, 0);
    }
    al_set_target_backbuffer(janela);
    al_draw_bitmap(desenho, 0, 0, 0);
    al_flip_display();
}

bool MostraArquivo(const std::string& caminho, int x, int y)
{
    Imagem imagem = CarregaImagem(caminho);
    MostraImagem(imagem.get(), x, y);
    return imagem != nullptr;
}

bool ApresentaPorRegiao(ALLEGRO_DISPLAY* janela)
{
    QuadroDa(janela);
    return por_regiao;
}

void PreparaRasterizacao()
{
    // No Mesa em software (llvmpipe), cada flip esperava duas threads de
    // rasterização acordarem: uma figura de 68 x 68 não paga essa troca, e
    // com os dois núcleos ocupados (servidor X, servidor de som) um flip
    // chegava a 6-13 ms em vez de 0,5. Rasterizada na própria thread do
    // jogo, a figura pequena sai mais rápido e o flip não espera ninguém; a
    // de 800 x 600 custa ~2 ms a mais. Só o llvmpipe lê esta variável, na
    // primeira janela; quem a definiu antes decide.
    setenv("LP_NUM_THREADS", "0", 0);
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
    if (janela == janela_atual)
        EsqueceJanela();
    al_destroy_display(janela);
}
