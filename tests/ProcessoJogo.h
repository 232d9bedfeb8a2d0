// O programa do jogo rodando de verdade, numa cópia descartável de uma
// pasta de execução, com a saída e os erros guardados byte a byte.
#ifndef QUELVAR_TESTE_PROCESSO_JOGO_H
#define QUELVAR_TESTE_PROCESSO_JOGO_H

#include "Processo.h"

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct ResultadoJogo {
    bool terminou = false; // false: não terminou no prazo e foi morto
    bool por_sinal = false;
    int status = -1;       // código de saída, ou o sinal quando por_sinal
    std::string saida;     // bytes exatos do stdout
    std::string erro;      // bytes exatos do stderr
};

// A janela de falha que o jogo abriu (o programa quelvar-aviso, filho dele),
// com os textos que ela mostra, em UTF-8.
struct AvisoNaTela {
    std::string titulo;
    std::string cabecalho;
    std::string detalhe;
    std::string botao;
};

// A pasta do build do Windows em QUELVAR_TESTE_WINDOWS, quando os testes
// jogam o jogo do Windows no Wine: o quelvar.exe dela vai para a pasta de
// execução, como numa instalação, e roda pelo wine.
std::optional<std::filesystem::path> PastaDoWindows();

class ProcessoJogo {
public:
    // Copia `pasta_modelo` para uma pasta temporária nova.
    ProcessoJogo(const std::filesystem::path& programa, const std::filesystem::path& pasta_modelo);
    // Mata o processo se ainda roda e apaga a pasta temporária.
    ~ProcessoJogo();
    ProcessoJogo(const ProcessoJogo&) = delete;
    ProcessoJogo& operator=(const ProcessoJogo&) = delete;

    // A cópia da pasta de execução; o teste pode estragá-la antes de Inicia.
    const std::filesystem::path& Pasta() const { return pasta_jogo; }
    void Remove(const std::string& relativo);
    void Escreve(const std::string& relativo, const std::string& conteudo);

    // A pasta em que o programa começa; sem mudança, a cópia acima.
    void DefinePastaDeTrabalho(const std::filesystem::path& pasta) { lancamento.pasta = pasta; }

    // Argumentos do programa, depois do nome dele.
    void DefineArgumentos(const std::vector<std::string>& argumentos);

    // Ambiente do filho: o do teste com estas mudanças (nullopt apaga).
    void DefineAmbiente(const std::string& nome, std::optional<std::string> valor);

    // Lança std::runtime_error se não conseguir criar o processo.
    void Inicia();
    pid_t Pid() const { return processo.Pid(); }
    bool Rodando() { return processo.Rodando(); }
    // Espera o fim; no fim do prazo mata o grupo e devolve terminou = false.
    ResultadoJogo Espera(double prazo_s);
    // O que já foi escrito até agora, com o processo ainda rodando.
    std::string SaidaAteAgora() const;
    std::string ErroAteAgora() const;

private:
    std::filesystem::path base;
    std::filesystem::path pasta_jogo;
    Lancamento lancamento;
    std::size_t comando = 1; // palavras do programa antes dos argumentos
    Processo processo;
};

#endif
