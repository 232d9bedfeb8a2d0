// Desenho acumulado das janelas: cada desenho aparece na hora e fica.
#include "Tela.h"


#include <allegro5/allegro_opengl.h>
#include <GL/glext.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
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
// Na tela cheia, cada figura é ampliada uma vez só, com filtro linear, ao ser
// desenhada: por região, direto no buffer de trás; na inteira, num quadro do
// tamanho que o jogo tem na tela, copiado sem escala a cada flip. Ampliar um
// quadro de 800 x 600 a cada flip custava 13-19 ms em 1920 x 1080 no
// llvmpipe; a cópia, 2-3 ms.
//
// QUELVAR_APRESENTACAO=inteira força a apresentação inteira em qualquer
// driver (assim os testes exercitam os dois caminhos no mesmo servidor X).

namespace {

// Só existe uma janela de cada vez.
ALLEGRO_DISPLAY* janela_atual = nullptr;
// Resposta da sonda do buffer de trás. Todas as janelas do processo usam o
// mesmo driver e a mesma configuração (AbreDisplay): basta sondar a primeira.
enum class Sonda { por_fazer, guarda, perde };
Sonda sonda = Sonda::por_fazer;
// O buffer de trás dela guarda o desenho entre flips (apresentação por região).
bool por_regiao = false;
// Na apresentação inteira, o desenho acumulado, do tamanho que o jogo tem na
// janela (sem as faixas). Nulo sem memória para ele.
ALLEGRO_BITMAP* quadro = nullptr;
// A cópia do quadro para o buffer de trás (ver Apresenta), do contexto da
// janela atual; nulas quando o driver não a tem.
PFNGLBINDFRAMEBUFFERPROC liga_buffer = nullptr;
PFNGLBLITFRAMEBUFFERPROC copia_buffer = nullptr;

// Tela cheia: pedida pela linha de comando, e a decisão tomada na primeira
// janela (a tela não muda de tamanho entre uma janela e outra).
bool tela_cheia_pedida = false;
enum class TelaCheia { por_decidir, sim, nao };
TelaCheia tela_cheia = TelaCheia::por_decidir;
// Na tela cheia, se ela é pedida ao gerenciador de janelas (ver abaixo).
bool pede_ao_gerenciador = false;

// Tamanho em que o jogo desenha, e como ele aparece na janela atual.
int largura_jogo = 0;
int altura_jogo = 0;
int largura_janela = 0;
int altura_janela = 0;
bool ampliada = false;
double escala = 1;
int origem_x = 0;
int origem_y = 0;
int largura_area = 0;
int altura_area = 0;
// As figuras ampliadas no buffer de trás (com as faixas) e no quadro.
ALLEGRO_TRANSFORM ampliacao;
ALLEGRO_TRANSFORM ampliacao_no_quadro;

// Moldura de uma janela comum (bordas, barra de título) numa área de
// trabalho típica. Uma tela que não cabe a janela com ela (1024 x 600,
// 800 x 600, 640 x 480) deixaria peças ou a barra de título de fora.
constexpr int MOLDURA_LARGURA = 16;
constexpr int MOLDURA_ALTURA = 40;

// A tela em que a janela abre; false quando a Allegro não sabe dizer.
bool Tela(ALLEGRO_MONITOR_INFO& tela)
{
    int adaptador = al_get_new_display_adapter();
    return al_get_monitor_info(adaptador < 0 ? 0 : adaptador, &tela);
}

bool CabeJanela(int largura, int altura)
{
    ALLEGRO_MONITOR_INFO tela;
    if (!Tela(tela))
        return true;
    return tela.x2 - tela.x1 >= largura + MOLDURA_LARGURA && tela.y2 - tela.y1 >= altura + MOLDURA_ALTURA;
}

// Há um gerenciador de janelas no servidor X? Pedir a tela cheia à Allegro
// (ALLEGRO_FULLSCREEN_WINDOW) a faz esperar 1 s que alguém mude o tamanho da
// janela; sem gerenciador ninguém muda, e cada tela levaria 1 s a mais para
// abrir. A Xlib já está carregada pela Allegro: procurada em tempo de
// execução, como em main.cpp. Na dúvida, diz que há.
bool HaGerenciadorDeJanelas()
{
    using Abre = void* (*)(const char*);
    using Fecha = int (*)(void*);
    using Atomo = unsigned long (*)(void*, const char*, int);
    using Raiz = unsigned long (*)(void*);
    using Propriedade = int (*)(void*, unsigned long, unsigned long, long, long, int, unsigned long, unsigned long*,
                                int*, unsigned long*, unsigned long*, unsigned char**);
    using Libera = int (*)(void*);
    auto abre = reinterpret_cast<Abre>(dlsym(RTLD_DEFAULT, "XOpenDisplay"));
    auto fecha = reinterpret_cast<Fecha>(dlsym(RTLD_DEFAULT, "XCloseDisplay"));
    auto atomo = reinterpret_cast<Atomo>(dlsym(RTLD_DEFAULT, "XInternAtom"));
    auto raiz = reinterpret_cast<Raiz>(dlsym(RTLD_DEFAULT, "XDefaultRootWindow"));
    auto propriedade = reinterpret_cast<Propriedade>(dlsym(RTLD_DEFAULT, "XGetWindowProperty"));
    auto libera = reinterpret_cast<Libera>(dlsym(RTLD_DEFAULT, "XFree"));
    if (!abre || !fecha || !atomo || !raiz || !propriedade || !libera)
        return true;
    void* x = abre(nullptr);
    if (x == nullptr)
        return true;
    // O gerenciador (EWMH) anuncia-se nesta propriedade da janela raiz.
    bool ha = false;
    if (unsigned long marca = atomo(x, "_NET_SUPPORTING_WM_CHECK", 1)) {
        unsigned long tipo = 0, n = 0, resto = 0;
        int formato = 0;
        unsigned char* dados = nullptr;
        if (propriedade(x, raiz(x), marca, 0, 1, 0, 0 /* AnyPropertyType */, &tipo, &formato, &n, &resto, &dados)
            == 0)
            ha = n > 0;
        if (dados != nullptr)
            libera(dados);
    }
    fecha(x);
    return ha;
}

// Escala e faixas para a janela do tamanho que ela tem agora.
void CalculaAmpliacao(ALLEGRO_DISPLAY* janela)
{
    const int w = largura_janela = al_get_display_width(janela);
    const int h = altura_janela = al_get_display_height(janela);
    ampliada = w != largura_jogo || h != altura_jogo;
    escala = 1;
    origem_x = origem_y = 0;
    if (ampliada && largura_jogo > 0 && altura_jogo > 0) {
        escala = std::min(static_cast<double>(w) / largura_jogo, static_cast<double>(h) / altura_jogo);
        // Faixas de pixels inteiros: a borda da imagem não fica borrada.
        origem_x = static_cast<int>((w - std::lround(largura_jogo * escala)) / 2);
        origem_y = static_cast<int>((h - std::lround(altura_jogo * escala)) / 2);
    }
    largura_area = static_cast<int>(std::lround(largura_jogo * escala));
    altura_area = static_cast<int>(std::lround(altura_jogo * escala));
    al_identity_transform(&ampliacao_no_quadro);
    al_scale_transform(&ampliacao_no_quadro, static_cast<float>(escala), static_cast<float>(escala));
    ampliacao = ampliacao_no_quadro;
    al_translate_transform(&ampliacao, static_cast<float>(origem_x), static_cast<float>(origem_y));
}

// Só as faixas pretas em volta do jogo ampliado, no buffer de trás atual:
// limpar a tela inteira a cada desenho custava ~2 ms a mais em 1920 x 1080.
void LimpaFaixas()
{
    const int w = largura_janela, h = altura_janela, lw = largura_area, lh = altura_area;
    const int faixas[4][4] = {{0, 0, origem_x, h},
                              {origem_x + lw, 0, w - origem_x - lw, h},
                              {0, 0, w, origem_y},
                              {0, origem_y + lh, w, h - origem_y - lh}};
    for (const auto& f : faixas) {
        if (f[2] > 0 && f[3] > 0) {
            al_set_clipping_rectangle(f[0], f[1], f[2], f[3]);
            al_clear_to_color(al_map_rgb(0, 0, 0));
        }
    }
    al_reset_clipping_rectangle();
}

// `alvo` inteiro preto (faixas incluídas), e dali em diante desenhado com
// `transformacao`.
void Limpa(ALLEGRO_BITMAP* alvo, const ALLEGRO_TRANSFORM& transformacao)
{
    al_set_target_bitmap(alvo);
    ALLEGRO_TRANSFORM identidade;
    al_identity_transform(&identidade);
    al_use_transform(&identidade);
    al_clear_to_color(al_map_rgb(0, 0, 0));
    al_use_transform(&transformacao);
}

// Prepara o buffer de trás e o quadro da janela atual: as figuras saem
// ampliadas onde o desenho fica (no buffer de trás, ou no quadro, que vai ao
// buffer de trás sem escala).
void LimpaDesenho(ALLEGRO_DISPLAY* janela)
{
    ALLEGRO_TRANSFORM identidade;
    al_identity_transform(&identidade);
    Limpa(al_get_backbuffer(janela), quadro != nullptr ? identidade : ampliacao);
    if (quadro != nullptr)
        Limpa(quadro, ampliacao_no_quadro);
}

// Um quadro novo do tamanho do jogo na janela, preto. Nulo sem memória para
// ele.
ALLEGRO_BITMAP* CriaQuadro()
{
    return al_create_bitmap(largura_area, altura_area);
}

// Leva o quadro ao buffer de trás, sem escala, e limpa as faixas. Desenhado
// como figura, o quadro passa pela mistura de cores da Allegro pixel a pixel
// (13 ms em 1920 x 1080 no llvmpipe); o glBlitFramebuffer só copia, e nas
// placas de vídeo é uma cópia dentro da placa.
void Apresenta(ALLEGRO_DISPLAY* janela)
{
    al_set_target_backbuffer(janela);
    if (ampliada)
        LimpaFaixas();
    const GLuint origem = copia_buffer != nullptr ? al_get_opengl_fbo(quadro) : 0;
    int largura_textura = 0, altura_textura = 0;
    if (origem == 0 || !al_get_opengl_texture_size(quadro, &largura_textura, &altura_textura)) {
        // O quadro é opaco: copiado, sem misturar com o que havia.
        int operacao, fonte, destino;
        al_get_blender(&operacao, &fonte, &destino);
        al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_ZERO);
        al_draw_bitmap(quadro, origem_x, origem_y, 0);
        al_set_blender(operacao, fonte, destino);
        return;
    }
    // Coordenadas do OpenGL, de baixo para cima: a Allegro guarda a imagem
    // nas linhas de cima da textura, e o buffer de trás tem o jogo entre as
    // faixas. Depois, o buffer de trás de volta, que é o que a Allegro pensa
    // estar ligado.
    const int topo = altura_janela - origem_y;
    liga_buffer(GL_READ_FRAMEBUFFER, origem);
    liga_buffer(GL_DRAW_FRAMEBUFFER, 0);
    copia_buffer(0, altura_textura - altura_area, largura_area, altura_textura, origem_x, topo - altura_area,
                 origem_x + largura_area, topo, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    liga_buffer(GL_FRAMEBUFFER, 0);
}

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
    if (!por_regiao) {
        quadro = CriaQuadro();
        // Do OpenGL 3.0, ou da extensão de antes dele com as mesmas funções.
        const bool tem = al_get_opengl_version() >= 0x03000000 || al_have_opengl_extension("GL_ARB_framebuffer_object");
        liga_buffer = tem ? reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(al_get_opengl_proc_address("glBindFramebuffer"))
                          : nullptr;
        copia_buffer = tem && liga_buffer != nullptr
                           ? reinterpret_cast<PFNGLBLITFRAMEBUFFERPROC>(al_get_opengl_proc_address("glBlitFramebuffer"))
                           : nullptr;
    }
    LimpaDesenho(janela);
    return quadro;
}

} // namespace

