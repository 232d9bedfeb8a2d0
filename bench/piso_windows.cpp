// O piso das medidas no Windows: o mínimo que um programa Win32 faz para
// mostrar uma figura de 800 x 600 numa janela e esperar o mouse (uma DIB de
// uma cor, copiada no WM_PAINT). Sai com um clique ou com o fechar.
// Uso: piso.exe [RRGGBB]   (a cor; o bench dá a do fundo da tela inicial do
// kit de cores, a que ele espera ver). Compilado por bench/bench_windows.sh
// com o MinGW-w64, como o jogo.
#include <windows.h>

#include <cstdint>
#include <cwchar>

namespace {

constexpr int LARGURA = 800;
constexpr int ALTURA = 600;
constexpr std::uint32_t COR_PADRAO = 0x00C81E78;

HDC tela_guardada = nullptr;

LRESULT CALLBACK Trata(HWND janela, UINT mensagem, WPARAM w, LPARAM l)
{
    switch (mensagem) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(janela, &ps);
        BitBlt(dc, 0, 0, LARGURA, ALTURA, tela_guardada, 0, 0, SRCCOPY);
        EndPaint(janela, &ps);
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_CLOSE:
        DestroyWindow(janela);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(janela, mensagem, w, l);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instancia, HINSTANCE, PWSTR linha, int mostra)
{
    const std::uint32_t cor = *linha != L'\0' ? std::wcstoul(linha, nullptr, 16) : COR_PADRAO;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = LARGURA;
    info.bmiHeader.biHeight = -ALTURA;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP figura = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (figura == nullptr)
        return 1;
    auto* pixels = static_cast<std::uint32_t*>(bits);
    for (int i = 0; i < LARGURA * ALTURA; ++i)
        pixels[i] = cor;
    tela_guardada = CreateCompatibleDC(nullptr);
    SelectObject(tela_guardada, figura);

    WNDCLASSW classe{};
    classe.lpfnWndProc = Trata;
    classe.hInstance = instancia;
    classe.hCursor = LoadCursor(nullptr, IDC_ARROW);
    classe.lpszClassName = L"PisoDoQuelvar";
    RegisterClassW(&classe);
    const DWORD estilo = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT r{0, 0, LARGURA, ALTURA};
    AdjustWindowRect(&r, estilo, FALSE);
    HWND janela = CreateWindowW(classe.lpszClassName, L"Piso do Quelvar", estilo, CW_USEDEFAULT, CW_USEDEFAULT,
                                r.right - r.left, r.bottom - r.top, nullptr, nullptr, instancia, nullptr);
    if (janela == nullptr)
        return 1;
    ShowWindow(janela, mostra);
    UpdateWindow(janela);

    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0)
        DispatchMessageW(&m);
    DeleteDC(tela_guardada);
    DeleteObject(figura);
    return 0;
}
