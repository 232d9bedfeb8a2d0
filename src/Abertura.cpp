// Abertura e falha das telas.
#include "Abertura.h"

#include "Aviso.h"

bool InstalaSistema()
{
    if (IniciaSistema())
        return true;
    Avisa(FALHA_ALLEGRO);
    return false;
}

Janela* AbreTela(int largura, int altura, const char* titulo)
{
    Janela* janela = AbreJanela(largura, altura, titulo);
    // A failure is only reported here; the null still reaches the caller, which must test it.
    if (janela == nullptr)
        Avisa(FALHA_DISPLAY);
    return janela;
}

ProximaTela FalhaNaTela(const std::string& mensagem, Janela*& janela)
{
    Avisa(mensagem);
    if (janela != nullptr)
        FechaJanela(janela);
    // Being a reference, this clears the caller's own pointer, so no closed window stays reachable
    // through it.
    janela = nullptr;
    return ProximaTela::Falha(mensagem);
}
