// Palavra em construção.
#include "Palavra.h"

#include "Alfabeto.h"
#include "Aviso.h"
#include "Caminhos.h"
#include "Desenho.h"
#include "Geometria.h"

Palavra::Palavra() : nro(0) {}

// Touches only the list, not nro or the screen; InsereLetra advances the count itself.
bool Palavra::Cria(int caracter)
{
    return Word.InserirElemento(caracter);
}

void Palavra::DesenhaEspaco(std::string&)
{
    if (!IniciaPrimitivas()) {
        // A failure is only reported; the background is still drawn.
        Avisa("Falha ao iniciar primitivas.\n", stdout);
    }
    MostraArquivo(FUNDO_PALAVRA, 100, 300);
}

bool Palavra::InsereLetra(int n, std::string palavra)
{
    int tamanho = static_cast<int>(palavra.length());
    // With a 4-letter word, nro 0 to 3 passes and 4 is refused; an empty word refuses at once.
    if (nro >= tamanho)
        return false;
    // Letra sem figura no catálogo: o espaço fica sem desenho, mas a letra
    // conta.
    std::string caminho;
    CaminhoDaLetra(n, caminho);
    // Uses nro before the increment, as the zero-based slot being filled.
    MostraArquivo(caminho, XNaPalavra(tamanho, nro), Y_PALAVRA);
    ++nro;
    Cria(n);
    return true;
}

Lista Palavra::RetornaPalavraEmLista() const
{
    return Word;
}

void Palavra::RetornaNumLetrasInseridas(int& n) const
{
    n = nro;
}