void DesenhaBitmap(ALLEGRO_BITMAP* imagem, int x, int y)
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
    // Este caminho perde o buffer de trás a cada flip: o quadro vai inteiro.
    Apresenta(janela);
    al_flip_display();
}

void Repinta(ALLEGRO_DISPLAY* janela)
{
    // Janela que ainda não mostrou nada: o que ela tem é o preto de sempre.
    if (janela == nullptr || janela != janela_atual)
        return;
    al_acknowledge_resize(janela);
    if (al_get_display_width(janela) != largura_janela || al_get_display_height(janela) != altura_janela) {
        // Mudou de tamanho (só a tela cheia muda, e uma vez, ao abrir): por
        // região o desenho se perdeu com o buffer antigo; o quadro antigo
        // passa, reamostrado, para um do tamanho novo.
        CalculaAmpliacao(janela);
        ALLEGRO_BITMAP* antigo = quadro;
        quadro = antigo != nullptr ? CriaQuadro() : nullptr;
        LimpaDesenho(janela);
        if (antigo != nullptr && quadro != nullptr) {
            ALLEGRO_TRANSFORM identidade;
            al_identity_transform(&identidade);
            al_use_transform(&identidade);
            al_draw_scaled_bitmap(antigo, 0, 0, static_cast<float>(al_get_bitmap_width(antigo)),
                                  static_cast<float>(al_get_bitmap_height(antigo)), 0, 0,
                                  static_cast<float>(largura_area), static_cast<float>(altura_area), 0);
            al_use_transform(&ampliacao_no_quadro);
        }
        al_destroy_bitmap(antigo);
    }
    al_set_target_backbuffer(janela);
    DesenhaBitmap(nullptr, 0, 0);
}

