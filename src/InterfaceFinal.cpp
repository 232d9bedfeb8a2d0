// Tela final.
#include "InterfaceFinal.h"

#include "Abertura.h"
#include "Caminhos.h"
#include "Desenho.h"

namespace {

constexpr int SEGUNDOS = 5;

} // namespace

InterfaceFinal::InterfaceFinal() : janela(nullptr) {}

ProximaTela InterfaceFinal::Cria(bool ganhou)
{
    // Sem relógio, janela ou figura a tela segue mesmo assim: a contagem
    // acontece e a tela inicial volta.
    InicializarTempo();
    InstalaSistema();
    janela = AbreTela(800, 600, TITULO_FINAL);

    imagem = CarregaImagem(ganhou ? FIGURA_FELIZ : FIGURA_TRISTE);
    if (imagem == nullptr)
        FalhaNaTela(ganhou ? "Falha ao carregar imagem final de sorriso" : "Falha ao carregar imagem final de triste",
                    janela);
    // Só a janela com a figura é redesenhada durante a contagem.
    Janela* mostrada = nullptr;
    if (janela != nullptr && imagem != nullptr) {
        MostraImagem(imagem.get(), 0, 0);
        mostrada = janela;
    }
    // Mostrada, a figura não serve mais.
    imagem.reset();

    ContaSegundos(mostrada, SEGUNDOS);
    LiberaTempo();
    Destroi();
    return ProximaTela::Tela(ProximaTela::inicio);
}

void InterfaceFinal::Destroi()
{
    if (janela == nullptr)
        return;
    FechaJanela(janela);
    janela = nullptr;
}

InterfaceFinal::~InterfaceFinal() {}
