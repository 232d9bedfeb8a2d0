// Fileira de peças de letras.
#include "ListaDeLetras.h"

#include "Aviso.h"
#include "Caminhos.h"
#include "Catalogo.h"
#include "Geometria.h"
#include "NumeroAleatorioSemRepeticao.h"
#include "Tela.h"

#include <cstdlib>
#include <ctime>

ListaDeLetras::ListaDeLetras() : let_emb(), cont(0) {}

std::string ListaDeLetras::Cria(int num)
{
    std::string palavra;
    LeEntrada(CATALOGO_PALAVRAS, num, palavra);
    EmbaralhaLetras(palavra, static_cast<int>(palavra.length()), let_emb);
    DesenhaNaTela(let_emb);
    for (int i = 0; i < NUM_LETRAS; ++i)
        Letras.InserirElemento(let_emb[i]);
    return palavra;
}

void ListaDeLetras::RetornaLetrasEmbaralhadas(int* vet) const
{
    for (int i = 0; i < NUM_LETRAS; ++i)
        vet[i] = let_emb[i];
}

bool ListaDeLetras::ApagaLetra(int n, std::string& word)
{
    if (cont >= static_cast<int>(word.length()))
        return false;
    Imagem fundo = CarregaImagem(FUNDO_LETRA);
    if (!fundo) {
        Avisa("Falha ao carregar fundo da letra.\n");
        return true;
    }
    MostraImagem(fundo.get(), XDaLetra(n), Y_LETRAS);
    ++cont;
    return true;
}

void ListaDeLetras::EmbaralhaLetras(std::string palavra, int tamanho, int* vet)
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // Só há dez peças: de uma palavra maior vão as dez primeiras letras.
    if (tamanho > NUM_LETRAS) {
        Avisa("Palavra com mais de 10 letras: ");
        AvisaBytes(palavra);
        Avisa("\n");
        tamanho = NUM_LETRAS;
    }
    int vetor[NUM_LETRAS];
    for (int i = 0; i < tamanho; ++i)
        vetor[i] = palavra[i];
    for (int i = tamanho; i < NUM_LETRAS; ++i)
        vetor[i] = 'A' + std::rand() % 26;
    for (int i = 0; i < NUM_LETRAS; ++i)
        vet[i] = vetor[geraNumero()];
}

bool ListaDeLetras::DesenhaNaTela(int* letras)
{
    bool todas = true;
    for (int i = 0; i < NUM_LETRAS; ++i) {
        // Fora de A-Z não há figura de letra: a peça fica sem desenho.
        int k = letras[i] - 'A';
        std::string caminho;
        if (k >= 0 && k < 26)
            LeEntrada(CATALOGO_ALFABETO, k, caminho);
        // Desenhada a peça, a figura não serve mais: não fica guardada.
        todas = MostraArquivo(caminho, XDaLetra(i), Y_LETRAS) && todas;
    }
    return todas;
}
