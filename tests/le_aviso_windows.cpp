// Para os testes no Wine: os textos da caixa de mensagem de falha do jogo,
// que o servidor X não conhece (título, texto e botão, em UTF-8, separados
// por NUL). Status 1 quando não há caixa aberta.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string TextoDe(HWND janela)
{
    wchar_t largo[4096];
    const int n = GetWindowTextW(janela, largo, 4096);
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, largo, n, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, largo, n, utf8.data(), bytes, nullptr, nullptr);
    return utf8;
}

} // namespace

int main()
{
    // A classe das caixas de diálogo; o texto de uma MessageBox é o
    // controle 0xFFFF, e o botão único, o IDOK.
    HWND caixa = FindWindowW(L"#32770", L"Quelvar");
    if (caixa == nullptr)
        return 1;
    const std::string partes = TextoDe(caixa) + '\0' + TextoDe(GetDlgItem(caixa, 0xFFFF)) + '\0'
                               + TextoDe(GetDlgItem(caixa, IDOK));
    std::fwrite(partes.data(), 1, partes.size(), stdout);
    return 0;
}
