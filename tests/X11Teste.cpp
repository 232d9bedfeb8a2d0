// Acesso de teste ao servidor X: janelas, pixels e mouse.
#include "X11Teste.h"

#include "Relogio.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <stdexcept>

namespace {

// Uma janela pode sumir entre duas chamadas: o erro do servidor vira
// resultado, não o fim do processo. O tratador só vale durante a chamada,
// para não tirar o de outra biblioteca do processo (a Allegro dos testes).
Display* display_vigiado = nullptr;
bool houve_erro = false;
int (*tratador_anterior)(Display*, XErrorEvent*) = nullptr;

int AnotaErro(Display* d, XErrorEvent* e)
{
    if (d == display_vigiado) {
        houve_erro = true;
        return 0;
    }
    return tratador_anterior != nullptr ? tratador_anterior(d, e) : 0;
}

class VigiaErros {
public:
    // Sem sincronizar, só em volta de uma requisição que espera a resposta
    // (XGetImage): o erro dela chega ao tratador antes de ela voltar. Cada
    // XSync é uma ida e volta ao servidor X, e quem lê um pixel a cada
    // 0,2 ms (o bench) tomava um núcleo com o servidor só nisso, disputando
    // com o jogo que ele mede.
    explicit VigiaErros(Display* d, bool sincroniza = true)
        : display(d), externo(display_vigiado == nullptr), sincroniza(sincroniza)
    {
        if (sincroniza)
            XSync(display, False);
        houve_erro = false;
        if (externo) {
            display_vigiado = display;
            tratador_anterior = XSetErrorHandler(AnotaErro);
        }
    }
    ~VigiaErros()
    {
        if (sincroniza)
            XSync(display, False);
        if (externo) {
            XSetErrorHandler(tratador_anterior);
            display_vigiado = nullptr;
        }
    }
    // Diz se alguma requisição falhou (sincronizando antes, se for o caso).
    bool Falhou()
    {
        if (sincroniza)
            XSync(display, False);
        return houve_erro;
    }

private:
    Display* display;
    bool externo; // só o vigia de fora troca o tratador
    bool sincroniza;
};

constexpr double INTERVALO = 0.02;

// Valor de 8 bits de um canal do pixel, pela máscara da imagem.
int Canal(unsigned long pixel, unsigned long mascara)
{
    if (mascara == 0)
        return 0;
    int deslocamento = 0;
    while (((mascara >> deslocamento) & 1) == 0)
        ++deslocamento;
    unsigned long maximo = mascara >> deslocamento;
    unsigned long valor = (pixel & mascara) >> deslocamento;
    return static_cast<int>(valor * 255 / maximo);
}

Cor CorDoPixel(XImage* imagem, int x, int y)
{
    unsigned long p = XGetPixel(imagem, x, y);
    return Rgb(Canal(p, imagem->red_mask), Canal(p, imagem->green_mask), Canal(p, imagem->blue_mask));
}

// Um pedido a `janela` como os de um gerenciador ou de uma barra de tarefas:
// o átomo `tipo`, o primeiro dado e a hora de agora.
XEvent MensagemDoCliente(Display* display, Window janela, const char* tipo, long dado)
{
    XEvent evento{};
    evento.xclient.type = ClientMessage;
    evento.xclient.window = janela;
    evento.xclient.message_type = XInternAtom(display, tipo, False);
    evento.xclient.format = 32;
    evento.xclient.data.l[0] = dado;
    evento.xclient.data.l[1] = CurrentTime;
    return evento;
}

} // namespace

namespace {

std::string DisplayDoAmbiente()
{
    const char* nome = std::getenv("DISPLAY");
    if (nome == nullptr || *nome == '\0')
        throw std::runtime_error("DISPLAY não definido: rode pelo ./test.sh");
    return nome;
}

} // namespace

X11Teste::X11Teste() : X11Teste(DisplayDoAmbiente()) {}

