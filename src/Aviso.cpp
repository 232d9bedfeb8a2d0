// Mensagens do jogo.
#include "Aviso.h"

#include "Plataforma.h"
#include "Utf8.h"

namespace {

// Bytes de origem incerta (o motivo pode ser um caminho de catálogo) em
// UTF-8, para a janela: UTF-8 válido fica como está; o resto é lido como
// Latin-1, a codificação das mensagens do código.
std::string ParaUtf8(const std::string& bytes)
{
    if (Utf8Valido(bytes))
        return bytes;
    return Latin1EmUtf8(bytes);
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
    EscreveMensagem(NaCodificacaoDoUsuario(texto), saida);
    if (saida != stderr)
        std::fflush(saida);
}

void AvisaBytes(const std::string& bytes)
{
    EscreveMensagem(bytes, stderr);
}

void MostraFalha(const std::string& motivo)
{
    MostraJanelaDeFalha(ParaUtf8("O jogo n\xe3o p\xf4" "de continuar."), MotivoParaATela(motivo));
}
