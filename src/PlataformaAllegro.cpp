// A costura no Linux, sobre a Allegro: o processo, a janela, as figuras e as
// mensagens. Eventos e contagem moram em Eventos.cpp, o som em Reprodutor.cpp,
// o desenho guardado em Tela.cpp.
#include "PlataformaAllegro.h"

#include "Aviso.h"
#include "Icone.h"
#include "LeitorImagem.h"

#include <allegro5/allegro_primitives.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

extern char** environ;

namespace {

// Sem o servidor X (fim da sessão, servidor morto), o tratador padrão da Xlib
// chama exit, e o desligamento da Allegro registrado no atexit espera pela
// thread de eventos que chamou o tratador: o processo ficava vivo para
// sempre. Este sai na hora.
int PerdeuOServidorX(void*)
{
    // A codificação do usuário só é consultada aqui, quando é preciso: no
    // começo do jogo a consulta custaria até alguns milissegundos.
    const std::string mensagem = NaCodificacaoDoUsuario("Conex\xe3o com o servidor gr\xe1" "fico perdida.\n");
    ssize_t escrito = write(STDERR_FILENO, mensagem.data(), mensagem.size());
    (void)escrito;
    _exit(1);
}

// A Xlib já está carregada pela Allegro; procurá-la em tempo de execução
// poupa o jogo de compilar com ela.
void TrataPerdaDoServidorX()
{
    using Tratador = int (*)(void*);
    using DefineTratador = Tratador (*)(Tratador);
    if (void* define = dlsym(RTLD_DEFAULT, "XSetIOErrorHandler"))
        reinterpret_cast<DefineTratador>(define)(PerdeuOServidorX);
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

} // namespace

int PreparaLinhaDeComando(int&, char**&)
{
    return -1;
}

void PreparaPlataforma(const Opcoes& opcoes)
{
    TrataPerdaDoServidorX();
    PreparaRasterizacao();
    PreparaAmbienteDoSom();
    PedeTelaCheia(opcoes.tela_cheia);
}

void EncerraPlataforma(int status, bool som_solto)
{
    if (som_solto)
        return;
    // O dispositivo de som travou (servidor de som parado): o desligamento
    // da Allegro no atexit esperaria por ele para sempre. Sai sem desligá-la.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

bool IniciaSistema()
{
    return al_install_system(ALLEGRO_VERSION_INT, atexit);
}

Janela* AbreJanela(int largura, int altura, const char* titulo)
{
    ALLEGRO_DISPLAY* display = AbreDisplay(largura, altura);
    if (display == nullptr)
        return nullptr;
    al_set_window_title(display, titulo);
    ApresentaJanela(display);
    IniciaImagens();
    Janela* janela = new Janela;
    janela->display = display;
    return janela;
}

void FechaJanela(Janela* janela)
{
    FechaDisplay(janela->display);
    // As filas saem depois da janela, que se desliga delas ao fechar.
    delete janela;
}

void LiberaFigura::operator()(Figura* figura) const
{
    al_destroy_bitmap(figura->bitmap);
    delete figura;
}

Imagem DecodificaImagem(const std::string& dados, const CabecalhoImagem& cabecalho)
{
    ALLEGRO_BITMAP* bitmap = DecodificaBitmap(dados, cabecalho);
    if (bitmap == nullptr)
        return Imagem();
    return Imagem(new Figura{bitmap});
}

int LarguraDe(const Figura* figura)
{
    return al_get_bitmap_width(figura->bitmap);
}

int AlturaDe(const Figura* figura)
{
    return al_get_bitmap_height(figura->bitmap);
}

void MostraImagem(const Figura* figura, int x, int y)
{
    DesenhaBitmap(figura != nullptr ? figura->bitmap : nullptr, x, y);
}

bool IniciaPrimitivas()
{
    return al_init_primitives_addon();
}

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

void EscreveMensagem(const std::string& bytes, std::FILE* saida)
{
    std::fwrite(bytes.data(), 1, bytes.size(), saida);
}

void MostraJanelaDeFalha(const std::string& cabecalho, const std::string& detalhe)
{
    // A janela é de um programa à parte, com GTK: o jogo não carrega GTK
    // nenhum para começar, e só quem falhou paga por ele.
    const std::string programa = ProgramaDoAviso();
    const std::string titulo = "Quelvar";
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
