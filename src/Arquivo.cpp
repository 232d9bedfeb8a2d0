// Abertura total e limitada de arquivos de fora.
#include "Arquivo.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Fecha o descritor em qualquer saída.
struct Descritor {
    int fd;
    ~Descritor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

Leitura LeArquivo(const std::string& caminho, std::size_t limite, std::string& dados)
{
    std::size_t tamanho = 0;
    return LeComeco(caminho, limite, limite, dados, tamanho);
}

Leitura LeComeco(const std::string& caminho, std::size_t limite, std::size_t ler, std::string& dados,
                 std::size_t& tamanho)
{
    tamanho = 0;
    dados.clear();
    // O_NONBLOCK: abrir uma FIFO sem escritor esperaria para sempre; com ele a
    // abertura volta na hora e o fstat a recusa antes de qualquer leitura.
    Descritor arquivo{::open(caminho.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (arquivo.fd < 0)
        return Leitura::falta;
    struct stat estado;
    if (::fstat(arquivo.fd, &estado) != 0)
        return Leitura::erro_de_leitura;
    if (!S_ISREG(estado.st_mode))
        return Leitura::nao_e_comum;
    tamanho = static_cast<std::size_t>(estado.st_size);
    if (tamanho > limite)
        return Leitura::grande_demais;
    // O arquivo pode mudar de tamanho entre o fstat e a leitura: lê-se no
    // máximo o que o fstat disse, e menos se ele acabar antes.
    const std::size_t pedidos = std::min(tamanho, ler);
    dados.resize(pedidos);
    std::size_t lidos = 0;
    while (lidos < pedidos) {
        ssize_t n = ::read(arquivo.fd, &dados[lidos], pedidos - lidos);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            dados.clear();
            return Leitura::erro_de_leitura;
        }
        if (n == 0)
            break;
        lidos += static_cast<std::size_t>(n);
    }
    dados.resize(lidos);
    return Leitura::lido;
}
