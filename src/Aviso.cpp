// Mensagens do jogo.
#include "Aviso.h"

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

void AcrescentaUtf8(std::string& saida, unsigned char c)
{
    if (c < 0x80) {
        saida += static_cast<char>(c);
    } else {
        saida += static_cast<char>(0xC0 | (c >> 6));
        saida += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Tamanho da sequência UTF-8 válida que começa em `i`; 0 se não há uma.
std::size_t SequenciaUtf8(const std::string& s, std::size_t i)
{
    const unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size())
        return 0;
    unsigned long codigo = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (std::size_t k = 1; k < n; ++k) {
        const unsigned char d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0) != 0x80)
            return 0;
        codigo = codigo << 6 | (d & 0x3F);
    }
    // Formas longas, substitutos e além de U+10FFFF não valem.
    static const unsigned long menor[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codigo < menor[n] || codigo > 0x10FFFF || (codigo >= 0xD800 && codigo <= 0xDFFF))
        return 0;
    return n;
}

bool Utf8Valido(const std::string& s)
{
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = SequenciaUtf8(s, i);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

// Bytes de origem incerta (o motivo pode ser um caminho de catálogo) em
// UTF-8, para a janela: UTF-8 válido fica como está; o resto é lido como
// Latin-1, a codificação das mensagens do código.
std::string ParaUtf8(const std::string& bytes)
{
    if (Utf8Valido(bytes))
        return bytes;
    std::string saida;
    for (unsigned char c : bytes)
        AcrescentaUtf8(saida, c);
    return saida;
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
    if (!UsuarioUsaUtf8())
        return texto;
    std::string saida;
    saida.reserve(texto.size() + texto.size() / 8);
    for (unsigned char c : texto)
        AcrescentaUtf8(saida, c);
    return saida;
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
