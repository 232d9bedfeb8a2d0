// Linha de comando, nas convenções GNU (--help e --version no stdout, status
// 0; opção inválida com o uso no stderr, status 2).
#include "Opcoes.h"

#include "Aviso.h"

#include <getopt.h>

#include <cstdio>
#include <string>

namespace {

// Textos em Latin-1, como as outras mensagens do jogo.
const char AJUDA[]
    = "Uso: quelvar [OP\xc7\xc3O]...\n"
      "Jogo de formar palavras para crian\xe7" "as: uma figura, dez letras e o bot\xe3o\n"
      "Verificar. Roda na pasta dos dados do jogo, que o lan\xe7" "ador quelvar\n"
      "escolhe.\n"
      "\n"
      "  --tela-cheia   ocupa a tela inteira, com o jogo ampliado sem distorcer\n"
      "                 e faixas pretas nas sobras; sem ela, a janela tem\n"
      "                 800 x 600, ou a tela \xe9 cheia sozinha quando a janela\n"
      "                 e a moldura n\xe3o cabem na tela\n"
      "  --sem-sair     tira o bot\xe3o Sair da tela inicial, para a crian\xe7" "a n\xe3o\n"
      "                 fechar o jogo sem querer; o bot\xe3o de fechar da janela\n"
      "                 (ou Alt+F4) ainda encerra o jogo\n"
      "  --help         mostra esta ajuda e sai\n"
      "  --version      mostra a vers\xe3o e sai\n"
      "\n"
      "Status de sa\xed" "da: 0 quando o jogo termina bem, 1 quando uma falha o\n"
      "encerra, 2 com uma op\xe7\xe3o inv\xe1lida.\n";

const char VERSAO[] = "quelvar " QUELVAR_VERSAO "\n"
                      "Copyright (C) 2026 Equipe do Quelvar\n"
                      "Licen\xe7" "a MIT (Expat): este programa \xe9 livre; voc\xea pode "
                      "alter\xe1-lo e redistribu\xed-lo.\n"
                      "N\xc3O H\xc1 GARANTIA, na m\xe1xima extens\xe3o permitida em lei.\n";

// No stdout, na codificação de quem pediu, e já entregue: o programa sai logo.
void Escreve(const char* texto)
{
    Avisa(texto, stdout);
    std::fflush(stdout);
}

int Invalida(const std::string& porque)
{
    Avisa("quelvar: " + porque + "\n"
          "Uso: quelvar [--tela-cheia] [--sem-sair] [--help] [--version]\n");
    return 2;
}

} // namespace

int LeOpcoes(int argc, char** argv, Opcoes& opcoes)
{
    enum { AJUDA_, VERSAO_, TELA_CHEIA, SEM_SAIR };
    static const option longas[] = {
        {"help", no_argument, nullptr, AJUDA_},
        {"version", no_argument, nullptr, VERSAO_},
        {"tela-cheia", no_argument, nullptr, TELA_CHEIA},
        {"sem-sair", no_argument, nullptr, SEM_SAIR},
        {nullptr, 0, nullptr, 0},
    };
    // As mensagens do getopt são em inglês e sem a linha de uso: as nossas.
    opterr = 0;
    optind = 1;
    int c;
    while ((c = getopt_long(argc, argv, "", longas, nullptr)) != -1) {
        switch (c) {
        case AJUDA_:
            Escreve(AJUDA);
            return 0;
        case VERSAO_:
            Escreve(VERSAO);
            return 0;
        case TELA_CHEIA:
            opcoes.tela_cheia = true;
            break;
        case SEM_SAIR:
            opcoes.sem_sair = true;
            break;
        default: {
            // Uma curta pode vir no meio de um grupo (-xy): só optopt a diz.
            // Nas longas, optopt é o código delas e o texto está em argv.
            std::string ruim = optopt >= ' ' ? std::string("-") + static_cast<char>(optopt) : argv[optind - 1];
            return Invalida("op\xe7\xe3o inv\xe1lida: " + ruim);
        }
        }
    }
    if (optind < argc)
        return Invalida("argumento inesperado: " + std::string(argv[optind]));
    return -1;
}
