// O jogo sobre o Win32, só com as DLLs do sistema: uma janela com o desenho
// guardado numa seção DIB da GDI, as figuras pelo Windows Imaging Component,
// o som pelo waveOut numa thread só dele e as mensagens no stderr (quando há
// um) e no registro em %LOCALAPPDATA%\Quelvar\quelvar.log.
#include "Plataforma.h"

#include "Aviso.h"
#include "LeitorTgaPcx.h"
#include "Utf8.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <mmsystem.h>
#include <shlobj.h>
#include <wincodec.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

struct Figura {
    int largura = 0;
    int altura = 0;
    std::vector<std::uint32_t> pixels; // BGRA pré-multiplicado, linha a linha de cima
};

struct Janela {
    HWND hwnd = nullptr;
    HDC memoria = nullptr;  // o desenho guardado, selecionado neste DC
    HBITMAP dib = nullptr;
    HGDIOBJ dib_anterior = nullptr;
    std::uint32_t* pixels = nullptr;
    int largura = 0;
    int altura = 0;
    bool cheia = false;
    std::deque<POINT> solturas; // em pixels do jogo, na ordem em que vieram
    bool fechar = false;
};

namespace {

const wchar_t CLASSE[] = L"Quelvar";
// O ícone do recurso do .exe (IDI_QUELVAR).
constexpr int ID_ICONE = 1;

Opcoes opcoes_do_jogo;
Janela* aberta = nullptr; // só uma janela por vez

std::wstring ParaUtf16(const std::string& utf8)
{
    if (utf8.empty())
        return std::wstring();
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring largo(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), largo.data(), n);
    return largo;
}

std::string ParaUtf8(const std::wstring& largo)
{
    if (largo.empty())
        return std::string();
    const int n = WideCharToMultiByte(CP_UTF8, 0, largo.data(), static_cast<int>(largo.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, largo.data(), static_cast<int>(largo.size()), utf8.data(), n, nullptr, nullptr);
    return utf8;
}

// Bytes de origem incerta (mensagens em Latin-1, caminhos de catálogo em
// UTF-8) para o UTF-8 do registro e da tela.
std::string TextoEmUtf8(const std::string& bytes)
{
    return Utf8Valido(bytes) ? bytes : Latin1EmUtf8(bytes);
}

// Uma função de uma DLL carregada na hora, no tipo dela.
template <typename F>
void Busca(HMODULE dll, const char* nome, F& f)
{
    f = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(dll, nome)));
}

// --- Mensagens ------------------------------------------------------------

std::mutex trava_das_mensagens;

// Um programa da GUI aberto pelo Explorer não tem stderr; aberto num console
// (cmd, PowerShell), escreve no console de quem o abriu; com a saída
// redirecionada, herda o arquivo ou o pipe.
HANDLE SaidaDoSistema(std::FILE* saida)
{
    static bool procurou_console = false;
    const DWORD qual = saida == stdout ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE;
    HANDLE h = GetStdHandle(qual);
    if ((h == nullptr || h == INVALID_HANDLE_VALUE) && !procurou_console) {
        procurou_console = true;
        if (AttachConsole(ATTACH_PARENT_PROCESS)) {
            SetStdHandle(STD_OUTPUT_HANDLE, CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                                                        OPEN_EXISTING, 0, nullptr));
            SetStdHandle(STD_ERROR_HANDLE, GetStdHandle(STD_OUTPUT_HANDLE));
            h = GetStdHandle(qual);
        }
    }
    return h == nullptr ? INVALID_HANDLE_VALUE : h;
}

bool EhConsole(HANDLE h)
{
    DWORD modo;
    return h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &modo);
}

// A shell32 (e o que ela traz) só para a linha de comando e, sem
// LOCALAPPDATA, a pasta do registro: carregada para a chamada e solta em
// seguida, não fica na memória do jogo todo.
template <typename Usa>
bool DaShell32(const char* nome, Usa usa)
{
    HMODULE shell32 = LoadLibraryW(L"shell32.dll");
    if (shell32 == nullptr)
        return false;
    FARPROC f = GetProcAddress(shell32, nome);
    if (f != nullptr)
        usa(f);
    FreeLibrary(shell32);
    return f != nullptr;
}

// O registro guarda as últimas execuções: passado de 1 MiB, recomeça.
constexpr LONGLONG MAX_REGISTRO = 1 << 20;

std::wstring PastaDoRegistro()
{
    wchar_t caminho[MAX_PATH];
    DWORD n = GetEnvironmentVariableW(L"LOCALAPPDATA", caminho, MAX_PATH);
    if (n > 0 && n < MAX_PATH)
        return std::wstring(caminho, n) + L"\\Quelvar";
    std::wstring pasta;
    DaShell32("SHGetFolderPathW", [&](FARPROC f) {
        using Consulta = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPWSTR);
        if (reinterpret_cast<Consulta>(reinterpret_cast<void*>(f))(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, caminho)
            == S_OK)
            pasta = std::wstring(caminho) + L"\\Quelvar";
    });
    return pasta;
}

