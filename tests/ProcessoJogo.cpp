// O jogo de verdade num processo filho, numa pasta descartável.
#include "ProcessoJogo.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

std::optional<fs::path> PastaDoWindows()
{
    const char* pasta = std::getenv("QUELVAR_TESTE_WINDOWS");
    if (pasta == nullptr || *pasta == '\0')
        return std::nullopt;
    return fs::path(pasta);
}

ProcessoJogo::ProcessoJogo(const fs::path& programa, const fs::path& pasta_modelo)
{
    if (!fs::is_directory(pasta_modelo))
        throw std::runtime_error("pasta modelo não existe: " + pasta_modelo.string());
    base = PastaTemporaria("quelvar_e2e");
    pasta_jogo = base / "jogo";
    fs::copy(pasta_modelo, pasta_jogo, fs::copy_options::recursive);
    lancamento.argumentos = {programa.string()};
    if (std::optional<fs::path> windows = PastaDoWindows()) {
        // No Windows o .exe mora ao lado do conteúdo e lê a pasta dele.
        fs::copy_file(*windows / "quelvar.exe", pasta_jogo / "quelvar.exe");
        lancamento.argumentos = {"wine", (pasta_jogo / "quelvar.exe").string()};
    }
    comando = lancamento.argumentos.size();
    lancamento.pasta = pasta_jogo;
    lancamento.saida = base / "saida";
    lancamento.erro = base / "erro";
    // O jogo escreve na codificação do locale: no C, as mensagens saem nos
    // bytes Latin-1 que os testes esperam, qualquer que seja o locale de
    // quem os roda. Quem quer outro locale o define por cima.
    lancamento.ambiente = {{"LANG", "C"}, {"LC_ALL", std::nullopt}, {"LC_CTYPE", std::nullopt}};
}

ProcessoJogo::~ProcessoJogo()
{
    processo.Mata();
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

void ProcessoJogo::DefineArgumentos(const std::vector<std::string>& argumentos)
{
    lancamento.argumentos.resize(comando);
    lancamento.argumentos.insert(lancamento.argumentos.end(), argumentos.begin(), argumentos.end());
}

void ProcessoJogo::DefineAmbiente(const std::string& nome, std::optional<std::string> valor)
{
    lancamento.ambiente[nome] = std::move(valor);
}

void ProcessoJogo::Inicia()
{
    processo.Inicia(lancamento);
}

ResultadoJogo ProcessoJogo::Espera(double prazo_s)
{
    if (Pid() <= 0)
        throw std::runtime_error("processo não iniciado");
    ResultadoJogo resultado;
    std::optional<FimDoProcesso> fim = processo.Espera(prazo_s);
    if (!fim) {
        processo.Mata();
    } else {
        resultado.terminou = true;
        resultado.por_sinal = fim->por_sinal;
        resultado.status = fim->status;
    }
    resultado.saida = SaidaAteAgora();
    resultado.erro = ErroAteAgora();
    return resultado;
}

std::string ProcessoJogo::SaidaAteAgora() const
{
    return LeArquivo(lancamento.saida);
}

std::string ProcessoJogo::ErroAteAgora() const
{
    return LeArquivo(lancamento.erro);
}

