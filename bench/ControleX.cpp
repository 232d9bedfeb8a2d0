// Entrada e leitura de tela pelo servidor X.
#include "ControleX.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// Uma janela pode sumir entre a busca e a leitura (troca de tela): o erro
// do X vira uma leitura falha em vez de encerrar o medidor.
bool houve_erro = false;

// Xlib's default handler would end the process on a protocol error. This one only raises the flag,
// so a caller clears it before its requests and tests it afterwards.
int GuardaErro(Display*, XErrorEvent*)
{
    houve_erro = true;
    return 0;
}

// Shifts the channel down to bit 0 and rescales it to 0..255, whatever its width. With mask 0xF800
// the shift is 11 and the maximum 31, so a raw value of 16 gives 16 * 255 / 31 = 131.
int Canal(unsigned long pixel, unsigned long mascara)
{
    // An empty mask has no set bit to stop the loop below.
    if (mascara == 0)
        return 0;
    int deslocamento = 0;
    while (((mascara >> deslocamento) & 1) == 0)
        ++deslocamento;
    unsigned long valor = (pixel & mascara) >> deslocamento;
    unsigned long maximo = mascara >> deslocamento;
    return static_cast<int>(valor * 255 / maximo);
}

} // namespace

bool Parecida(Cor a, Cor b, int tolerancia)
{
    return std::abs(a.r - b.r) <= tolerancia && std::abs(a.g - b.g) <= tolerancia &&
           std::abs(a.b - b.b) <= tolerancia;
}

std::string Texto(Cor c)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "(%d,%d,%d)", c.r, c.g, c.b);
    return buf;
}

double Agora()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void Dorme(double segundos)
{
    if (segundos <= 0)
        return;
    timespec t;
    t.tv_sec = static_cast<time_t>(segundos);
    // The fraction left after the whole seconds: 1.25 gives tv_sec 1 and tv_nsec 250000000.
    t.tv_nsec = static_cast<long>((segundos - static_cast<double>(t.tv_sec)) * 1e9);
    nanosleep(&t, nullptr);
}

ControleX::ControleX() = default;

ControleX::~ControleX()
{
    if (tela != nullptr)
        XCloseDisplay(tela);
}

bool ControleX::Abre()
{
    tela = XOpenDisplay(nullptr);
    if (tela == nullptr)
        return false;
    int evento, erro, maior, menor;
    if (!XTestQueryExtension(tela, &evento, &erro, &maior, &menor))
        return false;
    // The handler is global to the process, not tied to this connection.
    XSetErrorHandler(GuardaErro);
    return true;
}

Window ControleX::JanelaDoJogo()
{
    Window raiz = DefaultRootWindow(tela), pai, *filhas = nullptr;
    unsigned int n = 0;
    houve_erro = false;
    if (!XQueryTree(tela, raiz, &raiz, &pai, &filhas, &n))
        return 0;
    Window achada = 0;
    // A lista vem de baixo para cima: a última que serve é a de cima.
    for (unsigned int i = 0; i < n; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(tela, filhas[i], &a) || houve_erro) {
            // Cleared here so that one vanished window does not make the next ones in the list be
            // skipped too.
            houve_erro = false;
            continue;
        }
        if (a.map_state == IsViewable && a.c_class == InputOutput && a.width == 800 && a.height == 600)
            achada = filhas[i];
    }
    if (filhas != nullptr)
        XFree(filhas);
    return achada;
}

// Reuses the cached window and searches only when there is none. An error forgets the window, so
// the next call searches again.
bool ControleX::Origem(int& x, int& y)
{
    if (janela == 0)
        janela = JanelaDoJogo();
    if (janela == 0)
        return false;
    Window filha;
    houve_erro = false;
    XTranslateCoordinates(tela, janela, DefaultRootWindow(tela), 0, 0, &x, &y, &filha);
    XSync(tela, False);
    if (houve_erro) {
        janela = 0;
        return false;
    }
    return true;
}

bool ControleX::Pixel(int x, int y, Cor& cor)
{
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
        // The first attempt trusts the cached window; the second always searches again, because
        // the first one failed.
        if (janela == 0 || tentativa > 0)
            janela = JanelaDoJogo();
        if (janela == 0)
            return false;
        houve_erro = false;
        // XGetImage espera a resposta: um erro já chegou quando ele volta.
        XImage* imagem = XGetImage(tela, janela, x, y, 1, 1, AllPlanes, ZPixmap);
        if (imagem == nullptr || houve_erro) {
            if (imagem != nullptr)
                XDestroyImage(imagem);
            continue;
        }
        unsigned long p = XGetPixel(imagem, 0, 0);
        cor = Cor{Canal(p, imagem->red_mask), Canal(p, imagem->green_mask), Canal(p, imagem->blue_mask)};
        XDestroyImage(imagem);
        return true;
    }
    return false;
}

// XTest moves the pointer in root coordinates, so the window origin is added: a window at (100,
// 50) clicked at (400, 330) puts the pointer at (500, 380).
double ControleX::Clica(int x, int y, double apertado)
{
    int ox = 0, oy = 0;
    if (!Origem(ox, oy))
        return -1;
    XTestFakeMotionEvent(tela, DefaultScreen(tela), ox + x, oy + y, CurrentTime);
    XSync(tela, False);
    XTestFakeButtonEvent(tela, 1, True, CurrentTime);
    // Waits until the server has processed the press, so the hold time starts from there.
    XSync(tela, False);
    Dorme(apertado);
    // Read before the release is queued, so delays counted from this instant include sending it.
    double solta = Agora();
    XTestFakeButtonEvent(tela, 1, False, CurrentTime);
    XFlush(tela);
    return solta;
}