X11Teste::X11Teste(const std::string& nome_display)
{
    const char* nome = nome_display.c_str();
    // Um servidor sem -noreset recusa conexões por um instante depois que o
    // último cliente sai.
    const double fim = Agora() + 5.0;
    while ((display = XOpenDisplay(nome)) == nullptr && Agora() < fim)
        Dorme(0.1);
    if (display == nullptr)
        throw std::runtime_error(std::string("não abre o display ") + nome);
    int evento, erro, maior, menor;
    if (!XTestQueryExtension(display, &evento, &erro, &maior, &menor)) {
        XCloseDisplay(display);
        throw std::runtime_error("servidor X sem a extensão XTest");
    }
    raiz = DefaultRootWindow(display);
}

X11Teste::~X11Teste()
{
    XCloseDisplay(display);
}

std::string X11Teste::Titulo(Window janela)
{
    VigiaErros vigia(display);
    for (const char* nome_atomo : {"_NET_WM_NAME", "WM_NAME"}) {
        Atom atomo = XInternAtom(display, nome_atomo, False);
        Atom tipo;
        int formato;
        unsigned long n, resto;
        unsigned char* dados = nullptr;
        if (XGetWindowProperty(display, janela, atomo, 0, 1024, False, AnyPropertyType, &tipo, &formato, &n,
                               &resto, &dados)
                == Success
            && dados != nullptr) {
            std::string titulo;
            if (formato == 8)
                titulo.assign(reinterpret_cast<char*>(dados), n);
            XFree(dados);
            if (!titulo.empty())
                return titulo;
        }
    }
    return "";
}

std::pair<std::string, std::string> X11Teste::Classe(Window janela)
{
    VigiaErros vigia(display);
    XClassHint dica{nullptr, nullptr};
    std::pair<std::string, std::string> classe;
    if (XGetClassHint(display, janela, &dica)) {
        classe = {dica.res_name ? dica.res_name : "", dica.res_class ? dica.res_class : ""};
        XFree(dica.res_name);
        XFree(dica.res_class);
    }
    return classe;
}

std::vector<std::pair<int, int>> X11Teste::Icones(Window janela)
{
    VigiaErros vigia(display);
    Atom atomo = XInternAtom(display, "_NET_WM_ICON", False);
    Atom tipo;
    int formato;
    unsigned long n, resto;
    unsigned char* dados = nullptr;
    std::vector<std::pair<int, int>> icones;
    if (XGetWindowProperty(display, janela, atomo, 0, 1 << 20, False, XA_CARDINAL, &tipo, &formato, &n, &resto,
                           &dados)
            == Success
        && dados != nullptr) {
        // Cada ícone: largura, altura e os pixels (long na Xlib, formato 32).
        const unsigned long* v = reinterpret_cast<const unsigned long*>(dados);
        for (unsigned long i = 0; formato == 32 && i + 2 <= n;) {
            const unsigned long w = v[i], h = v[i + 1];
            icones.emplace_back(static_cast<int>(w), static_cast<int>(h));
            i += 2 + w * h;
        }
        XFree(dados);
    }
    return icones;
}

pid_t X11Teste::PidDa(Window janela)
{
    VigiaErros vigia(display);
    Atom atomo = XInternAtom(display, "_NET_WM_PID", False);
    Atom tipo;
    int formato;
    unsigned long n, resto;
    unsigned char* dados = nullptr;
    pid_t pid = 0;
    if (XGetWindowProperty(display, janela, atomo, 0, 1, False, XA_CARDINAL, &tipo, &formato, &n, &resto, &dados)
            == Success
        && dados != nullptr) {
        if (formato == 32 && n == 1)
            pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(dados));
        XFree(dados);
    }
    return pid;
}

bool X11Teste::Visivel(Window janela)
{
    VigiaErros vigia(display);
    XWindowAttributes atributos;
    Status ok = XGetWindowAttributes(display, janela, &atributos);
    if (vigia.Falhou() || !ok)
        return false;
    return atributos.map_state == IsViewable;
}

