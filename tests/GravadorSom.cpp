// Gravação do som do servidor e os trechos com som.
#include "GravadorSom.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr int TAXA = 44100;
constexpr int CANAIS = 2;

} // namespace

GravadorSom::GravadorSom(std::string fonte_) : fonte(std::move(fonte_))
{
    if (fonte.empty()) {
        const char* monitor = std::getenv("QUELVAR_MONITOR");
        if (monitor != nullptr)
            fonte = monitor;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string modelo = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/quelvar_som_XXXXXX";
    if (mkdtemp(modelo.data()) == nullptr)
        throw std::runtime_error("mkdtemp: " + std::string(std::strerror(errno)));
    pasta = modelo;
    arquivo = pasta / "gravacao.raw";
}

GravadorSom::~GravadorSom()
{
    Para();
    std::error_code ignorado;
    fs::remove_all(pasta, ignorado);
}

void GravadorSom::Inicia(double prazo_s)
{
    if (fonte.empty())
        throw std::runtime_error("QUELVAR_MONITOR não definido: rode pelo ./test.sh");
    if (pid > 0)
        throw std::runtime_error("gravação já iniciada");
    std::string destino = arquivo.string();
    std::string dispositivo = "--device=" + fonte;
    const char* argv[] = {"parec", dispositivo.c_str(), "--format=s16le", "--rate=44100",
                          "--channels=2", "--latency-msec=20", nullptr};
    pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork: " + std::string(std::strerror(errno)));
    if (pid == 0) {
        int saida = open(destino.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int nulo = open("/dev/null", O_RDWR);
        if (saida < 0 || nulo < 0)
            _exit(126);
        dup2(nulo, 0);
        dup2(saida, 1);
        close(saida);
        close(nulo);
        execvp("parec", const_cast<char* const*>(argv));
        _exit(127);
    }
    // O sink nulo manda silêncio sem parar: bytes chegando = gravação viva.
    auto fim = std::chrono::steady_clock::now() + std::chrono::duration<double>(prazo_s);
    while (std::chrono::steady_clock::now() < fim) {
        std::error_code e;
        if (fs::file_size(arquivo, e) > 0 && !e)
            return;
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            throw std::runtime_error("parec saiu antes de gravar (fonte " + fonte + ")");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Para();
    throw std::runtime_error("parec não gravou nada no prazo (fonte " + fonte + ")");
}

void GravadorSom::Para()
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    pid = -1;
}

std::vector<short> GravadorSom::Amostras() const
{
    std::ifstream entrada(arquivo, std::ios::binary);
    std::vector<short> amostras;
    unsigned char par[2];
    while (entrada.read(reinterpret_cast<char*>(par), 2))
        amostras.push_back(static_cast<short>(par[0] | (par[1] << 8)));
    return amostras;
}

double GravadorSom::Duracao() const
{
    std::error_code e;
    auto bytes = fs::file_size(arquivo, e);
    return e ? 0.0 : static_cast<double>(bytes) / (2.0 * CANAIS * TAXA);
}

std::vector<GravadorSom::Trecho> GravadorSom::Trechos(int limiar, double pausa_s) const
{
    std::vector<short> amostras = Amostras();
    std::vector<Trecho> trechos;
    const double por_quadro = 1.0 / TAXA;
    for (size_t i = 0; i + CANAIS <= amostras.size(); i += CANAIS) {
        int valor = 0;
        for (int c = 0; c < CANAIS; ++c)
            valor = std::max(valor, std::abs(static_cast<int>(amostras[i + c])));
        if (valor <= limiar)
            continue;
        double t = static_cast<double>(i / CANAIS) * por_quadro;
        if (!trechos.empty() && t - trechos.back().fim <= pausa_s) {
            trechos.back().fim = t;
            trechos.back().pico = std::max(trechos.back().pico, valor);
        } else {
            trechos.push_back(Trecho{t, t, valor});
        }
    }
    return trechos;
}
