// Fileira de peças de letras.
#include "ListaDeLetras.h"

#include "Alfabeto.h"
#include "Aviso.h"
#include "Caminhos.h"
#include "Catalogo.h"
#include "Desenho.h"
#include "Geometria.h"
#include "NumeroAleatorioSemRepeticao.h"

#include <cstdlib>
#include <ctime>

ListaDeLetras::ListaDeLetras() : let_emb(), cont(0) {}

std::string ListaDeLetras::Cria(int num)
{
    std::string palavra;
    LeEntrada(CATALOGO_PALAVRAS, num, palavra);
    // Um byte por letra daqui em diante: o tamanho da palavra é o de letras.
    palavra = PalavraEmLetras(palavra);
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
    bool tem_acento = false;
    for (int i = 0; i < tamanho; ++i) {
        vetor[i] = CodigoDaLetra(palavra[i]);
        tem_acento = tem_acento || LetraSemAcento(vetor[i]) != vetor[i];
    }
    int livre = tamanho;
    // Numa palavra com acento, cada acentuada traz a sua letra sem acento (Ç
    // traz C) e as outras sobras vêm de todas as letras, acentuadas também
    // (se o pacote tem as figuras delas): um Ç sozinho na fileira entregaria
    // a grafia, e a escolha entre C e Ç é o que a criança aprende. Sem
    // acento, as sobras são A-Z como sempre.
    const bool todas = tem_acento && LeCatalogo(CATALOGO_ALFABETO).entradas.size() >= NUM_LETRAS_ALFABETO;
    for (int j = 0; tem_acento && j < tamanho && livre < NUM_LETRAS; ++j) {
        if (LetraSemAcento(vetor[j]) != vetor[j])
            vetor[livre++] = LetraSemAcento(vetor[j]);
    }
    for (; livre < NUM_LETRAS; ++livre)
        vetor[livre] = todas ? LetraDaEntrada(std::rand() % NUM_LETRAS_ALFABETO) : 'A' + std::rand() % 26;
    for (int i = 0; i < NUM_LETRAS; ++i)
        vet[i] = vetor[geraNumero()];
}

bool ListaDeLetras::DesenhaNaTela(int* letras)
{
    bool todas = true;
    for (int i = 0; i < NUM_LETRAS; ++i) {
        // Letra sem figura no catálogo: a peça fica sem desenho.
        std::string caminho;
        CaminhoDaLetra(letras[i], caminho);
        // Desenhada a peça, a figura não serve mais: não fica guardada.
        todas = MostraArquivo(caminho, XDaLetra(i), Y_LETRAS) && todas;
    }
    return todas;
}