void Registra(const std::string& utf8)
{
    static const std::wstring pasta = PastaDoRegistro();
    if (pasta.empty())
        return;
    CreateDirectoryW(pasta.c_str(), nullptr);
    const std::wstring nome = pasta + L"\\quelvar.log";
    // Aberto e fechado a cada mensagem: são poucas, e outra cópia do jogo
    // (outra sessão na mesma conta) escreve no mesmo arquivo.
    HANDLE h = CreateFileW(nome.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return;
    LARGE_INTEGER tamanho;
    if (GetFileSizeEx(h, &tamanho) && tamanho.QuadPart > MAX_REGISTRO) {
        CloseHandle(h);
        h = CreateFileW(nome.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return;
    }
    DWORD escrito;
    WriteFile(h, utf8.data(), static_cast<DWORD>(utf8.size()), &escrito, nullptr);
    CloseHandle(h);
}

// --- A janela -------------------------------------------------------------

// Onde o desenho de largura x altura aparece na área da janela: o mesmo
// lugar na janela comum; na tela cheia, ampliado sem distorcer e centrado.
RECT Destino(const Janela& j)
{
    RECT area;
    GetClientRect(j.hwnd, &area);
    if (!j.cheia)
        return RECT{0, 0, j.largura, j.altura};
    const long w = area.right, h = area.bottom;
    long dw = w, dh = w * j.altura / j.largura;
    if (dh > h) {
        dh = h;
        dw = h * j.largura / j.altura;
    }
    const long x = (w - dw) / 2, y = (h - dh) / 2;
    return RECT{x, y, x + dw, y + dh};
}

// Leva o retângulo (x, y, w, h) do desenho guardado à janela.
void Apresenta(Janela& j, HDC dc, int x, int y, int w, int h)
{
    if (!j.cheia) {
        BitBlt(dc, x, y, w, h, j.memoria, x, y, SRCCOPY);
        return;
    }
    const RECT d = Destino(j);
    const long dw = d.right - d.left, dh = d.bottom - d.top;
    // Uma margem de um pixel em volta: o filtro mistura os vizinhos, e a
    // borda do pedaço tem de ficar igual à do quadro inteiro.
    const int x0 = std::max(0, x - 1), y0 = std::max(0, y - 1);
    const int x1 = std::min(j.largura, x + w + 1), y1 = std::min(j.altura, y + h + 1);
    const long dx0 = d.left + x0 * dw / j.largura, dy0 = d.top + y0 * dh / j.altura;
    const long dx1 = d.left + x1 * dw / j.largura, dy1 = d.top + y1 * dh / j.altura;
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchBlt(dc, dx0, dy0, dx1 - dx0, dy1 - dy0, j.memoria, x0, y0, x1 - x0, y1 - y0, SRCCOPY);
}

void Pinta(Janela& j)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(j.hwnd, &ps);
    if (j.cheia) {
        // As faixas pretas nas sobras.
        RECT area;
        GetClientRect(j.hwnd, &area);
        const RECT d = Destino(j);
        HBRUSH preto = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        const RECT faixas[] = {{0, 0, area.right, d.top},
                               {0, d.bottom, area.right, area.bottom},
                               {0, d.top, d.left, d.bottom},
                               {d.right, d.top, area.right, d.bottom}};
        for (const RECT& f : faixas) {
            if (f.right > f.left && f.bottom > f.top)
                FillRect(dc, &f, preto);
        }
    }
    Apresenta(j, dc, 0, 0, j.largura, j.altura);
    EndPaint(j.hwnd, &ps);
}

// Um ponto da área da janela nos pixels do jogo.
POINT ParaOJogo(const Janela& j, LPARAM l)
{
    POINT p{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
    if (j.cheia) {
        const RECT d = Destino(j);
        const long dw = d.right - d.left, dh = d.bottom - d.top;
        // Arredondado para baixo também à esquerda da figura (a divisão do
        // C++ arredonda para o zero).
        const long rx = (p.x - d.left) * j.largura, ry = (p.y - d.top) * j.altura;
        p.x = static_cast<LONG>(rx >= 0 ? rx / dw : -((-rx + dw - 1) / dw));
        p.y = static_cast<LONG>(ry >= 0 ? ry / dh : -((-ry + dh - 1) / dh));
    }
    return p;
}

constexpr DWORD ESTILO_JANELA = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// O tamanho externo de uma janela cuja área é largura x altura, na escala
// do monitor (dpi) dela.
SIZE TamanhoComMoldura(int largura, int altura, UINT dpi)
{
    RECT r{0, 0, largura, altura};
    using Ajusta = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static const auto ajusta = reinterpret_cast<Ajusta>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
    if (ajusta != nullptr && dpi != 0)
        ajusta(&r, ESTILO_JANELA, FALSE, 0, dpi);
    else
        AdjustWindowRectEx(&r, ESTILO_JANELA, FALSE, 0);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// A escala do sistema, onde o Windows a informa (do 10 em diante).
UINT DpiDoSistema()
{
    using Consulta = UINT(WINAPI*)();
    static const auto consulta = reinterpret_cast<Consulta>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForSystem")));
    return consulta != nullptr ? consulta() : 0;
}

UINT DpiDe(HWND hwnd)
{
    using Consulta = UINT(WINAPI*)(HWND);
    static const auto consulta = reinterpret_cast<Consulta>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    return consulta != nullptr && hwnd != nullptr ? consulta(hwnd) : 0;
}

LRESULT CALLBACK Trata(HWND hwnd, UINT msg, WPARAM w, LPARAM l)
{
    Janela* j = aberta != nullptr && aberta->hwnd == hwnd ? aberta : nullptr;
    if (j == nullptr)
        return DefWindowProcW(hwnd, msg, w, l);
    switch (msg) {
    case WM_PAINT:
        Pinta(*j);
        return 0;
    case WM_ERASEBKGND:
        return 1; // a pintura cobre a área toda
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // A soltura fora da janela também chega, como no X.
        SetCapture(hwnd);
        AcordaVoz();
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        if ((w & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0)
            ReleaseCapture();
        j->solturas.push_back(ParaOJogo(*j, l));
        return 0;
    case WM_CLOSE:
        // Quem fecha é a tela, quando vê o pedido.
        j->fechar = true;
        return 0;
    case 0x02E0: { // WM_DPICHANGED: a área continua com os pixels do jogo
        if (j->cheia)
            return 0;
        const RECT* sugerido = reinterpret_cast<const RECT*>(l);
        const SIZE t = TamanhoComMoldura(j->largura, j->altura, HIWORD(w));
        SetWindowPos(hwnd, nullptr, sugerido->left, sugerido->top, t.cx, t.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    default:
        return DefWindowProcW(hwnd, msg, w, l);
    }
}

// Entrega às janelas tudo o que está na fila agora.
void TrataPendentes()
{
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

// O monitor principal: a área toda e a que sobra da barra de tarefas.
void Monitor(RECT& todo, RECT& trabalho)
{
    HMONITOR m = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(m, &info)) {
        todo = info.rcMonitor;
        trabalho = info.rcWork;
    } else {
        todo = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        trabalho = todo;
    }
}

// --- Figuras --------------------------------------------------------------

template <typename T>
struct Com {
    T* p = nullptr;
    ~Com()
    {
        if (p != nullptr)
            p->Release();
    }
    T** operator&() { return &p; }
    T* operator->() const { return p; }
};

// O COM desta thread, ligado no primeiro uso: a primeira figura custa caro
// (no Wine, uns 10 s).
bool IniciaCom()
{
    thread_local const HRESULT iniciado = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // Já ligado em outro modo também serve.
    return SUCCEEDED(iniciado) || iniciado == RPC_E_CHANGED_MODE;
}

// Documentada, mas fora do wincodec.h do MinGW. A fábrica vem da entrada
// direta da windowscodecs: o CoCreateInstance buscaria a classe no registro
// (no Wine, pelo wineserver).
extern "C" HRESULT WINAPI WICCreateImagingFactory_Proxy(UINT versao, IWICImagingFactory** fabrica);

bool CriaFabrica(Com<IWICImagingFactory>& fabrica)
{
    if (FAILED(WICCreateImagingFactory_Proxy(WINCODEC_SDK_VERSION, &fabrica)))
        fabrica.p = nullptr;
    return fabrica.p != nullptr;
}

// O primeiro decodificador e a primeira conversão do WIC custam caro no
// Wine (uns 4 ms e 1 ms: ele lê os codecs no registro); os seguintes, pouco.
// Pedidos numa thread à parte enquanto a primeira janela abre (no Wine, uns
// 30 ms esperando o servidor X), saem do caminho da tela inicial. Nada
// criado aqui fica: as figuras saem da fábrica da thread das telas, que
// espera esta terminar. Se o jogo sai antes da primeira figura, ela acaba
// com o processo (EncerraPlataforma).
std::thread fio_do_wic;

void AdiantaWic()
{
    fio_do_wic = std::thread([] {
        if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)))
            return;
        {
            Com<IWICImagingFactory> fabrica;
            Com<IWICBitmapDecoder> decodificador;
            Com<IWICBitmap> ponto;
            Com<IWICBitmapSource> convertido;
            if (CriaFabrica(fabrica)) {
                fabrica->CreateDecoder(GUID_ContainerFormatJpeg, nullptr, &decodificador);
                if (SUCCEEDED(fabrica->CreateBitmap(1, 1, GUID_WICPixelFormat24bppBGR, WICBitmapCacheOnLoad, &ponto)))
                    WICConvertBitmapSource(GUID_WICPixelFormat32bppPBGRA, ponto.p, &convertido);
            }
        }
        CoUninitialize();
    });
}

// A fábrica do WIC, criada na primeira figura e guardada: criada a cada
// figura, o clique numa peça buscava a classe no registro duas vezes. O
// jogo sai sem o desligamento das DLLs (EncerraPlataforma); o verificador a
// solta no fim do main, com as DLLs ainda carregadas. Só a thread das telas
// decodifica.
IWICImagingFactory* Fabrica()
{
    if (fio_do_wic.joinable())
        fio_do_wic.join();
    static Com<IWICImagingFactory> fabrica;
    if (fabrica.p == nullptr && IniciaCom())
        CriaFabrica(fabrica);
    return fabrica.p;
}

// Os formatos que vão ao WIC e, para cada um, o decodificador que o sistema
// escolheu na primeira figura dele: os seguintes saem dele, sem a busca nos
// codecs do registro que o CreateDecoder refaz a cada vez (no Wine, 0,4 ms;
// duas por clique numa peça). Como a fábrica, guardados até o fim.
struct CodecDoWic {
    FormatoImagem formato;
    const GUID* container;
    Com<IWICBitmapDecoderInfo> escolhido;
};

CodecDoWic* CodecDo(FormatoImagem formato)
{
    static CodecDoWic codecs[] = {{FormatoImagem::jpeg, &GUID_ContainerFormatJpeg, {}},
                                  {FormatoImagem::png, &GUID_ContainerFormatPng, {}},
                                  {FormatoImagem::bmp, &GUID_ContainerFormatBmp, {}}};
    for (CodecDoWic& c : codecs) {
        if (c.formato == formato)
            return &c;
    }
    return nullptr;
}

// Só o decodificador do formato que o cabeçalho conferiu: nenhum outro
// codec instalado na máquina vê os bytes.
bool CriaDecodificador(IWICImagingFactory* fabrica, CodecDoWic& codec, Com<IWICBitmapDecoder>& decodificador)
{
    if (codec.escolhido.p != nullptr)
        return SUCCEEDED(codec.escolhido->CreateInstance(&decodificador));
    if (FAILED(fabrica->CreateDecoder(*codec.container, nullptr, &decodificador)))
        return false;
    // Sem a escolha guardada, a próxima figura busca de novo.
    if (FAILED(decodificador->GetDecoderInfo(&codec.escolhido)))
        codec.escolhido.p = nullptr;
    return true;
}

// --- Som ------------------------------------------------------------------

using Relogio = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Depois de uma falha do dispositivo, os sons dos próximos 2 s são avisados
// sem nova tentativa; o seguinte tenta de novo (uma placa religada volta).
constexpr auto ESPERA_ENTRE_PREPAROS = milliseconds(2000);
constexpr auto PRAZO_DE_SAIDA = milliseconds(1000);
// Aberto, o waveOut do Wine manda silêncio ao servidor de som sem parar (uns
// 4 % de um núcleo com o jogo parado): fecha meio segundo depois do último
// som e reabre quando um botão é apertado, antes da soltura que toca.
constexpr auto REPOUSO = milliseconds(500);
constexpr auto PASSO_DO_REPOUSO = milliseconds(100);

enum class EstadoSom { sem_preparo, pronto, ausente };

// A trava guarda só estes campos; nenhuma chamada do waveOut é feita com ela.
std::mutex trava_som;
std::condition_variable aviso_som;
std::optional<SomLido> pedido;
bool adiado = false;
bool acordar = false; // um botão foi apertado: o som vem na soltura
bool encerrando = false;
bool encerrada = false;
Relogio::time_point fim_da_saida;
EstadoSom estado_som = EstadoSom::sem_preparo;
Relogio::time_point fim_do_preparo;
std::thread fio_som;

// O waveOut vem do winmm, carregado no primeiro som, pela thread do som:
// importado, ele (e o msacm32, que lê os drivers de som no registro) era
// carregado antes do main, no caminho da tela inicial. Fica até o fim.
struct WaveOut {
    decltype(&waveOutOpen) abre = nullptr;
    decltype(&waveOutClose) fecha = nullptr;
    decltype(&waveOutPrepareHeader) prepara = nullptr;
    decltype(&waveOutUnprepareHeader) desprepara = nullptr;
    decltype(&waveOutWrite) escreve = nullptr;
    decltype(&waveOutReset) para = nullptr;
};

// nullptr sem o winmm: o som falha como sem dispositivo.
const WaveOut* FuncoesDoWaveOut()
{
    static const std::optional<WaveOut> funcoes = []() -> std::optional<WaveOut> {
        HMODULE winmm = LoadLibraryW(L"winmm.dll");
        if (winmm == nullptr)
            return std::nullopt;
        WaveOut w;
        Busca(winmm, "waveOutOpen", w.abre);
        Busca(winmm, "waveOutClose", w.fecha);
        Busca(winmm, "waveOutPrepareHeader", w.prepara);
        Busca(winmm, "waveOutUnprepareHeader", w.desprepara);
        Busca(winmm, "waveOutWrite", w.escreve);
        Busca(winmm, "waveOutReset", w.para);
        if (!w.abre || !w.fecha || !w.prepara || !w.desprepara || !w.escreve || !w.para)
            return std::nullopt;
        return w;
    }();
    return funcoes ? &*funcoes : nullptr;
}

// O dispositivo aberto e o som que ele toca; só a thread do som mexe aqui.
class Saida {
public:
    ~Saida() { Fecha(); }

    // Toca o som, no lugar do que ainda soava; false sem dispositivo.
    bool Toca(SomLido som)
    {
        const CabecalhoWav& c = som.exame.cabecalho;
        WAVEFORMATEX formato{};
        formato.wFormatTag = WAVE_FORMAT_PCM;
        formato.nChannels = static_cast<WORD>(c.canais);
        formato.nSamplesPerSec = c.taxa;
        formato.wBitsPerSample = static_cast<WORD>(c.bits);
        formato.nBlockAlign = static_cast<WORD>(c.canais * c.bits / 8);
        formato.nAvgBytesPerSec = c.taxa * formato.nBlockAlign;
        Solta();
        if (onda_ != nullptr && std::memcmp(&formato, &formato_, sizeof formato) != 0)
            Fecha();
        formato_ = formato;
        if (!Abre())
            return false;
        // Só blocos inteiros: o resto de um arquivo cortado não toca.
        const std::size_t bytes = som.amostras.size() - som.amostras.size() % std::max<WORD>(formato.nBlockAlign, 1);
        if (bytes == 0)
            return true;
        soando_ = std::move(som);
        cabecalho_ = WAVEHDR{};
        cabecalho_.lpData = soando_->amostras.data();
        cabecalho_.dwBufferLength = static_cast<DWORD>(bytes);
        if (wave_->prepara(onda_, &cabecalho_, sizeof cabecalho_) != MMSYSERR_NOERROR) {
            soando_.reset();
            Fecha();
            return false;
        }
        if (wave_->escreve(onda_, &cabecalho_, sizeof cabecalho_) != MMSYSERR_NOERROR) {
            // O dispositivo sumiu (fone USB tirado): da próxima vez, outro.
            Solta();
            Fecha();
            return false;
        }
        return true;
    }

    // Abre o dispositivo no formato do último som; false sem dispositivo.
    bool Abre()
    {
        if (onda_ != nullptr)
            return true;
        if (formato_.nChannels == 0 || (wave_ == nullptr && (wave_ = FuncoesDoWaveOut()) == nullptr)
            || wave_->abre(&onda_, WAVE_MAPPER, &formato_, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
            onda_ = nullptr;
            return false;
        }
        ocioso_desde_ = Relogio::now();
        return true;
    }

    bool Aberta() const { return onda_ != nullptr; }

    // Fecha o dispositivo parado há REPOUSO; diz se ele está fechado.
    bool FechaSeOcioso()
    {
        const auto agora = Relogio::now();
        if (soando_ && (cabecalho_.dwFlags & WHDR_DONE) == 0)
            ocioso_desde_ = agora;
        if (agora - ocioso_desde_ < REPOUSO)
            return false;
        Fecha();
        return true;
    }

    // Espera o som atual terminar, até o prazo.
    void EsperaTerminar(Relogio::time_point prazo)
    {
        while (soando_ && (cabecalho_.dwFlags & WHDR_DONE) == 0 && Relogio::now() < prazo)
            std::this_thread::sleep_for(milliseconds(5));
    }

    void Fecha()
    {
        Solta();
        if (onda_ != nullptr)
            wave_->fecha(onda_);
        onda_ = nullptr;
    }

private:
    // Para o som que soava e devolve o buffer dele.
    void Solta()
    {
        if (!soando_)
            return;
        wave_->para(onda_);
        wave_->desprepara(onda_, &cabecalho_, sizeof cabecalho_);
        soando_.reset();
    }

    const WaveOut* wave_ = nullptr; // carregado na primeira abertura
    HWAVEOUT onda_ = nullptr;
    WAVEFORMATEX formato_{};
    WAVEHDR cabecalho_{};
    std::optional<SomLido> soando_;
    Relogio::time_point ocioso_desde_;
};

void LacoDoSom()
{
    Saida saida;
    std::unique_lock<std::mutex> l(trava_som);
    while (true) {
        if (pedido && (!adiado || encerrando)) {
            SomLido som = std::move(*pedido);
            pedido.reset();
            l.unlock();
            const bool tocou = saida.Toca(std::move(som));
            if (!tocou)
                Avisa(FALHA_AUDIO);
            l.lock();
            estado_som = tocou ? EstadoSom::pronto : EstadoSom::ausente;
            if (!tocou)
                fim_do_preparo = Relogio::now();
            continue;
        }
        if (acordar && !adiado) {
            acordar = false;
            l.unlock();
            saida.Abre();
            l.lock();
            continue;
        }
        if (encerrando && !pedido)
            break;
        if (saida.Aberta()) {
            l.unlock();
            const bool fechada = saida.FechaSeOcioso();
            l.lock();
            if (!fechada) {
                aviso_som.wait_for(l, PASSO_DO_REPOUSO);
                continue;
            }
        }
        aviso_som.wait(l);
    }
    const auto prazo = fim_da_saida;
    l.unlock();
    // O clique de saída toca inteiro, dentro do prazo de EncerraReprodutor.
    saida.EsperaTerminar(prazo);
    saida.Fecha();
    l.lock();
    encerrada = true;
    aviso_som.notify_all();
}

// --- A linha de comando --------------------------------------------------

// Os argumentos como o Windows os tem, em UTF-16, passados a UTF-8; guardados
// até o fim do programa, como os do argv de sempre.
std::vector<std::string> argumentos;
std::vector<char*> ponteiros;

std::wstring PastaDe(const std::wstring& caminho)
{
    const std::size_t barra = caminho.find_last_of(L"\\/");
    return barra == std::wstring::npos ? std::wstring(L".") : caminho.substr(0, barra);
}

// A pasta do .exe, onde moram Imagens/, Sons/ e os catálogos.
std::wstring PastaDoPrograma()
{
    std::wstring caminho(MAX_PATH, L'\0');
    while (true) {
        const DWORD n = GetModuleFileNameW(nullptr, caminho.data(), static_cast<DWORD>(caminho.size()));
        if (n == 0)
            return std::wstring();
        if (n < caminho.size()) {
            caminho.resize(n);
            return PastaDe(caminho);
        }
        caminho.resize(caminho.size() * 2);
    }
}

bool ArquivoExiste(const std::wstring& caminho)
{
    const DWORD atributos = GetFileAttributesW(caminho.c_str());
    return atributos != INVALID_FILE_ATTRIBUTES && (atributos & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Um caminho vindo do usuário (UTF-8) nos bytes em que as mensagens saem.
std::string NaSaida(const std::string& utf8)
{
    if (UsuarioUsaUtf8())
        return utf8;
    const std::wstring largo = ParaUtf16(utf8);
    const int n = WideCharToMultiByte(CP_ACP, 0, largo.data(), static_cast<int>(largo.size()), nullptr, 0, nullptr,
                                      nullptr);
    std::string bytes(static_cast<std::size_t>(std::max(n, 0)), '\0');
    WideCharToMultiByte(CP_ACP, 0, largo.data(), static_cast<int>(largo.size()), bytes.data(), n, nullptr, nullptr);
    return bytes;
}

} // namespace

// --- O processo -----------------------------------------------------------

void PreparaPlataforma(const Opcoes& opcoes)
{
    opcoes_do_jogo = opcoes;
    AdiantaWic();
    // O desenho de 800 x 600 sai pixel a pixel, sem a ampliação borrada do
    // Windows nas telas de 125 % ou mais. Do Windows 10 em diante, por
    // monitor; antes, pelo sistema todo.
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    using DefineContexto = BOOL(WINAPI*)(HANDLE);
    const auto define = reinterpret_cast<DefineContexto>(
        reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDpiAwarenessContext")));
    // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
    if (define == nullptr || !define(reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-4))))
        SetProcessDPIAware();
}

int PreparaLinhaDeComando(int& argc, char**& argv)
{
    // Os bytes das mensagens saem como são, sem o \r que a biblioteca C do
    // Windows poria antes de cada \n: os mesmos do Linux.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    bool separou = false;
    argumentos.clear();
    DaShell32("CommandLineToArgvW", [&](FARPROC f) {
        using Separa = LPWSTR*(WINAPI*)(LPCWSTR, int*);
        int n = 0;
        wchar_t** largos = reinterpret_cast<Separa>(reinterpret_cast<void*>(f))(GetCommandLineW(), &n);
        if (largos == nullptr)
            return;
        for (int i = 0; i < n; ++i)
            argumentos.push_back(ParaUtf8(largos[i]));
        LocalFree(largos);
        separou = true;
    });
    if (!separou)
        return -1;

    // --pacote PASTA, em qualquer posição antes de "--", é daqui, como o
    // lançador do Linux faz; o resto segue na mesma ordem.
    std::optional<std::string> pacote;
    std::vector<std::string> resto;
    bool depois_do_fim = false;
    for (std::size_t i = 0; i < argumentos.size(); ++i) {
        const std::string& a = argumentos[i];
        if (i == 0 || depois_do_fim) {
            resto.push_back(a);
        } else if (a == "--pacote" || a.rfind("--pacote=", 0) == 0) {
            pacote = a == "--pacote" ? (i + 1 < argumentos.size() ? argumentos[++i] : "") : a.substr(9);
            if (pacote->empty()) {
                Avisa("uso: quelvar [--pacote PASTA] [OP\xc7\xc3O]...\n");
                return 2;
            }
        } else {
            depois_do_fim = a == "--";
            resto.push_back(a);
        }
    }
    argumentos = std::move(resto);

    // O jogo lê tudo da pasta de trabalho: a do pacote, ou a do .exe, de
    // onde quer que ele tenha sido aberto.
    const std::wstring pasta = pacote ? ParaUtf16(*pacote) : PastaDoPrograma();
    if (pacote && !ArquivoExiste(pasta + L"\\palavras.txt")) {
        Avisa("quelvar: a pasta '");
        AvisaBytes(NaSaida(*pacote));
        Avisa("' n\xe3o tem palavras.txt; n\xe3o \xe9 um pacote do Quelvar\n");
        return 1;
    }
    if (!pasta.empty() && !SetCurrentDirectoryW(pasta.c_str()) && pacote)
        return 1;

    ponteiros.clear();
    for (std::string& a : argumentos)
        ponteiros.push_back(a.data());
    ponteiros.push_back(nullptr);
    argc = static_cast<int>(argumentos.size());
    argv = ponteiros.data();
    return -1;
}

bool IniciaSistema()
{
    static const bool registrada = [] {
        WNDCLASSEXW c{};
        c.cbSize = sizeof c;
        c.style = CS_OWNDC;
        c.lpfnWndProc = Trata;
        c.hInstance = GetModuleHandleW(nullptr);
        c.hIcon = LoadIconW(c.hInstance, MAKEINTRESOURCEW(ID_ICONE));
        c.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
        c.hbrBackground = nullptr;
        c.lpszClassName = CLASSE;
        return RegisterClassExW(&c) != 0;
    }();
    return registrada;
}

// --- A janela -------------------------------------------------------------

Janela* AbreJanela(int largura, int altura, const char* titulo)
{
    if (aberta != nullptr || !IniciaSistema())
        return nullptr;
    auto j = std::make_unique<Janela>();
    j->largura = largura;
    j->altura = altura;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = largura;
    info.bmiHeader.biHeight = -altura; // de cima para baixo, como as figuras
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    j->dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    j->memoria = CreateCompatibleDC(nullptr);
    if (j->dib == nullptr || j->memoria == nullptr) {
        FechaJanela(j.release());
        return nullptr;
    }
    j->pixels = static_cast<std::uint32_t*>(bits);
    j->dib_anterior = SelectObject(j->memoria, j->dib);

    RECT todo, trabalho;
    Monitor(todo, trabalho);
    // Sem a opção, a tela cheia vem quando a janela com a moldura não cabe
    // na área de trabalho (o netbook de 1024 x 600).
    const SIZE t = TamanhoComMoldura(largura, altura, DpiDoSistema());
    j->cheia = opcoes_do_jogo.tela_cheia || t.cx > trabalho.right - trabalho.left
               || t.cy > trabalho.bottom - trabalho.top;

    const std::wstring nome = ParaUtf16(TextoEmUtf8(titulo));
    HINSTANCE instancia = GetModuleHandleW(nullptr);
    aberta = j.get();
    if (j->cheia) {
        j->hwnd = CreateWindowExW(0, CLASSE, nome.c_str(), WS_POPUP, todo.left, todo.top, todo.right - todo.left,
                                  todo.bottom - todo.top, nullptr, nullptr, instancia, nullptr);
    } else {
        const int x = trabalho.left + (trabalho.right - trabalho.left - t.cx) / 2;
        const int y = trabalho.top + (trabalho.bottom - trabalho.top - t.cy) / 2;
        j->hwnd = CreateWindowExW(0, CLASSE, nome.c_str(), ESTILO_JANELA, x, y, t.cx, t.cy, nullptr, nullptr,
                                  instancia, nullptr);
        // A moldura pode mudar com o dpi do monitor em que a janela caiu.
        if (j->hwnd != nullptr) {
            const SIZE certo = TamanhoComMoldura(largura, altura, DpiDe(j->hwnd));
            if (certo.cx != t.cx || certo.cy != t.cy)
                SetWindowPos(j->hwnd, nullptr, 0, 0, certo.cx, certo.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    if (j->hwnd == nullptr) {
        FechaJanela(j.release());
        return nullptr;
    }
    ShowWindow(j->hwnd, SW_SHOW);
    SetForegroundWindow(j->hwnd);
    UpdateWindow(j->hwnd);
    return j.release();
}

void FechaJanela(Janela* janela)
{
    if (janela == nullptr)
        return;
    if (janela->hwnd != nullptr) {
        DestroyWindow(janela->hwnd);
        // O que ficou na fila era da janela que se foi.
        TrataPendentes();
    }
    if (janela->memoria != nullptr) {
        if (janela->dib_anterior != nullptr)
            SelectObject(janela->memoria, janela->dib_anterior);
        DeleteDC(janela->memoria);
    }
    if (janela->dib != nullptr)
        DeleteObject(janela->dib);
    if (aberta == janela)
        aberta = nullptr;
    delete janela;
}

// --- Figuras --------------------------------------------------------------

void LiberaFigura::operator()(Figura* figura) const
{
    delete figura;
}

Imagem DecodificaImagem(const std::string& dados, const CabecalhoImagem& cabecalho)
{
    // O WIC não lê TGA nem PCX: esses vão ao leitor portátil, que dá as
    // mesmas figuras que o Linux.
    if (cabecalho.formato == FormatoImagem::tga || cabecalho.formato == FormatoImagem::pcx) {
        PixelsLidos lidos;
        const bool leu = cabecalho.formato == FormatoImagem::tga ? DecodificaTga(dados, lidos)
                                                                 : DecodificaPcx(dados, lidos);
        if (!leu)
            return nullptr;
        Imagem figura(new Figura);
        figura->largura = lidos.largura;
        figura->altura = lidos.altura;
        figura->pixels = std::move(lidos.pixels);
        return figura;
    }
    CodecDoWic* codec = CodecDo(cabecalho.formato);
    IWICImagingFactory* fabrica = codec != nullptr && dados.size() <= MAXDWORD ? Fabrica() : nullptr;
    if (fabrica == nullptr)
        return nullptr;
    Com<IWICStream> fluxo;
    Com<IWICBitmapDecoder> decodificador;
    Com<IWICBitmapFrameDecode> quadro;
    Com<IWICBitmapSource> convertido;
    if (FAILED(fabrica->CreateStream(&fluxo))
        || FAILED(fluxo->InitializeFromMemory(reinterpret_cast<BYTE*>(const_cast<char*>(dados.data())),
                                              static_cast<DWORD>(dados.size())))
        || !CriaDecodificador(fabrica, *codec, decodificador)
        || FAILED(decodificador->Initialize(fluxo.p, WICDecodeMetadataCacheOnDemand))
        || FAILED(decodificador->GetFrame(0, &quadro)))
        return nullptr;
    UINT w = 0, h = 0;
    // O quadro tem de ser o que o cabeçalho declarou, que já passou pelos
    // limites.
    if (FAILED(quadro->GetSize(&w, &h)) || static_cast<int>(w) != cabecalho.largura
        || static_cast<int>(h) != cabecalho.altura || w == 0 || h == 0)
        return nullptr;
    if (FAILED(WICConvertBitmapSource(GUID_WICPixelFormat32bppPBGRA, quadro.p, &convertido)))
        return nullptr;
    Imagem figura(new Figura);
    figura->largura = static_cast<int>(w);
    figura->altura = static_cast<int>(h);
    figura->pixels.resize(static_cast<std::size_t>(w) * h);
    // Linha a linha: pedida de uma vez, a conversão guardaria ao lado uma
    // cópia da figura inteira no formato do arquivo.
    for (UINT linha = 0; linha < h; ++linha) {
        const WICRect faixa{0, static_cast<INT>(linha), static_cast<INT>(w), 1};
        if (FAILED(convertido->CopyPixels(&faixa, w * 4, w * 4,
                                          reinterpret_cast<BYTE*>(&figura->pixels[std::size_t{linha} * w]))))
            return nullptr;
    }
    return figura;
}

int LarguraDe(const Figura* figura)
{
    return figura != nullptr ? figura->largura : 0;
}

int AlturaDe(const Figura* figura)
{
    return figura != nullptr ? figura->altura : 0;
}

void MostraImagem(const Figura* figura, int x, int y)
{
    Janela* j = aberta;
    if (j == nullptr)
        return;
    if (figura == nullptr) {
        HDC dc = GetDC(j->hwnd);
        Apresenta(*j, dc, 0, 0, j->largura, j->altura);
        ReleaseDC(j->hwnd, dc);
        return;
    }
    // O pedaço da figura que cai no desenho.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + figura->largura, j->largura), y1 = std::min(y + figura->altura, j->altura);
    if (x0 >= x1 || y0 >= y1)
        return;
    GdiFlush();
    for (int linha = y0; linha < y1; ++linha) {
        const std::uint32_t* de = &figura->pixels[static_cast<std::size_t>(linha - y) * figura->largura + (x0 - x)];
        std::uint32_t* para = j->pixels + static_cast<std::size_t>(linha) * j->largura + x0;
        for (int n = x1 - x0; n > 0; --n, ++de, ++para) {
            const std::uint32_t a = *de >> 24;
            if (a == 255) {
                *para = *de;
            } else if (a != 0) {
                // Pré-multiplicado: fonte + destino x (1 - alfa), como a
                // mistura padrão da Allegro.
                const std::uint32_t resto = 255 - a, d = *para;
                std::uint32_t r = 0;
                for (int c = 0; c < 32; c += 8) {
                    const std::uint32_t v = ((*de >> c) & 0xFF) + (((d >> c) & 0xFF) * resto + 127) / 255;
                    r |= std::min<std::uint32_t>(v, 255) << c;
                }
                *para = r;
            }
        }
    }
    HDC dc = GetDC(j->hwnd);
    Apresenta(*j, dc, x0, y0, x1 - x0, y1 - y0);
    ReleaseDC(j->hwnd, dc);
}

bool IniciaPrimitivas()
{
    return true;
}

// --- Eventos --------------------------------------------------------------

const char* PreparaEventos(Janela*)
{
    return nullptr;
}

bool EsperaSoltura(Janela* janela, int& x, int& y)
{
    while (true) {
        // Tudo o que chegou, de uma vez: um mouse rápido não atrasa o clique.
        TrataPendentes();
        if (janela->fechar)
            return false;
        if (!janela->solturas.empty()) {
            x = janela->solturas.front().x;
            y = janela->solturas.front().y;
            janela->solturas.pop_front();
            return true;
        }
        WaitMessage();
    }
}

bool InicializarTempo()
{
    return true;
}

void ContaSegundos(Janela* janela, int segundos)
{
    const ULONGLONG fim = GetTickCount64() + static_cast<ULONGLONG>(segundos) * 1000;
    for (ULONGLONG agora = GetTickCount64(); agora < fim; agora = GetTickCount64()) {
        if (janela == nullptr) {
            Sleep(static_cast<DWORD>(fim - agora));
            continue;
        }
        TrataPendentes();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(fim - agora), QS_ALLINPUT);
    }
    if (janela != nullptr) {
        // Cliques e o fechar desta tela não valem para a seguinte.
        TrataPendentes();
        janela->solturas.clear();
    }
}

void LiberaTempo() {}

// --- Som ------------------------------------------------------------------

void IniciaReprodutor()
{
    fio_som = std::thread(LacoDoSom);
}

const char* FalhaDoDispositivo()
{
    std::lock_guard<std::mutex> l(trava_som);
    if (estado_som == EstadoSom::ausente && Relogio::now() - fim_do_preparo < ESPERA_ENTRE_PREPAROS)
        return FALHA_AUDIO;
    return nullptr;
}

void Reproduz(SomLido som)
{
    bool sem_dispositivo = false;
    {
        std::lock_guard<std::mutex> l(trava_som);
        // O som substituído antes de tocar só conta quando não havia
        // dispositivo para ele.
        sem_dispositivo = pedido.has_value() && estado_som != EstadoSom::pronto;
        pedido = std::move(som);
    }
    aviso_som.notify_all();
    if (sem_dispositivo)
        Avisa(FALHA_AUDIO);
}

void AcordaVoz()
{
    {
        std::lock_guard<std::mutex> l(trava_som);
        acordar = true;
    }
    aviso_som.notify_all();
}

AdiamentoDoSom::AdiamentoDoSom()
{
    std::lock_guard<std::mutex> l(trava_som);
    adiado = true;
}

AdiamentoDoSom::~AdiamentoDoSom()
{
    {
        std::lock_guard<std::mutex> l(trava_som);
        adiado = false;
    }
    aviso_som.notify_all();
}

void EncerraPlataforma(int status, bool)
{
    // Tudo já foi escrito e o som, fechado (ou preso num driver): sai sem o
    // desligamento das DLLs. No Wine, o driver de som ainda tinha uma thread
    // viva nessa hora, e uma saída em umas cem caía com SIGSEGV depois do
    // clique de saída; o sistema recolhe janela, GDI e COM de qualquer jeito.
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
}

bool EncerraReprodutor()
{
    if (!fio_som.joinable())
        return true;
    std::unique_lock<std::mutex> l(trava_som);
    encerrando = true;
    fim_da_saida = Relogio::now() + PRAZO_DE_SAIDA;
    aviso_som.notify_all();
    // Um pouco além do prazo da thread, para ela fechar o dispositivo.
    if (!aviso_som.wait_until(l, fim_da_saida + milliseconds(200), [] { return encerrada; })) {
        // Preso num driver: o processo sai sem ela.
        l.unlock();
        fio_som.detach();
        return false;
    }
    l.unlock();
    fio_som.join();
    return true;
}

// --- Mensagens ------------------------------------------------------------

bool UsuarioUsaUtf8()
{
    static const bool utf8 = [] {
        HANDLE h = SaidaDoSistema(stderr);
        if (EhConsole(h))
            return GetConsoleOutputCP() == CP_UTF8;
        return GetACP() == CP_UTF8;
    }();
    return utf8;
}

void EscreveMensagem(const std::string& bytes, std::FILE* saida)
{
    std::lock_guard<std::mutex> l(trava_das_mensagens);
    // O que a biblioteca C já tem no buffer sai antes.
    std::fflush(saida);
    HANDLE h = SaidaDoSistema(saida);
    DWORD escrito;
    if (EhConsole(h)) {
        // No console, em UTF-16: os acentos aparecem certos em qualquer
        // página de código.
        const std::wstring largo = ParaUtf16(TextoEmUtf8(bytes));
        WriteConsoleW(h, largo.data(), static_cast<DWORD>(largo.size()), &escrito, nullptr);
    } else if (h != INVALID_HANDLE_VALUE) {
        WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &escrito, nullptr);
    }
    Registra(TextoEmUtf8(bytes));
}

namespace {

HHOOK gancho_da_caixa = nullptr;

// O botão da caixa diz "Fechar", como no Linux, e não o "OK" do sistema.
LRESULT CALLBACK RenomeiaBotao(int codigo, WPARAM w, LPARAM l)
{
    if (codigo == HCBT_ACTIVATE) {
        SetDlgItemTextW(reinterpret_cast<HWND>(w), IDOK, L"Fechar");
        UnhookWindowsHookEx(gancho_da_caixa);
        gancho_da_caixa = nullptr;
        return 0;
    }
    return CallNextHookEx(gancho_da_caixa, codigo, w, l);
}

} // namespace

void MostraJanelaDeFalha(const std::string& cabecalho, const std::string& detalhe)
{
    const std::wstring texto = ParaUtf16(cabecalho + "\n\n" + detalhe);
    gancho_da_caixa = SetWindowsHookExW(WH_CBT, RenomeiaBotao, nullptr, GetCurrentThreadId());
    MessageBoxW(nullptr, texto.c_str(), L"Quelvar", MB_OK | MB_ICONERROR | MB_SETFOREGROUND | MB_TASKMODAL);
    if (gancho_da_caixa != nullptr)
        UnhookWindowsHookEx(gancho_da_caixa);
    gancho_da_caixa = nullptr;
}
