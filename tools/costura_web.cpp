// Prova da costura no navegador enquanto as telas não passam por ela: a tela
// inicial com as figuras do jogo; cada clique desenha a peça da letra A onde
// caiu (a mesma figura, já decodificada) e toca o som da letra; Iniciar
// mostra a carinha feliz por 5 s; Sair encerra. Uma figura que falta mostra
// o aviso de falha.
#include "Arquivo.h"
#include "Caminhos.h"
#include "Geometria.h"
#include "Plataforma.h"

#include <cstdio>
#include <string>

namespace {

Imagem Carrega(const std::string& caminho)
{
    std::string dados;
    ExameImagem exame;
    if (LeArquivo(caminho, MAX_ARQUIVO_IMAGEM, dados) != Leitura::lido || !ExaminaImagem(dados, caminho, exame))
        return Imagem();
    return DecodificaImagem(dados, exame.cabecalho);
}

} // namespace

int main(int argc, char** argv)
{
    Opcoes opcoes;
    for (int i = 1; i < argc; ++i)
        opcoes.sem_sair |= std::string(argv[i]) == "--sem-sair", opcoes.tela_cheia |= std::string(argv[i]) == "--tela-cheia";
    PreparaPlataforma(opcoes);
    IniciaReprodutor();
    std::fputs("Quelvar - costura\n", stdout);
    std::fflush(stdout);
    while (true) {
        Janela* janela = AbreJanela(800, 600, "Quelvar - QX 2015");
        const char* arquivos[] = {FUNDO_INICIO, TITULO_INICIO, BOTAO_INICIAR, BOTAO_SAIR};
        const int posicoes[4][2] = {{0, 0}, {100, 20}, {250, 280}, {250, 400}};
        for (int i = 0; i < (opcoes.sem_sair ? 3 : 4); ++i) {
            Imagem figura = Carrega(arquivos[i]);
            if (!figura) {
                EscreveMensagem(std::string("Falha ao carregar imagem ") + std::to_string(i + 1) + ".\n", stderr);
                FechaJanela(janela);
                MostraJanelaDeFalha("O jogo n\xc3\xa3o p\xc3\xb4" "de continuar.", arquivos[i]);
                EncerraReprodutor();
                return 1;
            }
            MostraImagem(figura.get(), posicoes[i][0], posicoes[i][1]);
        }
        Imagem peca = Carrega("Imagens/Letras/A.jpg");
        PreparaEventos(janela);
        int x = 0, y = 0;
        bool iniciar = false;
        while (EsperaSoltura(janela, x, y)) {
            std::printf("clique %d %d\n", x, y);
            std::fflush(stdout);
            if (CAIXA_INICIAR.Contem(x, y)) {
                iniciar = true;
                break;
            }
            if (CAIXA_SAIR.Contem(x, y) && !opcoes.sem_sair)
                break;
            AdiamentoDoSom adiamento;
            SomLido som;
            if (LeSom(SOM_LETRA, som))
                Reproduz(std::move(som));
            Imagem letra = Carrega("Imagens/Letras/A.jpg");
            MostraImagem(letra.get(), x, y);
        }
        SomLido som;
        if (LeSom(SOM_CLIQUE, som))
            Reproduz(std::move(som));
        FechaJanela(janela);
        if (!iniciar)
            break;
        janela = AbreJanela(800, 600, "Quelvar- QX 2015");
        Imagem feliz = Carrega(FIGURA_FELIZ);
        MostraImagem(feliz.get(), 0, 0);
        feliz.reset();
        InicializarTempo();
        ContaSegundos(janela, 5);
        LiberaTempo();
        FechaJanela(janela);
    }
    EncerraReprodutor();
    return 0;
}