std::vector<Window> X11Teste::JanelasVisiveis()
{
    std::vector<Window> visiveis;
    Window r, pai;
    Window* filhas = nullptr;
    unsigned int n = 0;
    {
        VigiaErros vigia(display);
        if (!XQueryTree(display, raiz, &r, &pai, &filhas, &n))
            return visiveis;
    }
    for (unsigned int i = 0; i < n; ++i) {
        if (Visivel(filhas[i]))
            visiveis.push_back(filhas[i]);
    }
    if (filhas != nullptr)
        XFree(filhas);
    return visiveis;
}

std::vector<Window> X11Teste::ProcuraJanelas(const std::string& titulo, pid_t pid)
{
    std::vector<Window> achadas;
    for (Window w : JanelasVisiveis()) {
        if (Titulo(w) == titulo && (pid == 0 || PidDa(w) == pid))
            achadas.push_back(w);
    }
    return achadas;
}

Window X11Teste::JanelaDe(pid_t pid)
{
    // De baixo para cima: a última que serve é a de cima.
    Window achada = None;
    for (Window w : JanelasVisiveis()) {
        if (PidDa(w) == pid)
            achada = w;
    }
    return achada;
}

Window X11Teste::EsperaCliente(const std::string& titulo, double prazo_s)
{
    // A moldura do openbox põe o cliente dois níveis abaixo da raiz.
    std::function<Window(Window, int)> procura = [&](Window pai, int nivel) -> Window {
        Window r, avo;
        Window* filhas = nullptr;
        unsigned int n = 0;
        {
            VigiaErros vigia(display);
            if (!XQueryTree(display, pai, &r, &avo, &filhas, &n))
                return None;
        }
        Window achada = None;
        for (unsigned int i = 0; i < n && achada == None; ++i) {
            if (Visivel(filhas[i]) && Titulo(filhas[i]) == titulo)
                achada = filhas[i];
            else if (nivel < 3)
                achada = procura(filhas[i], nivel + 1);
        }
        if (filhas != nullptr)
            XFree(filhas);
        return achada;
    };
    const double fim = Agora() + prazo_s;
    do {
        if (Window w = procura(raiz, 0); w != None)
            return w;
        Dorme(INTERVALO);
    } while (Agora() < fim);
    return None;
}

Window X11Teste::EsperaJanela(const std::string& titulo, double prazo_s, pid_t pid, Window exceto)
{
    const double fim = Agora() + prazo_s;
    do {
        for (Window w : ProcuraJanelas(titulo, pid)) {
            if (w != exceto)
                return w;
        }
        Dorme(INTERVALO);
    } while (Agora() < fim);
    return None;
}

bool X11Teste::EsperaSumir(Window janela, double prazo_s)
{
    const double fim = Agora() + prazo_s;
    do {
        if (!Visivel(janela))
            return true;
        Dorme(INTERVALO);
    } while (Agora() < fim);
    return false;
}

std::optional<Cor> X11Teste::LePixel(Window janela, int x, int y)
{
    NaJanela(janela, x, y);
    VigiaErros vigia(display, false);
    XImage* imagem = XGetImage(display, janela, x, y, 1, 1, AllPlanes, ZPixmap);
    if (vigia.Falhou() || imagem == nullptr) {
        if (imagem != nullptr)
            XDestroyImage(imagem);
        return std::nullopt;
    }
    Cor c = CorDoPixel(imagem, 0, 0);
    XDestroyImage(imagem);
    return c;
}

