// Lançamento e observação de um programa filho.
#include "Processo.h"

#include "Relogio.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

// Inicia copies this process's entries from here, and the forked child points its own copy of the
// variable at the edited list before execvp.
extern char** environ;

namespace fs = std::filesystem;

namespace {

int ContaEntradas(const std::string& pasta)
{
    DIR* d = opendir(pasta.c_str());
    if (d == nullptr)
        return -1;
    int n = 0;
    while (dirent* e = readdir(d)) {
        // Drops "." and "..". The entries of fd and task are numbers, so nothing else is lost
        // there.
        if (e->d_name[0] != '.')
            ++n;
    }
    closedir(d);
    return n;
}

std::string DoProc(pid_t pid, const char* arquivo)
{
    return "/proc/" + std::to_string(pid) + "/" + arquivo;
}

// Chama f(pasta, "tid nome") para cada thread de alvo em /proc.
template <class F>
void ParaCadaThread(pid_t alvo, F f)
{
    const std::string base = DoProc(alvo, "task");
    DIR* d = opendir(base.c_str());
    if (d == nullptr)
        return;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        const std::string tarefa = base + "/" + e->d_name;
        std::ifstream comm(tarefa + "/comm");
        std::string nome;
        // A thread can end between readdir and this read; its comm then gives no line and the
        // thread is skipped.
        if (std::getline(comm, nome))
            f(tarefa, std::string(e->d_name) + " " + nome);
    }
    closedir(d);
}

} // namespace

std::string LeArquivo(const fs::path& caminho)
{
    std::ifstream entrada(caminho, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(entrada), std::istreambuf_iterator<char>());
}

fs::path PastaTemporaria(const std::string& prefixo)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string modelo = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/" + prefixo + "_XXXXXX";
    // mkdtemp writes the chosen name over the X's in place, so modelo must be a writable string
    // and holds the real path afterwards.
    if (mkdtemp(modelo.data()) == nullptr)
        throw std::runtime_error("mkdtemp: " + std::string(std::strerror(errno)));
    return fs::path(modelo);
}

Processo::~Processo()
{
    Mata();
}

void Processo::Inicia(const Lancamento& l)
{
    // pid keeps its value after the child ends, so one object launches at most one child; after a
    // failed fork it is -1 and Inicia may be called again.
    if (pid > 0)
        throw std::runtime_error("processo já iniciado");
    if (l.argumentos.empty())
        throw std::runtime_error("processo sem programa");

    // Tudo o que o filho usa fica pronto antes do fork.
    std::vector<std::string> ambiente;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string item(*e);
        // Drops each inherited variable named in l.ambiente, whether it is to be replaced or
        // erased. With LANG set to "C" and LC_ALL to nullopt, both old entries go and the next
        // loop adds only LANG=C.
        if (l.ambiente.count(item.substr(0, item.find('='))) == 0)
            ambiente.push_back(item);
    }
    for (const auto& [nome, valor] : l.ambiente) {
        if (valor)
            ambiente.push_back(nome + "=" + *valor);
    }
    std::vector<char*> envp;
    // envp points into the strings of ambiente, so that vector must not change from here until
    // execvp; argv depends on argumentos in the same way.
    for (auto& item : ambiente)
        envp.push_back(item.data());
    envp.push_back(nullptr);
    std::vector<std::string> argumentos = l.argumentos;
    std::vector<char*> argv;
    for (auto& a : argumentos)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string pasta = l.pasta.string();
    const std::string saida = l.saida.string();
    const std::string erro = l.erro.string();
    const int modo = O_WRONLY | O_CREAT | (l.acrescenta ? O_APPEND : O_TRUNC);

    fim.reset();
    pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork: " + std::string(std::strerror(errno)));
    if (pid == 0) {
        // Grupo próprio, para um travamento poder ser morto inteiro.
        setpgid(0, 0);
        // Status 126 marks a failed setup step and 127 a failed execvp. _exit ends the child
        // without running the exit handlers or flushing the stdio buffers it inherited from the
        // parent.
        if (l.prioridade && setpriority(PRIO_PROCESS, 0, *l.prioridade) != 0)
            _exit(126);
        int nulo = open("/dev/null", O_RDONLY);
        int fd_saida = open(saida.c_str(), modo, 0644);
        // With one path for both streams, dup shares a single file offset; two separate opens
        // without O_APPEND would write over each other's text.
        int fd_erro = erro == saida ? dup(fd_saida) : open(erro.c_str(), modo, 0644);
        if (nulo < 0 || fd_saida < 0 || fd_erro < 0 || (!pasta.empty() && chdir(pasta.c_str()) != 0))
            _exit(126);
        dup2(nulo, 0);
        dup2(fd_saida, 1);
        dup2(fd_erro, 2);
        close(nulo);
        close(fd_saida);
        close(fd_erro);
        // Set before execvp, which reads PATH from environ, so a PATH given in l.ambiente also
        // decides where the program is searched.
        environ = envp.data();
        execvp(argv[0], argv.data());
        _exit(127);
    }
    setpgid(pid, pid); // também no pai, para não depender de quem chega antes
}

