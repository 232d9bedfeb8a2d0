// Abertura total e limitada de arquivos de fora.
#include "Arquivo.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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
    arquivo.tamanho = static_cast<std::size_t>(estado.st_size);
    return arquivo.tamanho > limite ? Leitura::grande_demais : Leitura::lido;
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

} // namespace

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
