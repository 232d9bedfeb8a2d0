// Base dos testes de ponta a ponta: o programa de verdade numa cópia da
// pasta de cores sólidas, visto e clicado pelo servidor X.
#ifndef QUELVAR_TESTE_E2E_COMUM_H
#define QUELVAR_TESTE_E2E_COMUM_H

#include "Caminhos.h"
#include "KitDeCores.h"
#include "ProcessoJogo.h"
#include "TelasDoJogo.h"
#include "X11Teste.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

inline const std::string BANNER = "Quelvar - QX 2015\n"
                                  "Jogo de formar palavras\n"
                                  "Clique nas letras para escrever o nome da figura e depois em Verificar.\n";
const std::string SEM_SAMPLE = "Falha ao carregar sample.\n";

// Prazos folgados: só pesam quando algo falha.
constexpr double PRAZO_JANELA = 15.0;
constexpr double PRAZO_DESENHO = 5.0;
constexpr double PRAZO_FIM = 20.0;

// Entradas de um catálogo do kit de cores.
std::vector<std::string> CatalogoDoKit(const std::string& arquivo);
std::string Repete(const std::string& texto, int vezes);

class JogoE2E : public ::testing::Test {
protected:
    void SetUp() override;

    // Falha do teste que interrompe o caso (o gtest informa a mensagem).
    [[noreturn]] static void Falha(const std::string& mensagem);

    void Inicia();
    // Tela inicial nova (diferente de `anterior`) já desenhada e ouvindo.
    JanelaX EsperaTelaInicial(JanelaX anterior = NENHUMA_JANELA);
    // Tela de jogo nova já desenhada e ouvindo.
    JanelaX EsperaTelaJogo(JanelaX anterior, bool com_botao_verificar = true);
    // Clica em Iniciar e espera a tela de jogo.
    JanelaX Comeca(JanelaX inicio);
    // Espera a janela sumir (falha se não sumir).
    void EsperaSumir(JanelaX janela);
    // Fecha a janela pelo botão de fechar e espera ela sumir.
    void Fecha(JanelaX janela);
    // Espera o fim do programa e confere o status 0 e o banner. Uma janela
    // de falha que o jogo abra no caminho é lida e fechada: fica em `aviso`.
    ResultadoJogo TerminaBem();
    // O mesmo com outro status: 1 depois de uma falha que encerra o jogo.
    ResultadoJogo Termina(int status);
    // A janela de falha aberta pelo jogo, se há uma agora: os textos que ela
    // mostra e a janela, para fechar.
    std::optional<std::pair<AvisoNaTela, JanelaX>> AvisoDoJogo();
    std::optional<AvisoNaTela> aviso;

    // A partida da tela de jogo; falha se ela não se lê.
    Partida LePartida(JanelaX jogo);
    // Peças que escrevem a palavra, uma por letra, sem repetir peça.
    static std::vector<int> PecasDaPalavra(const Partida& partida);

    Cor CorDaLetra(char letra) const { return kit.CorDaLetra(letra); }
    Cor CorDe(const std::string& caminho) const { return kit.CorDe(caminho); }

    // Toma as peças da palavra na ordem, clica em Verificar e espera a tela
    // de jogo sumir: uma partida ganha.
    void Ganha(JanelaX jogo);
    // Clica na peça i e espera a letra dela no espaço k e a peça apagada.
    void TomaPeca(JanelaX jogo, const Partida& partida, int i, int k, int botao = 1);
    bool PixelPerto(JanelaX janela, Ponto p, Cor cor);
    void ExigeCor(JanelaX janela, Ponto p, Cor cor, const std::string& oque);
    // Nunca duas janelas do jogo ao mesmo tempo.
    void ExigeUmaJanelaSo();
    // Espera a janela de fim e confere que a figura a preenche inteira.
    JanelaX EsperaTelaFinal(const std::string& figura);

    // Dá tempo de a tela registrar as filas depois do último desenho.
    static void Assenta();

    KitDeCores kit;
    std::unique_ptr<X11Teste> x;
    std::unique_ptr<ProcessoJogo> jogo;
};

#endif