void Processo::Colhe(int status_bruto)
{
    // Exit code 3 becomes por_sinal false with status 3; death by SIGKILL becomes por_sinal true
    // with status 9.
    FimDoProcesso f;
    if (WIFEXITED(status_bruto)) {
        f.status = WEXITSTATUS(status_bruto);
    } else if (WIFSIGNALED(status_bruto)) {
        f.por_sinal = true;
        f.status = WTERMSIG(status_bruto);
    }
    fim = f;
}

bool Processo::Rodando()
{
    // Once fim is set the child has been reaped and its pid may be reused by the system, so
    // waitpid and the kills that depend on this answer must not run again.
    if (pid <= 0 || fim)
        return false;
    int status_bruto = 0;
    if (waitpid(pid, &status_bruto, WNOHANG) != pid)
        return true;
    Colhe(status_bruto);
    return false;
}

std::optional<FimDoProcesso> Processo::Espera(double prazo_s)
{
    const double limite = Agora() + prazo_s;
    // Rodando comes first because it collects the status into fim; even a deadline of zero polls
    // once.
    while (Rodando() && Agora() < limite)
        Dorme(0.002);
    return fim;
}

void Processo::Para()
{
    if (!Rodando())
        return;
    kill(pid, SIGTERM);
    if (!Espera(2.0))
        Mata();
}

void Processo::Mata()
{
    if (!Rodando())
        return;
    // The negative pid reaches the whole group, including programs the child started there; the
    // second kill addresses the child directly in case it does not lead a group of its own.
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    int status_bruto = 0;
    // A signal handled by this process can interrupt the wait; without the retry Colhe would read
    // the initial 0 as a normal exit.
    while (waitpid(pid, &status_bruto, 0) < 0 && errno == EINTR) {
    }
    Colhe(status_bruto);
}

std::map<std::string, long long> Processo::CpuNsPorThreadDe(pid_t alvo)
{
    std::map<std::string, long long> threads;
    ParaCadaThread(alvo, [&](const std::string& tarefa, const std::string& nome) {
        std::ifstream sched(tarefa + "/schedstat");
        long long ns = 0;
        // The first number in schedstat is the time spent on the processor, in nanoseconds; the
        // rest of the line is ignored.
        if (sched >> ns)
            threads[nome] = ns;
    });
    return threads;
}

std::map<std::string, int> Processo::PrioridadePorThreadDe(pid_t alvo)
{
    std::map<std::string, int> threads;
    ParaCadaThread(alvo, [&](const std::string&, const std::string& nome) {
        // -1 is also a valid nice value, so only errno, cleared beforehand, tells a failure from a
        // result.
        errno = 0;
        // atol stops at the blank, so "1234 nome" gives thread 1234.
        const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(std::atol(nome.c_str())));
        if (errno == 0)
            threads[nome] = nice;
    });
    return threads;
}

long long Processo::CpuNsDe(pid_t alvo)
{
    const auto threads = CpuNsPorThreadDe(alvo);
    // Keeps a process that cannot be read (-1) apart from one that has used no time yet (0).
    if (threads.empty())
        return -1;
    long long soma = 0;
    for (const auto& [nome, ns] : threads)
        soma += ns;
    return soma;
}

long Processo::CampoStatusDe(pid_t alvo, const char* campo)
{
    std::ifstream f(DoProc(alvo, "status"));
    std::string linha;
    size_t n = std::strlen(campo);
    while (std::getline(f, linha)) {
        // The colon test demands the full field name: "VmR" does not match "VmRSS:". For "VmRSS:
        // 5120 kB" atol skips the blanks and returns 5120.
        if (linha.compare(0, n, campo) == 0 && linha.size() > n && linha[n] == ':')
            return std::atol(linha.c_str() + n + 1);
    }
    return -1;
}

pid_t Processo::PaiDe(pid_t alvo)
{
    return static_cast<pid_t>(CampoStatusDe(alvo, "PPid"));
}

std::vector<std::string> Processo::ArgumentosDe(pid_t alvo)
{
    const std::string linha = LeArquivo(DoProc(alvo, "cmdline"));
    std::vector<std::string> argumentos;
    for (std::size_t i = 0; i < linha.size();) {
        // Each argument ends in a zero byte, and empty ones are kept: "a\0\0b\0" gives "a", "" and
        // "b". A last piece without the zero byte runs to the end of the data.
        std::size_t fim = linha.find('\0', i);
        if (fim == std::string::npos)
            fim = linha.size();
        argumentos.push_back(linha.substr(i, fim - i));
        i = fim + 1;
    }
    return argumentos;
}

int Processo::Descritores() const
{
    return ContaEntradas(DoProc(pid, "fd"));
}

int Processo::SegmentosSysV() const
{
    std::ifstream f(DoProc(pid, "maps"));
    std::string linha;
    int n = 0;
    while (std::getline(f, linha)) {
        // Linux names these mappings /SYSV followed by the key, one line per mapping, so a segment
        // mapped twice counts twice.
        if (linha.find("/SYSV") != std::string::npos)
            ++n;
    }
    return n;
}

int Processo::Threads() const
{
    return ContaEntradas(DoProc(pid, "task"));
}