std::optional<ImagemJanela> X11Teste::LeImagem(Window janela)
{
    VigiaErros vigia(display);
    XWindowAttributes atributos;
    if (!XGetWindowAttributes(display, janela, &atributos) || vigia.Falhou())
        return std::nullopt;
    const auto [esquerda, topo] = AreaDoJogo(janela);
    if (esquerda != 0 || topo != 0) {
        atributos.width = 800;
        atributos.height = 600;
    }
    XImage* imagem
        = XGetImage(display, janela, esquerda, topo, atributos.width, atributos.height, AllPlanes, ZPixmap);
    if (vigia.Falhou() || imagem == nullptr) {
        if (imagem != nullptr)
            XDestroyImage(imagem);
        return std::nullopt;
    }
    ImagemJanela resultado;
    resultado.largura = atributos.width;
    resultado.altura = atributos.height;
    resultado.pixels.reserve(static_cast<size_t>(atributos.width) * atributos.height);
    // Na tela de 24 bits (a dos testes), o pixel de 32 bits já é 0x00RRGGBB:
    // lido direto, uma tela de 1920 x 1080 sai em milissegundos, não em
    // décimos de segundo, e quem mede um redesenho vê o redesenho.
    const bool direto = imagem->bits_per_pixel == 32 && imagem->byte_order == LSBFirst
                        && imagem->red_mask == 0xff0000 && imagem->green_mask == 0xff00 && imagem->blue_mask == 0xff;
    for (int y = 0; y < atributos.height; ++y) {
        const auto* linha = reinterpret_cast<const std::uint32_t*>(imagem->data + static_cast<long>(y) * imagem->bytes_per_line);
        for (int x = 0; x < atributos.width; ++x)
            resultado.pixels.push_back(direto ? (linha[x] & 0xffffff) : CorDoPixel(imagem, x, y));
    }
    XDestroyImage(imagem);
    return resultado;
}

bool X11Teste::EsperaCor(Window janela, int x, int y, Cor cor, int tolerancia, double prazo_s)
{
    // LePixel leva o ponto do jogo para a janela.
    const double fim = Agora() + prazo_s;
    do {
        auto lida = LePixel(janela, x, y);
        if (lida && CoresProximas(*lida, cor, tolerancia))
            return true;
        Dorme(INTERVALO);
    } while (Agora() < fim);
    return false;
}

bool X11Teste::MovePonteiro(Window janela, int x, int y)
{
    NaJanela(janela, x, y);
    int rx = x, ry = y;
    Window filha;
    {
        VigiaErros vigia(display);
        if (!XTranslateCoordinates(display, janela, raiz, x, y, &rx, &ry, &filha) || vigia.Falhou())
            return false;
    }
    XTestFakeMotionEvent(display, DefaultScreen(display), rx, ry, CurrentTime);
    XSync(display, False);
    return true;
}

void X11Teste::Pressiona(int botao)
{
    XTestFakeButtonEvent(display, static_cast<unsigned>(botao), True, CurrentTime);
    XSync(display, False);
}

void X11Teste::Solta(int botao)
{
    XTestFakeButtonEvent(display, static_cast<unsigned>(botao), False, CurrentTime);
    XSync(display, False);
}

double X11Teste::Clica(Window janela, int x, int y, int botao, double apertado_s)
{
    // Passa antes por um pixel vizinho: se o ponteiro já estiver no alvo,
    // a janela recebe mesmo assim um movimento até o ponto do clique.
    if (!MovePonteiro(janela, x > 0 ? x - 1 : x + 1, y) || !MovePonteiro(janela, x, y))
        throw std::runtime_error("a janela sumiu antes do clique em (" + std::to_string(x) + ", "
                                 + std::to_string(y) + ")");
    Pressiona(botao);
    Dorme(apertado_s);
    double solta = Agora();
    Solta(botao);
    return solta;
}

void X11Teste::PedeFechar(Window janela)
{
    XEvent evento = MensagemDoCliente(display, janela, "WM_PROTOCOLS",
                                      static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False)));
    VigiaErros vigia(display);
    XSendEvent(display, janela, False, NoEventMask, &evento);
}

