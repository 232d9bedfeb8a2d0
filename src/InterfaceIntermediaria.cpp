// Tela do jogo.
#include "InterfaceIntermediaria.h"

#include "Abertura.h"
#include "Alfabeto.h"
#include "Aviso.h"
#include "Audio.h"
#include "Caminhos.h"
#include "Catalogo.h"
#include "Desenho.h"
#include "Geometria.h"
#include "Lista.h"
#include "ListaDeLetras.h"
#include "Palavra.h"

#include <cstdlib>
#include <ctime>

InterfaceIntermediaria::InterfaceIntermediaria(int w, int h) : largura(w), altura(h), tela_inter(nullptr) {}

std::string InterfaceIntermediaria::SorteiaImagem(int& n)
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    int k = std::rand() % NumeroDeFiguras();
    std::string caminho;
    LeEntrada(CATALOGO_FIGURAS, k, caminho);
    n = k;
    return caminho;
}

ProximaTela InterfaceIntermediaria::Cria()
{
    if (!InstalaSistema())
        return ProximaTela::Falha(FALHA_ALLEGRO);
    tela_inter = AbreTela(largura, altura, TITULO);
    if (tela_inter == nullptr)
        return ProximaTela::Falha(FALHA_DISPLAY);

    if (!MostraArquivo(FUNDO_JOGO, 0, 0))
        return FalhaNaTela("Falha ao carregar imagem fundo.\n", tela_inter);
    int num = 0;
    std::string s = SorteiaImagem(num);
    // Sem a figura não há partida: o aviso é o próprio caminho.
    if (!MostraArquivo(s, 255, 50)) {
        // O caminho vem do catálogo: sai como está, sem conversão.
        AvisaBytes(s);
        Destroi(tela_inter);
        // Na tela, um caminho vazio ainda precisa dizer o que faltou.
        return ProximaTela::Falha(s.empty() ? std::string("Falha ao carregar a figura da palavra.") : s);
    }
    // Um botão sem figura não é desenhado, mas a sua caixa continua valendo.
    MostraArquivo(BOTAO_VERIFICAR, 300, 420);

    ListaDeLetras l;
    std::string palavra_sorteada = l.Cria(num);
    // A criança monta no máximo dez letras: de uma palavra maior bastam onze
    // para a comparação dar diferente, sem montar uma lista do tamanho de
    // uma palavra enorme de um catálogo estragado.
    Lista Sorteada;
    for (size_t i = 0; i < palavra_sorteada.size() && i <= NUM_LETRAS; ++i)
        Sorteada.InserirElemento(CodigoDaLetra(palavra_sorteada[i]));
    Palavra Word;
    Word.DesenhaEspaco(palavra_sorteada);

    if (const char* erro = PreparaEventos(tela_inter))
        return FalhaNaTela(erro, tela_inter);

    int nro = 0;
    bool letras_clicadas[10] = {};
    int vet[10];
    const int tamanho = static_cast<int>(palavra_sorteada.length());
    // Fechar a janela encerra o jogo, como na tela inicial.
    bool fechou = true;
    int x, y;
    while (EsperaSoltura(tela_inter, x, y)) {
        l.RetornaLetrasEmbaralhadas(vet);
        int i = LetraNoPonto(x, y);
        // Com a palavra completa as peças não respondem mais.
        if (i >= 0 && nro < tamanho) {
            if (!letras_clicadas[i]) {
                // O som da peça sai logo depois de a letra aparecer: num
                // computador de dois núcleos, tocá-lo junto com o desenho
                // atrasava a letra em alguns milissegundos.
                AdiamentoDoSom adiamento;
                SomLetra();
                l.ApagaLetra(i, palavra_sorteada);
                Word.InsereLetra(vet[i], palavra_sorteada);
                Word.RetornaNumLetrasInseridas(nro);
            }
            letras_clicadas[i] = true;
        }
        if (CAIXA_VERIFICAR.Contem(x, y)) {
            fechou = false;
            break;
        }
    }
    // Fechar e Verificar: as duas saídas do laço tocam o clique.
    SomClique();

    bool resul = !fechou && Sorteada.ComparaListas(Word.RetornaPalavraEmLista());
    // A janela, com os seus eventos, sai antes da próxima tela.
    Destroi(tela_inter);
    return fechou ? ProximaTela::Fim() : ProximaTela::Tela(ProximaTela::final, resul);
}

bool InterfaceIntermediaria::Destroi(Janela* janela)
{
    FechaJanela(janela);
    if (janela == tela_inter)
        tela_inter = nullptr;
    return true;
}

Janela* InterfaceIntermediaria::RetornaDisplay()
{
    return tela_inter;
}

InterfaceIntermediaria::~InterfaceIntermediaria() {}
