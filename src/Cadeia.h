// A cadeia das telas: cada tela, ao terminar, diz qual vem depois, e uma só
// função roda as telas uma depois da outra. Telas que se chamavam umas às
// outras guardavam na pilha cada partida jogada (~1 KiB por partida): uma
// máquina de sala ligada a semana toda acabava derrubada por falta de pilha.
#ifndef CADEIA_H
#define CADEIA_H

#include "Opcoes.h"

#include <optional>
#include <string>

struct ProximaTela {
    enum Qual { nenhuma, inicio, jogo, final };
    Qual qual = nenhuma;
    bool ganhou = false;               // resultado para a tela final
    std::optional<std::string> falha;  // a falha que encerrou o jogo (mensagem do stderr)

    static ProximaTela Fim() { return ProximaTela{}; }
    static ProximaTela Tela(Qual qual, bool ganhou = false) { return ProximaTela{qual, ganhou, std::nullopt}; }
    static ProximaTela Falha(const std::string& motivo) { return ProximaTela{nenhuma, false, motivo}; }
};

// Roda as telas a partir da inicial até a criança sair ou uma falha encerrar
// o jogo. Devolve essa falha, ou nada quando o jogo terminou bem.
std::optional<std::string> RodaTelas(const Opcoes& opcoes);

#endif
