// Cadeia das telas.
#include "Cadeia.h"

#include "InterfaceFinal.h"
#include "InterfaceInicio.h"
#include "InterfaceIntermediaria.h"

std::optional<std::string> RodaTelas(const Opcoes& opcoes)
{
    // Cada tela é um objeto local de uma volta só: ao passar para a próxima,
    // nada da anterior fica vivo, nem na pilha nem na memória.
    ProximaTela proxima = ProximaTela::Tela(ProximaTela::inicio);
    while (proxima.qual != ProximaTela::nenhuma) {
        switch (proxima.qual) {
        case ProximaTela::inicio: {
            InterfaceInicio GUI(800, 600, opcoes.sem_sair);
            proxima = GUI.Cria();
            break;
        }
        case ProximaTela::jogo: {
            InterfaceIntermediaria GUI(800, 600);
            proxima = GUI.Cria();
            break;
        }
        case ProximaTela::final: {
            InterfaceFinal Final;
            proxima = Final.Cria(proxima.ganhou);
            break;
        }
        case ProximaTela::nenhuma:
            break;
        }
    }
    return proxima.falha;
}
