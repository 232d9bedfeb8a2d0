// Um programa filho dos testes, do bench e das ferramentas: lançado numa
// pasta, com o ambiente mudado, a entrada de /dev/null e a saída e os erros
// em arquivos, num grupo próprio; observado por /proc enquanto roda.
#ifndef QUELVAR_TESTE_PROCESSO_H
#define QUELVAR_TESTE_PROCESSO_H

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct Lancamento {
    std::vector<std::string> argumentos;   // o programa (sem barra: procurado no PATH) e os seus argumentos
    std::filesystem::path pasta;           // vazia: a deste processo
    std::map<std::string, std::optional<std::string>> ambiente; // mudanças no deste processo; nullopt apaga
    std::filesystem::path saida = "/dev/null";
    std::filesystem::path erro = "/dev/null";
    bool acrescenta = false; // acrescenta à saída e aos erros em vez de truncar
    std::optional<int> prioridade;         // nice do filho; sem valor, herda o deste processo
};

struct FimDoProcesso {
    bool por_sinal = false;
    int status = -1; // código de saída, ou o sinal quando por_sinal
};

class Processo {
public:
    Processo() = default;
    // Mata o grupo se ainda roda.
    ~Processo();
    Processo(const Processo&) = delete;
    Processo& operator=(const Processo&) = delete;

    // Lança std::runtime_error se já foi iniciado ou se o fork falha.
    void Inicia(const Lancamento& lancamento);
    pid_t Pid() const { return pid; }
    bool Rodando();
    // Espera o fim por até `prazo_s`; nullopt se ainda roda.
    std::optional<FimDoProcesso> Espera(double prazo_s);
    // SIGTERM e a espera do fim (SIGKILL no grupo passados 2 s).
    void Para();
    // SIGKILL no grupo e a espera do fim.
    void Mata();

    // Tempo de processador de todas as threads, em nanossegundos; -1 sem processo.
    static long long CpuNsDe(pid_t alvo);
    // O mesmo, thread a thread ("tid nome" -> ns); vazio sem processo.
    static std::map<std::string, long long> CpuNsPorThreadDe(pid_t alvo);
    // O nice de cada thread ("tid nome" -> nice); vazio sem processo.
    static std::map<std::string, int> PrioridadePorThreadDe(pid_t alvo);
    // Campo de /proc/<pid>/status em kB (VmRSS, VmHWM...); -1 se não há.
    static long CampoStatusDe(pid_t alvo, const char* campo);
    long CampoStatus(const char* campo) const { return CampoStatusDe(pid, campo); }
    // O pai do processo (PPid); -1 sem processo.
    static pid_t PaiDe(pid_t alvo);
    // A linha de comando (argv) do processo, byte a byte; vazia sem processo.
    static std::vector<std::string> ArgumentosDe(pid_t alvo);
    int Descritores() const;
    // Mapeamentos de memória compartilhada System V (imagens XShm).
    int SegmentosSysV() const;
    int Threads() const;

private:
    void Colhe(int status_bruto);

    pid_t pid = -1;
    std::optional<FimDoProcesso> fim;
};

// Bytes de um arquivo; vazio se ele não abre.
std::string LeArquivo(const std::filesystem::path& caminho);
// Pasta nova em $TMPDIR (ou /tmp) com o prefixo dado; lança se não cria.
std::filesystem::path PastaTemporaria(const std::string& prefixo);

#endif