void ParaPixelsDoJogo(int& x, int& y)
{
    if (!ampliada)
        return;
    x = static_cast<int>(std::floor((x - origem_x) / escala));
    y = static_cast<int>(std::floor((y - origem_y) / escala));
}

void PedeTelaCheia(bool pedida)
{
    tela_cheia_pedida = pedida;
    tela_cheia = TelaCheia::por_decidir;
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
    // primeira janela; quem a definiu antes decide. A apresentação inteira só
    // roda no llvmpipe forçada, e lá cada desenho copia a tela toda: com as
    // threads, 2,7 ms em vez de 4,5 em 1920 x 1080 (dois núcleos).
    if (!ApresentacaoInteiraForcada())
        setenv("LP_NUM_THREADS", "0", 0);
}

ALLEGRO_DISPLAY* AbreDisplay(int largura, int altura)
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
    if (tela_cheia == TelaCheia::por_decidir) {
        tela_cheia = tela_cheia_pedida || !CabeJanela(largura, altura) ? TelaCheia::sim : TelaCheia::nao;
        // Ampliadas sem filtro, as letras ficariam em degraus.
        constexpr int LINEAR = ALLEGRO_MIN_LINEAR | ALLEGRO_MAG_LINEAR;
        const int sem_filtro = al_get_new_bitmap_flags() & ~LINEAR;
        al_set_new_bitmap_flags(tela_cheia == TelaCheia::sim ? sem_filtro | LINEAR : sem_filtro);
        pede_ao_gerenciador = tela_cheia == TelaCheia::sim && HaGerenciadorDeJanelas();
    }
    // Os avisos de janela descoberta, para desenhá-la de novo.
    int flags = (al_get_new_display_flags() & ~ALLEGRO_FULLSCREEN_WINDOW) | ALLEGRO_GENERATE_EXPOSE_EVENTS;
    int w = largura, h = altura;
    ALLEGRO_MONITOR_INFO tela;
    if (tela_cheia == TelaCheia::sim && Tela(tela)) {
        // Já do tamanho da tela e no canto dela: sem gerenciador de janelas
        // (um quiosque só com o X) ninguém atenderia o pedido de tela cheia,
        // e a janela assim já a ocupa inteira.
        if (pede_ao_gerenciador)
            flags |= ALLEGRO_FULLSCREEN_WINDOW;
        w = tela.x2 - tela.x1;
        h = tela.y2 - tela.y1;
        al_set_new_window_position(tela.x1, tela.y1);
    }
    al_set_new_display_flags(flags);
    ALLEGRO_DISPLAY* janela = al_create_display(w, h);
    largura_jogo = largura;
    altura_jogo = altura;
    if (janela != nullptr)
        CalculaAmpliacao(janela);
    return janela;
}

void FechaDisplay(ALLEGRO_DISPLAY* janela)
{
    // O quadro sai antes da janela: assim a Allegro não o converte em
    // imagem de memória ao fechá-la.
    if (janela == janela_atual)
        EsqueceJanela();
    al_destroy_display(janela);
}
