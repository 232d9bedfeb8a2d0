// Lançamento e observação do programa medido.
#include "Processo.h"

#include "ControleX.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

// Skips names starting with a dot, which drops "." and "..". Returns -1 when the folder cannot be
// opened, as for a process that is gone.
int ContaEntradas(const std::string& pasta)
{
    DIR* d = opendir(pasta.c_str());
    if (d == nullptr)
        return -1;
    int n = 0;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] != '.')
            ++n;
    }
    closedir(d);
    return n;
}

} // namespace

// True means only that the fork worked. A failed chdir or exec shows up later as exit code 126 or
// 127. The child changes folder first, so relative paths in registro and programa resolve inside
// pasta.
bool Processo::Lanca(const std::string& programa, const std::string& pasta, const std::string& registro,
                     const std::vector<std::string>& extras)
{
    terminou = false;
    codigo = -1;
    pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        if (chdir(pasta.c_str()) != 0)
            _exit(126);
        int fd = open(registro.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        int nulo = open("/dev/null", O_RDONLY);
        if (nulo >= 0) {
            dup2(nulo, 0);
            close(nulo);
        }
        // putenv keeps the pointer it receives, so each string gets its own copy. This runs in the
        // child and leaves the parent's environment alone.
        for (const std::string& e : extras)
            putenv(strdup(e.c_str()));
        execl(programa.c_str(), programa.c_str(), static_cast<char*>(nullptr));
        // _exit skips the exit handlers and stdio buffers inherited from the parent.
        _exit(127);
    }
    return true;
}

bool Processo::Vivo()
{
    if (terminou || pid <= 0)
        return false;
    int estado = 0;
    pid_t r = waitpid(pid, &estado, WNOHANG);
    if (r == pid) {
        // waitpid reaps the child, so its end can be collected just once; terminou and codigo keep
        // the result for later calls.
        terminou = true;
        codigo = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
        return false;
    }
    return true;
}

int Processo::EsperaFim(double segundos)
{
    double limite = Agora() + segundos;
    while (Vivo()) {
        if (Agora() > limite)
            return -1;
        Dorme(0.002);
    }
    return codigo;
}

void Processo::Mata()
{
    if (!Vivo())
        return;
    kill(pid, SIGTERM);
    // EsperaFim also gives -1 for a death by signal, so Vivo decides whether SIGKILL is still
    // needed.
    if (EsperaFim(2) < 0 && Vivo()) {
        kill(pid, SIGKILL);
        EsperaFim(2);
    }
}

// Adds the first schedstat field, time spent on the processor, over the threads listed now.
// Threads that have already ended no longer count.
long long Processo::CpuNsDe(pid_t alvo)
{
    std::string base = "/proc/" + std::to_string(alvo) + "/task";
    DIR* d = opendir(base.c_str());
    if (d == nullptr)
        return -1;
    long long soma = 0;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        std::ifstream f(base + "/" + e->d_name + "/schedstat");
        long long ns = 0;
        if (f >> ns)
            soma += ns;
    }
    closedir(d);
    return soma;
}

long Processo::CampoStatus(const char* campo) const
{
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string linha;
    size_t n = std::strlen(campo);
    while (std::getline(f, linha)) {
        // The colon check demands the whole field name; atol then skips the blanks and stops
        // before the unit, so "VmRSS:   5120 kB" gives 5120.
        if (linha.compare(0, n, campo) == 0 && linha.size() > n && linha[n] == ':')
            return std::atol(linha.c_str() + n + 1);
    }
    return -1;
}

int Processo::Descritores() const
{
    return ContaEntradas("/proc/" + std::to_string(pid) + "/fd");
}

int Processo::SegmentosSysV() const
{
    std::ifstream f("/proc/" + std::to_string(pid) + "/maps");
    std::string linha;
    int n = 0;
    while (std::getline(f, linha)) {
        if (linha.find("/SYSV") != std::string::npos)
            ++n;
    }
    return n;
}

int Processo::Threads() const
{
    return ContaEntradas("/proc/" + std::to_string(pid) + "/task");
}
