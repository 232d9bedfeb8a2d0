// Mensagens do jogo.
#include "Aviso.h"

#include "Utf8.h"

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

extern char** environ;

namespace {

// O locale do usuário é só consultado, sem setlocale: o do processo fica o
// "C", e números, ctype e o resto do jogo não mudam.
bool UsuarioUsaUtf8()
{
    static const bool utf8 = [] {
        locale_t usuario = newlocale(LC_CTYPE_MASK, "", locale_t(0));
        if (usuario == locale_t(0))
            return false; // locale inexistente: vale o C
        const char* codificacao = nl_langinfo_l(CODESET, usuario);
        bool sim = strcasecmp(codificacao, "UTF-8") == 0 || strcasecmp(codificacao, "utf8") == 0;
        freelocale(usuario);
        return sim;
    }();
    return utf8;
}

// Bytes de origem incerta (o motivo pode ser um caminho de catálogo) em
// UTF-8, para a janela: UTF-8 válido fica como está; o resto é lido como
// Latin-1, a codificação das mensagens do código.
std::string ParaUtf8(const std::string& bytes)
{
    if (Utf8Valido(bytes))
        return bytes;
    return Latin1EmUtf8(bytes);
}

// O programa do aviso mora ao lado do jogo, instalado ou no build.
std::string ProgramaDoAviso()
{
    char caminho[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", caminho, sizeof caminho - 1);
    if (n <= 0)
        return "";
    std::string exe(caminho, static_cast<std::size_t>(n));
    return exe.substr(0, exe.rfind('/') + 1) + "quelvar-aviso";
}

// O motivo pronto para a janela: UTF-8, sem a quebra do fim, sem controles
// (um NUL cortaria o argumento) e curto o bastante para caber na tela.
std::string MotivoParaATela(const std::string& motivo)
{
    constexpr std::size_t MAXIMO = 400;
    std::string texto = ParaUtf8(motivo);
    while (!texto.empty() && texto.back() == '\n')
        texto.pop_back();
    for (char& c : texto) {
        if (static_cast<unsigned char>(c) < 0x20 && c != '\n')
            c = ' ';
    }
    if (texto.size() > MAXIMO) {
        std::size_t corte = MAXIMO;
        while (corte > 0 && (static_cast<unsigned char>(texto[corte]) & 0xC0) == 0x80)
            --corte;
        texto = texto.substr(0, corte) + "\xe2\x80\xa6";
    }
    return texto;
}

} // namespace

std::string NaCodificacaoDoUsuario(const std::string& texto)
{
    return UsuarioUsaUtf8() ? Latin1EmUtf8(texto) : texto;
}

void Avisa(const std::string& texto, std::FILE* saida)
{
    const std::string bytes = NaCodificacaoDoUsuario(texto);
    std::fwrite(bytes.data(), 1, bytes.size(), saida);
    if (saida != stderr)
        std::fflush(saida);
}

void AvisaBytes(const std::string& bytes)
{
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
}

void MostraFalha(const std::string& motivo)
{
    // A janela é de um programa à parte, com GTK: o jogo não carrega GTK
    // nenhum para começar, e só quem falhou paga por ele.
    const std::string programa = ProgramaDoAviso();
    const std::string titulo = "Quelvar";
    const std::string cabecalho = ParaUtf8("O jogo n\xe3o p\xf4" "de continuar.");
    const std::string detalhe = MotivoParaATela(motivo);
    const std::string botao = "Fechar";
    if (programa.empty() || access(programa.c_str(), X_OK) != 0)
        return;
    char* argv[] = {const_cast<char*>(programa.c_str()), const_cast<char*>(titulo.c_str()),
                    const_cast<char*>(cabecalho.c_str()), const_cast<char*>(detalhe.c_str()),
                    const_cast<char*>(botao.c_str()), nullptr};

    // O que a GTK escreve (avisos de tema, de acessibilidade) não se mistura
    // às mensagens do jogo.
    posix_spawn_file_actions_t arquivos;
    posix_spawn_file_actions_init(&arquivos);
    posix_spawn_file_actions_addopen(&arquivos, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&arquivos, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&arquivos, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t filho = 0;
    int erro = posix_spawn(&filho, programa.c_str(), &arquivos, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&arquivos);
    if (erro != 0)
        return;
    // Sem tela alcançável o aviso sai na hora; com ela, quando for fechado.
    int status = 0;
    while (waitpid(filho, &status, 0) < 0 && errno == EINTR) {
    }
}
