// Um programa medido: lançado numa pasta de execução e observado por /proc.
#ifndef PROCESSO_H
#define PROCESSO_H

#include <sys/types.h>

#include <string>
#include <vector>

class Processo {
public:
    // Lança `programa` com a pasta de trabalho `pasta`; saída e erro vão
    // para `registro` (acrescentados). `extras` são variáveis NOME=valor
    // somadas ao ambiente. Devolve false se o fork falhou.
    bool Lanca(const std::string& programa, const std::string& pasta, const std::string& registro,
               const std::vector<std::string>& extras = {});

    pid_t Pid() const { return pid; }
    bool Vivo();

    // Espera o fim por até `segundos`; devolve o código de saída, ou -1 se
    // não terminou (ou terminou por sinal).
    int EsperaFim(double segundos);
    void Mata();

    // Tempo de processador de todas as threads, em nanossegundos.
    long long CpuNs() const { return CpuNsDe(pid); }
    static long long CpuNsDe(pid_t alvo);
    // Campo de /proc/<pid>/status em kB (VmRSS, VmHWM...); -1 se não há.
    long CampoStatus(const char* campo) const;
    int Descritores() const;
    // Mapeamentos de memória compartilhada System V (imagens XShm).
    int SegmentosSysV() const;
    int Threads() const;

private:
    pid_t pid = -1;
    bool terminou = false;
    int codigo = -1;
};

#endif
