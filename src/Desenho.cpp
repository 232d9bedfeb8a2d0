// Figuras do disco para a janela.
#include "Desenho.h"

Imagem CarregaImagem(const std::string& caminho)
{
    // SorteiaImagem hands over an empty path when its catalogue is unreadable or empty.
    if (caminho.empty())
        return Imagem();
    std::string dados;
    ExameImagem exame;
    if (!LeFigura(caminho, dados, exame))
        return Imagem();
    // Decoding takes the bytes and header that LeFigura filled in, so it must come after.
    return DecodificaImagem(dados, exame.cabecalho);
}

bool MostraArquivo(const std::string& caminho, int x, int y)
{
    Imagem imagem = CarregaImagem(caminho);
    MostraImagem(imagem.get(), x, y);
    return imagem != nullptr;
}
