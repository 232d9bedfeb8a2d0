// O jogo de verdade num processo filho, numa pasta descartável.
#include "ProcessoJogo.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string LeArquivo(const fs::path& caminho)
{
    std::ifstream entrada(caminho, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(entrada), std::istreambuf_iterator<char>());
}

fs::path PastaTemporaria()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string modelo = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/quelvar_e2e_XXXXXX";
    std::vector<char> nome(modelo.begin(), modelo.end());
    nome.push_back('\0');
    if (mkdtemp(nome.data()) == nullptr)
        throw std::runtime_error("mkdtemp: " + std::string(std::strerror(errno)));
    return fs::path(nome.data());
}

} // namespace

ProcessoJogo::ProcessoJogo(const fs::path& programa_, const fs::path& pasta_modelo) : programa(programa_)
{
    if (!fs::is_directory(pasta_modelo))
        throw std::runtime_error("pasta modelo não existe: " + pasta_modelo.string());
    base = PastaTemporaria();
    pasta_jogo = base / "jogo";
    fs::copy(pasta_modelo, pasta_jogo, fs::copy_options::recursive);
}

ProcessoJogo::~ProcessoJogo()
{
    Mata();
    std::error_code ignorado;
    fs::remove_all(base, ignorado);
}

void ProcessoJogo::Remove(const std::string& relativo)
{
    if (fs::remove_all(pasta_jogo / relativo) == 0)
        throw std::runtime_error("nada para remover em " + relativo);
}

void ProcessoJogo::Escreve(const std::string& relativo, const std::string& conteudo)
{
    std::ofstream saida(pasta_jogo / relativo, std::ios::binary | std::ios::trunc);
    saida << conteudo;
    if (!saida)
        throw std::runtime_error("não escreve " + relativo);
}

void ProcessoJogo::DefineAmbiente(const std::string& nome, std::optional<std::string> valor)
{
    mudancas_ambiente[nome] = std::move(valor);
}

void ProcessoJogo::Inicia()
{
    if (pid > 0)
        throw std::runtime_error("processo já iniciado");

    // Tudo o que o filho usa fica pronto antes do fork.
    std::vector<std::string> ambiente;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string item(*e);
        std::string nome = item.substr(0, item.find('='));
        if (mudancas_ambiente.count(nome) == 0)
            ambiente.push_back(item);
    }
    for (const auto& [nome, valor] : mudancas_ambiente) {
        if (valor)
            ambiente.push_back(nome + "=" + *valor);
    }
    std::vector<char*> envp;
    for (auto& item : ambiente)
        envp.push_back(item.data());
    envp.push_back(nullptr);
    std::string caminho_programa = programa.string();
    std::array<char*, 2> argv{caminho_programa.data(), nullptr};
    std::string pasta = pasta_jogo.string();
    std::string arquivo_saida = (base / "saida").string();
    std::string arquivo_erro = (base / "erro").string();

    pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork: " + std::string(std::strerror(errno)));
    if (pid == 0) {
        // Grupo próprio, para um travamento poder ser morto inteiro.
        setpgid(0, 0);
        int nulo = open("/dev/null", O_RDONLY);
        int saida = open(arquivo_saida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int erro = open(arquivo_erro.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (nulo < 0 || saida < 0 || erro < 0 || chdir(pasta.c_str()) != 0)
            _exit(126);
        dup2(nulo, 0);
        dup2(saida, 1);
        dup2(erro, 2);
        close(nulo);
        close(saida);
        close(erro);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    setpgid(pid, pid); // também no pai, para não depender de quem chega antes
}

bool ProcessoJogo::Rodando()
{
    if (pid <= 0 || colhido)
        return false;
    pid_t r = waitpid(pid, &status_bruto, WNOHANG);
    if (r == pid) {
        colhido = true;
        return false;
    }
    return true;
}

ResultadoJogo ProcessoJogo::Espera(double prazo_s)
{
    if (pid <= 0)
        throw std::runtime_error("processo não iniciado");
    ResultadoJogo resultado;
    auto fim = std::chrono::steady_clock::now() + std::chrono::duration<double>(prazo_s);
    while (Rodando() && std::chrono::steady_clock::now() < fim)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!colhido) {
        Mata();
        resultado.terminou = false;
    } else {
        resultado.terminou = true;
        if (WIFEXITED(status_bruto)) {
            resultado.status = WEXITSTATUS(status_bruto);
        } else if (WIFSIGNALED(status_bruto)) {
            resultado.por_sinal = true;
            resultado.status = WTERMSIG(status_bruto);
        }
    }
    resultado.saida = SaidaAteAgora();
    resultado.erro = ErroAteAgora();
    return resultado;
}

std::string ProcessoJogo::SaidaAteAgora() const
{
    return LeArquivo(base / "saida");
}

std::string ProcessoJogo::ErroAteAgora() const
{
    return LeArquivo(base / "erro");
}

void ProcessoJogo::Mata()
{
    if (pid <= 0 || colhido)
        return;
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    while (waitpid(pid, &status_bruto, 0) < 0 && errno == EINTR) {
    }
    colhido = true;
}

std::string SemRuidoDeBibliotecas(const std::string& erro)
{
    static const char* const prefixos[] = {"ALSA lib ", "AL lib: ", "[ALSOFT] "};
    std::string limpo;
    size_t i = 0;
    while (i < erro.size()) {
        bool ruido = false;
        for (const char* prefixo : prefixos) {
            if (erro.compare(i, std::strlen(prefixo), prefixo) == 0) {
                ruido = true;
                break;
            }
        }
        if (ruido) {
            size_t fim = erro.find('\n', i);
            i = fim == std::string::npos ? erro.size() : fim + 1;
        } else {
            limpo.push_back(erro[i]);
            ++i;
        }
    }
    return limpo;
}