void X11Teste::UsaTelaCheia(int largura, int altura)
{
    escala = std::min(largura / 800.0, altura / 600.0);
    origem_x = static_cast<int>((largura - std::lround(800 * escala)) / 2);
    origem_y = static_cast<int>((altura - std::lround(600 * escala)) / 2);
}

void X11Teste::UsaMolduraDentro()
{
    moldura_dentro = true;
}

std::pair<int, int> X11Teste::AreaDoJogo(Window janela)
{
    if (!moldura_dentro)
        return {0, 0};
    VigiaErros vigia(display, false);
    XWindowAttributes atributos;
    if (!XGetWindowAttributes(display, janela, &atributos) || vigia.Falhou() || atributos.width < 800
        || atributos.height < 600)
        return {0, 0};
    // As bordas dos lados são iguais; o resto de cima é a barra de título.
    const int lado = (atributos.width - 800) / 2;
    return {lado, atributos.height - 600 - lado};
}

void X11Teste::NaJanela(Window janela, int& x, int& y)
{
    const auto [esquerda, topo] = AreaDoJogo(janela);
    x = esquerda + origem_x + static_cast<int>(std::floor((x + 0.5) * escala));
    y = topo + origem_y + static_cast<int>(std::floor((y + 0.5) * escala));
}

int X11Teste::LarguraDaTela()
{
    return DisplayWidth(display, DefaultScreen(display));
}

int X11Teste::AlturaDaTela()
{
    return DisplayHeight(display, DefaultScreen(display));
}

int X11Teste::MoveSemParar(Window janela, int x0, int y0, int x1, int y1, int por_segundo, double segundos)
{
    NaJanela(janela, x0, y0);
    NaJanela(janela, x1, y1);
    int rx, ry;
    Window filha;
    {
        VigiaErros vigia(display);
        if (!XTranslateCoordinates(display, janela, raiz, 0, 0, &rx, &ry, &filha) || vigia.Falhou())
            return 0;
    }
    const int n = static_cast<int>(por_segundo * segundos);
    const double inicio = Agora();
    for (int i = 0; i < n; ++i) {
        // Vaivém na diagonal: cada evento é um ponto novo.
        const int passo = i % 200 < 100 ? i % 100 : 99 - i % 100;
        XTestFakeMotionEvent(display, DefaultScreen(display), rx + x0 + (x1 - x0) * passo / 99,
                             ry + y0 + (y1 - y0) * passo / 99, CurrentTime);
        XFlush(display);
        Dorme(inicio + (i + 1.0) / por_segundo - Agora());
    }
    XSync(display, False);
    return n;
}

Window X11Teste::CobreCom(int x, int y, int largura, int altura, Cor cor)
{
    XSetWindowAttributes atributos{};
    // Sem gerenciador, a janela fica onde foi posta.
    atributos.override_redirect = True;
    // Tela de 24 bits: o pixel é o próprio 0xRRGGBB.
    atributos.background_pixel = cor;
    Window w = XCreateWindow(display, raiz, x, y, static_cast<unsigned>(largura), static_cast<unsigned>(altura), 0,
                             CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel,
                             &atributos);
    XMapRaised(display, w);
    XSync(display, False);
    return w;
}

void X11Teste::Descobre(Window cobertura)
{
    XDestroyWindow(display, cobertura);
    XSync(display, False);
}

void X11Teste::Minimiza(Window janela)
{
    XIconifyWindow(display, janela, DefaultScreen(display));
    XSync(display, False);
}

void X11Teste::Restaura(Window janela)
{
    // Como um clique na barra de tarefas: o pedido de ativar, e o mapear do
    // ICCCM para quem não conhece o EWMH.
    // Fonte 2: o pedido vem de um pager ou de uma barra de tarefas.
    XEvent evento = MensagemDoCliente(display, janela, "_NET_ACTIVE_WINDOW", 2);
    XSendEvent(display, raiz, False, SubstructureRedirectMask | SubstructureNotifyMask, &evento);
    XMapRaised(display, janela);
    XSync(display, False);
}
