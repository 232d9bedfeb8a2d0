// Abertura total e limitada de arquivos de fora.
#include "Arquivo.h"

#include "Utf8.h"

#include <algorithm>
#include <cstdint>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// O tamanho em size_t sem dar a volta: com size_t de 32 bits (wasm), um
// arquivo de 4 GiB e 10 bytes pareceria ter 10. Saturado, SIZE_MAX como
// limite continua sendo "sem limite".
Leitura ConfereTamanho(std::uint64_t tamanho, std::size_t limite, std::size_t& guardado)
{
    guardado = tamanho > SIZE_MAX ? SIZE_MAX : static_cast<std::size_t>(tamanho);
    return guardado > limite ? Leitura::grande_demais : Leitura::lido;
}

#ifdef _WIN32

// Um arquivo comum aberto, fechado em qualquer saída.
struct Descritor {
    HANDLE h = INVALID_HANDLE_VALUE;
    std::size_t tamanho = 0;
    ~Descritor()
    {
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
    }
};

Leitura Abre(const std::string& caminho, std::size_t limite, Descritor& arquivo)
{
    const std::u16string u16 = CaminhoEmUtf16(caminho);
    const std::wstring nome(u16.begin(), u16.end());
    // FILE_FLAG_BACKUP_SEMANTICS: uma pasta abre e é recusada abaixo como
    // não comum, como no Linux (sem ele a abertura falha e pareceria falta).
    // Abrir um pipe, um console ou uma porta (NUL, COM1) não espera; o tipo
    // é conferido antes de qualquer leitura.
    arquivo.h = CreateFileW(nome.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (arquivo.h == INVALID_HANDLE_VALUE)
        return Leitura::falta;
    if (GetFileType(arquivo.h) != FILE_TYPE_DISK)
        return Leitura::nao_e_comum;
    FILE_STANDARD_INFO info;
    if (!GetFileInformationByHandleEx(arquivo.h, FileStandardInfo, &info, sizeof info))
        return Leitura::erro_de_leitura;
    if (info.Directory)
        return Leitura::nao_e_comum;
    return ConfereTamanho(static_cast<std::uint64_t>(info.EndOfFile.QuadPart), limite, arquivo.tamanho);
}

long long LeDe(const Descritor& arquivo, std::size_t inicio, std::size_t n, char* destino)
{
    std::size_t lidos = 0;
    while (lidos < n) {
        const std::uint64_t onde = static_cast<std::uint64_t>(inicio) + lidos;
        OVERLAPPED posicao = {};
        posicao.Offset = static_cast<DWORD>(onde);
        posicao.OffsetHigh = static_cast<DWORD>(onde >> 32);
        const DWORD pedir = static_cast<DWORD>(std::min<std::size_t>(n - lidos, 1u << 30));
        DWORD r = 0;
        if (!ReadFile(arquivo.h, destino + lidos, pedir, &r, &posicao)) {
            if (GetLastError() == ERROR_HANDLE_EOF)
                break;
            return -1;
        }
        if (r == 0)
            break;
        lidos += r;
    }
    return static_cast<long long>(lidos);
}

#else

// Um arquivo comum aberto, fechado em qualquer saída.
struct Descritor {
    int fd = -1;
    std::size_t tamanho = 0;
    ~Descritor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

Leitura Abre(const std::string& caminho, std::size_t limite, Descritor& arquivo)
{
#ifdef __EMSCRIPTEN__
    // No Node o O_NONBLOCK é descartado e abrir uma FIFO sem escritor trava o
    // processo: o tipo é olhado pelo caminho antes de abrir.
    struct stat antes;
    if (::stat(caminho.c_str(), &antes) != 0)
        return Leitura::falta;
    if (!S_ISREG(antes.st_mode))
        return Leitura::nao_e_comum;
#endif
    // O_NONBLOCK: abrir uma FIFO sem escritor esperaria para sempre; com ele a
    // abertura volta na hora e o fstat a recusa antes de qualquer leitura.
    arquivo.fd = ::open(caminho.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (arquivo.fd < 0)
        return Leitura::falta;
    struct stat estado;
    if (::fstat(arquivo.fd, &estado) != 0)
        return Leitura::erro_de_leitura;
    if (!S_ISREG(estado.st_mode))
        return Leitura::nao_e_comum;
    return ConfereTamanho(static_cast<std::uint64_t>(estado.st_size), limite, arquivo.tamanho);
}

// Lê até `n` bytes a partir de `inicio`; devolve quantos vieram (menos se o
// arquivo acabar antes), ou -1 num erro de leitura.
long long LeDe(const Descritor& arquivo, std::size_t inicio, std::size_t n, char* destino)
{
    std::size_t lidos = 0;
    while (lidos < n) {
        ssize_t r = ::pread(arquivo.fd, destino + lidos, n - lidos, static_cast<off_t>(inicio + lidos));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return -1;
        if (r == 0)
            break;
        lidos += static_cast<std::size_t>(r);
    }
    return static_cast<long long>(lidos);
}

#endif

// 0x80 a 0x9F no Windows-1252; os cinco buracos ficam como no Latin-1.
constexpr char16_t JANELAS_1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

std::u16string CaminhoEmUtf16(const std::string& caminho)
{
    // Como no open(): o nome acaba no primeiro byte nulo.
    const std::string nome = caminho.substr(0, caminho.find('\0'));
    std::u16string utf16;
    std::size_t i = 0;
    while (i < nome.size()) {
        char32_t ponto = 0;
        const std::size_t n = SequenciaUtf8(nome, i, ponto);
        if (n == 0)
            break;
        i += n;
        if (ponto >= 0x10000) {
            utf16 += static_cast<char16_t>(0xD800 + ((ponto - 0x10000) >> 10));
            utf16 += static_cast<char16_t>(0xDC00 + ((ponto - 0x10000) & 0x3FF));
        } else {
            utf16 += static_cast<char16_t>(ponto);
        }
    }
    if (i == nome.size())
        return utf16;
    // Não é UTF-8 (um byte ruim basta): é o texto de um Bloco de Notas em
    // "ANSI", byte a byte.
    utf16.clear();
    for (const char ch : nome) {
        const unsigned char c = static_cast<unsigned char>(ch);
        utf16 += c >= 0x80 && c <= 0x9F ? JANELAS_1252[c - 0x80] : static_cast<char16_t>(c);
    }
    return utf16;
}

Leitura LeArquivo(const std::string& caminho, std::size_t limite, std::string& dados)
{
    std::size_t tamanho = 0;
    return LeComeco(caminho, limite, limite, dados, tamanho);
}

Leitura LeComeco(const std::string& caminho, std::size_t limite, std::size_t ler, std::string& dados,
                 std::size_t& tamanho)
{
    dados.clear();
    Descritor arquivo;
    const Leitura leitura = Abre(caminho, limite, arquivo);
    tamanho = arquivo.tamanho;
    if (leitura != Leitura::lido)
        return leitura;
    // O arquivo pode mudar de tamanho entre o fstat e a leitura: lê-se no
    // máximo o que o fstat disse, e menos se ele acabar antes.
    dados.resize(std::min(tamanho, ler));
    const long long lidos = LeDe(arquivo, 0, dados.size(), &dados[0]);
    if (lidos < 0) {
        dados.clear();
        return Leitura::erro_de_leitura;
    }
    dados.resize(static_cast<std::size_t>(lidos));
    return Leitura::lido;
}

Leitura LeTrecho(const std::string& caminho, std::size_t limite, std::size_t inicio, std::size_t n, char* destino)
{
    Descritor arquivo;
    const Leitura leitura = Abre(caminho, limite, arquivo);
    if (leitura != Leitura::lido)
        return leitura;
    return LeDe(arquivo, inicio, n, destino) == static_cast<long long>(n) ? Leitura::lido : Leitura::erro_de_leitura;
}
