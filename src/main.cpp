// Quelvar: jogo de formar palavras.
#include "Aviso.h"
#include "Cadeia.h"
#include "Opcoes.h"
#include "Reprodutor.h"
#include "Tela.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>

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

} // namespace

int main(int argc, char** argv)
{
    Opcoes opcoes;
    if (int status = LeOpcoes(argc, argv, opcoes); status >= 0)
        return status;
    std::fputs("Quelvar - QX 2015\n"
               "Jogo de formar palavras\n"
               "Clique nas letras para escrever o nome da figura e depois em Verificar.\n",
               stdout);
    // O aviso tem de aparecer antes da primeira janela.
    std::fflush(stdout);
    TrataPerdaDoServidorX();
    PreparaRasterizacao();
    PedeTelaCheia(opcoes.tela_cheia);

    // Ordem da vida do som: o reprodutor começa antes da primeira tela e
    // para depois da última, aqui, antes de main voltar; só então o atexit
    // desliga a Allegro. Assim ele nunca chama a Allegro já desligada.
    IniciaReprodutor();
    std::optional<std::string> falha = RodaTelas(opcoes);
    // Uma falha que encerrou o jogo não é um fim normal: quem abriu o jogo
    // pelo menu também precisa vê-la, e quem o chamou, saber pelo status.
    const int status = falha ? 1 : 0;
    if (falha)
        MostraFalha(*falha);

    // O fim do programa, por um lugar só.
    if (!EncerraReprodutor()) {
        // O dispositivo de som travou (servidor de som parado): desligar a
        // Allegro esperaria por ele para sempre. Sai sem desligá-la.
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(status);
    }
    return status;
}
