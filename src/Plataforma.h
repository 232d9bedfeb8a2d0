// O que o jogo pede ao sistema: a janela e o seu desenho guardado, as figuras
// decodificadas, o mouse, a contagem da tela final, o som e as mensagens.
// Telas, regras, catálogos e leitores limitados ficam acima desta linha e são
// os mesmos em toda plataforma; abaixo dela há uma implementação por
// plataforma, escolhida pelo CMake: a Allegro no Linux (PlataformaAllegro.cpp
// e as unidades só dela), Win32 no Windows (PlataformaWindows.cpp) e o
// navegador (PlataformaWeb.cpp). Nenhum tipo do sistema passa por aqui.
#ifndef PLATAFORMA_H
#define PLATAFORMA_H

#include "CabecalhoImagem.h"
#include "CabecalhoWav.h"
#include "Opcoes.h"

#include <cstdio>
#include <memory>
#include <string>

// Uma janela aberta e tudo o que ela mostrou; cada plataforma a define.
struct Janela;
// Uma figura decodificada, pronta para desenhar.
struct Figura;

struct LiberaFigura {
    void operator()(Figura* figura) const;
};
// Dono único: a figura é liberada quando o dono sai de cena.
using Imagem = std::unique_ptr<Figura, LiberaFigura>;

// --- O processo -----------------------------------------------------------

// A primeira coisa de main: a linha de comando como o sistema a tem, em
// UTF-8, e a pasta de onde o jogo lê tudo. No Linux nada muda (o lançador já
// entrou na pasta dos dados); no Windows o jogo entra na pasta do .exe, ou na
// de um pacote dado com --pacote PASTA, que sai dos argumentos. Devolve -1
// para seguir, ou o status com que o programa sai (a mensagem já escrita).
int PreparaLinhaDeComando(int& argc, char**& argv);

// Antes de qualquer tela e de qualquer thread: o que a plataforma ajusta uma
// vez (a tela cheia pedida, o registro das mensagens, o tratador da perda do
// servidor gráfico).
void PreparaPlataforma(const Opcoes& opcoes);

// Liga o sistema de janelas e eventos (de novo não custa nada); false quando
// não dá. A mensagem é de quem chama.
bool IniciaSistema();

// --- A janela -------------------------------------------------------------

// Abre a janela de largura x altura pixels do jogo com o título, já com o
// ícone e pronta para figuras; nula quando não abre (sem mensagem). Só há uma
// janela aberta por vez: é nela que MostraImagem desenha. Na tela cheia os
// desenhos aparecem ampliados sem distorcer e os cliques voltam aos pixels do
// jogo.
Janela* AbreJanela(int largura, int altura, const char* titulo);

// Fecha a janela com o desenho guardado e os eventos dela.
void FechaJanela(Janela* janela);

// --- Figuras --------------------------------------------------------------

// Decodifica uma figura cujo cabeçalho já foi conferido (lido, num formato
// do jogo e dentro dos limites); nula quando os bytes não dão uma figura.
Imagem DecodificaImagem(const std::string& dados, const CabecalhoImagem& cabecalho);

int LarguraDe(const Figura* figura);
int AlturaDe(const Figura* figura);

// Desenha a figura em (x, y) na janela aberta, guarda o desenho e mostra na
// hora; com figura nula só mostra o que já estava desenhado. A janela
// coberta, minimizada ou ampliada volta com tudo o que já mostrou.
void MostraImagem(const Figura* figura, int x, int y);

// Liga o desenho de formas (a Allegro pede, os outros não têm o que ligar).
bool IniciaPrimitivas();

// --- Eventos --------------------------------------------------------------

// Prepara os eventos da janela e do mouse. Devolve a mensagem da falha, ou
// nullptr.
const char* PreparaEventos(Janela* janela);

// Espera, sem prazo e sem gastar processador, a próxima soltura de um botão
// do mouse (ou o fim de um toque) e dá o ponto em pixels do jogo. Enquanto
// espera, repinta a janela descoberta e, a cada botão apertado, acorda a voz
// (AcordaVoz). false quando pediram para fechar a janela. Nenhum clique se
// perde nem espera por outro evento.
bool EsperaSoltura(Janela* janela, int& x, int& y);

// A contagem da tela final: prepara o relógio (false, com a mensagem já
// escrita, quando não dá), conta os segundos repintando a janela (nula: só
// conta; o fechar não interrompe) e libera o relógio.
bool InicializarTempo();
void ContaSegundos(Janela* janela, int segundos);
void LiberaTempo();

// --- Som ------------------------------------------------------------------
// Nenhuma destas espera pelo dispositivo de som: um servidor de som parado
// não segura clique, tela nem fechar.

// A mensagem de um som que não toca por falta de dispositivo, igual em toda
// plataforma.
inline constexpr const char* FALHA_AUDIO = "Falha ao inicializar \xe1udio.\n";

// Liga o som; main chama antes da primeira tela.
void IniciaReprodutor();

// A mensagem do passo que falhou quando o último preparo do dispositivo
// falhou há pouco; nula quando vale a pena entregar um som.
const char* FalhaDoDispositivo();

// Entrega um som lido para tocar assim que puder; volta na hora. Um som
// entregue antes de o anterior começar toma o lugar dele.
void Reproduz(SomLido som);

// Um botão foi apertado: a soltura pode tocar um som, que deve sair sem
// esperar o dispositivo acordar.
void AcordaVoz();

// Enquanto existe, os sons entregues esperam: a tela desenha o efeito do
// clique primeiro, e o som sai logo depois.
class AdiamentoDoSom {
public:
    AdiamentoDoSom();
    ~AdiamentoDoSom();
    AdiamentoDoSom(const AdiamentoDoSom&) = delete;
    AdiamentoDoSom& operator=(const AdiamentoDoSom&) = delete;
};

// Toca até o fim o som já entregue (o clique de saída) e desliga o som,
// esperando no máximo um segundo. false quando o dispositivo ficou preso: o
// programa então sai sem desligar o resto.
bool EncerraReprodutor();

// O fim do programa, depois de EncerraReprodutor (som_solto é o que ela
// devolveu): com o som preso, sai já, sem desligar o resto; no Windows sai
// sempre já, com a saída escrita. Quando volta, main devolve o status.
void EncerraPlataforma(int status, bool som_solto);

// --- Mensagens ------------------------------------------------------------

// Se o usuário lê UTF-8 (o locale dele, o console); senão, Latin-1.
bool UsuarioUsaUtf8();

// Escreve bytes de uma mensagem na saída (stdout ou stderr), onde quem está
// diante do jogo ou quem cuida dele os lê (no Windows, também no registro).
void EscreveMensagem(const std::string& bytes, std::FILE* saida);

// Mostra a falha que encerrou o jogo numa janela e volta quando ela é
// fechada, ou logo, se não há tela. Textos em UTF-8.
void MostraJanelaDeFalha(const std::string& cabecalho, const std::string& detalhe);

#endif
