// Quelvar: jogo de formar palavras.
#include "Aviso.h"
#include "Cadeia.h"
#include "Opcoes.h"
#include "Plataforma.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (int status = PreparaLinhaDeComando(argc, argv); status >= 0)
        return status;
    Opcoes opcoes;
    if (int status = LeOpcoes(argc, argv, opcoes); status >= 0)
        return status;
    std::fputs("Quelvar - QX 2015\n"
               "Jogo de formar palavras\n"
               "Clique nas letras para escrever o nome da figura e depois em Verificar.\n",
               stdout);
    // O aviso tem de aparecer antes da primeira janela.
    std::fflush(stdout);
    PreparaPlataforma(opcoes);

    // Ordem da vida do som: o reprodutor começa antes da primeira tela e
    // para depois da última, aqui, antes de main voltar; só então o atexit
    // desliga o sistema de janelas. Assim ele nunca toca com o sistema já
    // desligado.
    IniciaReprodutor();
    std::optional<std::string> falha = RodaTelas(opcoes);
    // Uma falha que encerrou o jogo não é um fim normal: quem abriu o jogo
    // pelo menu também precisa vê-la, e quem o chamou, saber pelo status.
    const int status = falha ? 1 : 0;
    if (falha)
        MostraFalha(*falha);

    // O fim do programa, por um lugar só.
    EncerraPlataforma(status, EncerraReprodutor());
    return status;
}
