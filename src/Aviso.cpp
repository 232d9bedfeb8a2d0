// Mensagens do jogo.
#include "Aviso.h"

#include <cstdio>

void Avisa(const std::string& texto)
{
    std::fwrite(texto.data(), 1, texto.size(), stderr);
}

void MostraFalha(const std::string&) {}
