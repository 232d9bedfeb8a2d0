// Peças, palavra e desenho acumulado numa janela Allegro de verdade, lidos de
// volta do servidor X. As figuras da fixture são de cor sólida: a cor de um
// pixel diz que figura está ali.
// gtest antes do Xlib, cujas macros (None, Bool) atrapalham o gtest.
#include <gtest/gtest.h>

#include "Alfabeto.h"
#include "Cores.h"
#include "Geometria.h"
#include "LeitorImagem.h"
#include "ListaDeLetras.h"
#include "Palavra.h"
#include "Desenho.h"
#include "Tela.h"
#include "X11Teste.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_x.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string FIXTURE = QUELVAR_FIXTURE_CORES;

std::string Letra(int codigo)
{
    return "Imagens/Letras/" + std::string(1, static_cast<char>(codigo)) + ".jpg";
}

bool EhLetra(const std::string& figura)
{
    return figura.rfind("Imagens/Letras/", 0) == 0;
}

class Desenho : public testing::Test {
protected:
    fs::path pasta;
    fs::path antes;
    ALLEGRO_DISPLAY* janela = nullptr;
    Cores cores = Cores::Carrega(FIXTURE + "/cores.txt");
    X11Teste x11;

    void SetUp() override
    {
        pasta = fs::temp_directory_path() / ("quelvar-desenho-" + std::to_string(getpid()));
        fs::remove_all(pasta);
        fs::copy(FIXTURE, pasta, fs::copy_options::recursive);
        antes = fs::current_path();
        fs::current_path(pasta);
        ASSERT_TRUE(al_install_system(ALLEGRO_VERSION_INT, atexit));
        IniciaImagens();
        janela = AbreDisplay(800, 600);
        ASSERT_NE(janela, nullptr);
    }

    void TearDown() override
    {
        if (janela != nullptr)
            FechaDisplay(janela);
        fs::current_path(antes);
        fs::remove_all(pasta);
    }

    Window JanelaX() const { return al_get_x_window_id(janela); }

    // Espera o pixel ficar com a cor da figura (o servidor X pode atrasar).
    bool Mostra(int x, int y, const std::string& figura)
    {
        return x11.EsperaCor(JanelaX(), x, y, cores.CorDe(figura), TOLERANCIA_COR, 2.0);
    }

    // Figura cuja cor está no pixel, ou "?" quando nenhuma bate.
    std::string FiguraEm(int x, int y)
    {
        std::optional<Cor> pixel = x11.LePixel(JanelaX(), x, y);
        std::optional<std::string> figura = pixel ? cores.ImagemMaisProxima(*pixel) : std::nullopt;
        return figura.value_or("?");
    }

    void EscrevePalavras(const std::string& conteudo)
    {
        std::ofstream("palavras.txt", std::ios::binary | std::ios::trunc) << conteudo;
    }

    // Letras das dez peças de uma fileira, como a fileira as guarda.
    static std::string Pecas(const ListaDeLetras& l)
    {
        int vet[10];
        l.RetornaLetrasEmbaralhadas(vet);
        return std::string(vet, vet + 10);
    }

    // Letras das dez peças como a tela as mostra, lidas pela cor.
    std::string LetrasNaTela()
    {
        std::string letras;
        for (int i = 0; i < NUM_LETRAS; ++i) {
            std::string nome = FiguraEm(XDaLetra(i) + 34, Y_LETRAS + 34);
            letras += EhLetra(nome) ? nome[15] : '?';
        }
        return letras;
    }
};

std::string Ordenada(std::string s)
{
    std::sort(s.begin(), s.end());
    return s;
}

} // namespace

// Todo desenho fica na tela, flip após flip. Onde o driver guarda o buffer de
// trás (o Mesa em software deste servidor X) só a figura nova é desenhada;
// com QUELVAR_APRESENTACAO=inteira (o mesmo teste roda assim também) o flip
// é tratado como se descartasse o buffer de trás, que aqui é de fato apagado
// entre um desenho e outro: a tela tem de mostrar tudo mesmo assim.
TEST_F(Desenho, TelaAcumulaTodosOsDesenhos)
{
    const char* forcada = std::getenv("QUELVAR_APRESENTACAO");
    const bool inteira = forcada != nullptr && std::string(forcada) == "inteira";
    ASSERT_EQ(ApresentaPorRegiao(janela), !inteira);
    // Na apresentação por região o buffer de trás é o desenho: apagá-lo
    // seria apagar a tela.
    auto perde_buffer_de_tras = [&] {
        if (inteira) {
            al_set_target_backbuffer(janela);
            al_clear_to_color(al_map_rgb(255, 255, 255));
        }
    };
    ASSERT_TRUE(MostraArquivo("Imagens/Letras/A.jpg", 100, 100));
    ASSERT_TRUE(Mostra(134, 134, Letra('A')));
    // A janela nova é preta fora do que foi desenhado.
    EXPECT_TRUE(x11.EsperaCor(JanelaX(), 5, 5, Rgb(0, 0, 0), TOLERANCIA_COR, 2.0));
    perde_buffer_de_tras();
    ASSERT_TRUE(MostraArquivo("Imagens/Letras/B.jpg", 300, 100));
    ASSERT_TRUE(Mostra(334, 134, Letra('B')));
    EXPECT_EQ(FiguraEm(134, 134), Letra('A'));
    // Figuras por cima: a de cima aparece, a de baixo continua em volta.
    ASSERT_TRUE(MostraArquivo("Imagens/Tela_Intermediaria/fundo_palavra.jpg", 250, 300));
    ASSERT_TRUE(MostraArquivo("Imagens/Letras/C.jpg", 260, 310));
    EXPECT_TRUE(Mostra(294, 344, Letra('C')));
    EXPECT_EQ(FiguraEm(252, 302), "Imagens/Tela_Intermediaria/fundo_palavra.jpg");
    // Um caminho que não carrega não desenha nada, mas mostra o que havia,
    // por mais flips que venham.
    for (int i = 0; i < 3; ++i) {
        perde_buffer_de_tras();
        EXPECT_FALSE(MostraArquivo("Imagens/nao_existe.jpg", 0, 0));
    }
    EXPECT_TRUE(Mostra(134, 134, Letra('A')));
    EXPECT_TRUE(Mostra(334, 134, Letra('B')));
    EXPECT_EQ(FiguraEm(294, 344), Letra('C'));
    EXPECT_EQ(FiguraEm(5, 5), "?");

    // A janela seguinte do processo (a sonda do buffer de trás não se repete)
    // começa preta, sem nada da anterior.
    FechaDisplay(janela);
    janela = AbreDisplay(800, 600);
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(ApresentaPorRegiao(janela), !inteira);
    ASSERT_TRUE(MostraArquivo("Imagens/Letras/D.jpg", 500, 100));
    ASSERT_TRUE(Mostra(534, 134, Letra('D')));
    EXPECT_TRUE(x11.EsperaCor(JanelaX(), 134, 134, Rgb(0, 0, 0), TOLERANCIA_COR, 2.0));
}

TEST_F(Desenho, DezLetrasVaoTodasParaAsPecas)
{
    EscrevePalavras("COMPUTADOR\n");
    ListaDeLetras l;
    EXPECT_EQ(l.Cria(0), "COMPUTADOR");
    const std::string codigos = Pecas(l);
    EXPECT_EQ(Ordenada(codigos), Ordenada("COMPUTADOR"));
    ASSERT_TRUE(Mostra(XDaLetra(9) + 34, Y_LETRAS + 34, Letra(codigos[9])));
    EXPECT_EQ(LetrasNaTela(), codigos);
    // A peça 9 encosta na borda direita da fileira: (717, 500) até (784, 567).
    EXPECT_EQ(FiguraEm(717, 500), Letra(codigos[9]));
    EXPECT_EQ(FiguraEm(784, 567), Letra(codigos[9]));
    EXPECT_EQ(FiguraEm(15, 500), Letra(codigos[0]));
}

TEST_F(Desenho, PalavraCurtaCompletadaComMaiusculas)
{
    EscrevePalavras("SOL\nUVA\n");
    ListaDeLetras l;
    EXPECT_EQ(l.Cria(1), "UVA");
    const std::string codigos = Pecas(l);
    for (char c : codigos)
        EXPECT_TRUE(c >= 'A' && c <= 'Z') << codigos;
    for (char c : std::string("UVA"))
        EXPECT_NE(codigos.find(c), std::string::npos) << codigos;
    ASSERT_TRUE(Mostra(XDaLetra(9) + 34, Y_LETRAS + 34, Letra(codigos[9])));
    EXPECT_EQ(LetrasNaTela(), codigos);
}

TEST_F(Desenho, ApagaLetraAteAPalavraCompletar)
{
    EscrevePalavras("GATO\n");
    ListaDeLetras l;
    std::string palavra = l.Cria(0);
    const std::string antes = Pecas(l);
    for (int n : {0, 9, 4, 4}) // a mesma peça duas vezes também conta
        EXPECT_TRUE(l.ApagaLetra(n, palavra));
    EXPECT_FALSE(l.ApagaLetra(5, palavra));
    ASSERT_TRUE(Mostra(XDaLetra(9) + 34, Y_LETRAS + 34, "Imagens/Tela_Intermediaria/fundo_letra.jpg"));
    EXPECT_EQ(FiguraEm(XDaLetra(0) + 34, Y_LETRAS + 34), "Imagens/Tela_Intermediaria/fundo_letra.jpg");
    EXPECT_EQ(FiguraEm(XDaLetra(4) + 34, Y_LETRAS + 34), "Imagens/Tela_Intermediaria/fundo_letra.jpg");
    EXPECT_EQ(FiguraEm(XDaLetra(5) + 34, Y_LETRAS + 34), Letra(antes[5]));
    EXPECT_EQ(Pecas(l), antes);
}

TEST_F(Desenho, SemFundoDaLetraAvisaACadaVezENaoConta)
{
    EscrevePalavras("SOL\n");
    ListaDeLetras l;
    std::string palavra = l.Cria(0);
    fs::path fundo = "Imagens/Tela_Intermediaria/fundo_letra.jpg";
    fs::rename(fundo, "guardado.jpg");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(l.ApagaLetra(0, palavra));
    EXPECT_TRUE(l.ApagaLetra(1, palavra));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Falha ao carregar fundo da letra.\nFalha ao carregar fundo da letra.\n");
    fs::rename("guardado.jpg", fundo);
    // As falhas não contaram: ainda cabem as três letras.
    for (int n = 0; n < 3; ++n)
        EXPECT_TRUE(l.ApagaLetra(n, palavra));
    EXPECT_FALSE(l.ApagaLetra(3, palavra));
}

TEST_F(Desenho, PalavraVaziaSoTemLetrasAoAcaso)
{
    EscrevePalavras("");
    ListaDeLetras l;
    std::string palavra = l.Cria(3);
    EXPECT_EQ(palavra, "");
    EXPECT_FALSE(l.ApagaLetra(0, palavra));
}

TEST_F(Desenho, EspacosDaPalavraDaEsquerdaParaADireita)
{
    for (int tamanho : {1, 3, 5, 10}) {
        Palavra p;
        std::string palavra(tamanho, 'K');
        p.DesenhaEspaco(palavra);
        const std::string letras = "QWERTYUIOP";
        for (int k = 0; k < tamanho; ++k)
            EXPECT_TRUE(p.InsereLetra(letras[k], palavra));
        ASSERT_TRUE(Mostra(XNaPalavra(tamanho, tamanho - 1) + 34, Y_PALAVRA + 34, Letra(letras[tamanho - 1])));
        for (int k = 0; k < tamanho; ++k) {
            EXPECT_EQ(FiguraEm(XNaPalavra(tamanho, k), Y_PALAVRA), Letra(letras[k])) << tamanho << " " << k;
            EXPECT_EQ(FiguraEm(XNaPalavra(tamanho, k) + 67, Y_PALAVRA + 67), Letra(letras[k]));
        }
        // Cheia: não desenha nem conta.
        EXPECT_FALSE(p.InsereLetra('Z', palavra));
        int n = -1;
        p.RetornaNumLetrasInseridas(n);
        EXPECT_EQ(n, tamanho);
        Lista esperada;
        for (int k = 0; k < tamanho; ++k)
            esperada.InserirElemento(letras[k]);
        EXPECT_TRUE(esperada.ComparaListas(p.RetornaPalavraEmLista()));
        if (tamanho < 10) {
            EXPECT_NE(FiguraEm(XNaPalavra(tamanho, tamanho) + 5, Y_PALAVRA + 34), Letra('Z'));
        }
    }
}

TEST_F(Desenho, CopiasDaPalavraSaoIndependentes)
{
    Palavra p;
    std::string palavra = "BOLA";
    p.DesenhaEspaco(palavra);
    for (char c : palavra)
        p.InsereLetra(c, palavra);
    {
        Lista copia = p.RetornaPalavraEmLista();
        copia.RemoverElemento('B');
        copia.InserirElemento('X');
    }
    Lista de_novo = p.RetornaPalavraEmLista();
    Lista esperada;
    for (char c : palavra)
        esperada.InserirElemento(c);
    EXPECT_TRUE(esperada.ComparaListas(de_novo));
    EXPECT_TRUE(de_novo.ComparaListas(p.RetornaPalavraEmLista()));
    // Nenhuma letra colocada: nunca é igual a nada.
    Palavra vazia;
    EXPECT_FALSE(esperada.ComparaListas(vazia.RetornaPalavraEmLista()));
}

// Mais de dez letras: as dez primeiras vão para as peças, com aviso.
TEST_F(Desenho, PalavraLongaDemaisUsaAsDezPrimeiras)
{
    EscrevePalavras("ABCDEFGHIJKLMN\n");
    ListaDeLetras l;
    testing::internal::CaptureStderr();
    std::string palavra = l.Cria(0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Palavra com mais de 10 letras: ABCDEFGHIJKLMN\n");
    EXPECT_EQ(palavra, "ABCDEFGHIJKLMN");
    const std::string codigos = Pecas(l);
    EXPECT_EQ(Ordenada(codigos), "ABCDEFGHIJ");
    ASSERT_TRUE(Mostra(XDaLetra(9) + 34, Y_LETRAS + 34, Letra(codigos[9])));
    EXPECT_EQ(LetrasNaTela(), codigos);
}

// Fora de A-Z não há figura: nem a peça nem o espaço mostram outra letra.
TEST_F(Desenho, CaractereForaDeAZNaoMostraOutraLetra)
{
    EscrevePalavras("a1b2c3d4e5\n");
    MostraArquivo("Imagens/Tela_Intermediaria/fundo_tela_inter.jpg", 0, 0);
    ListaDeLetras l;
    std::string palavra = l.Cria(0);
    ASSERT_TRUE(Mostra(XDaLetra(9) + 34, Y_LETRAS + 34, "Imagens/Tela_Intermediaria/fundo_tela_inter.jpg"));
    for (int i = 0; i < NUM_LETRAS; ++i)
        EXPECT_EQ(FiguraEm(XDaLetra(i) + 34, Y_LETRAS + 34), "Imagens/Tela_Intermediaria/fundo_tela_inter.jpg");

    Palavra p;
    p.DesenhaEspaco(palavra);
    EXPECT_TRUE(p.InsereLetra('a', palavra));
    EXPECT_TRUE(p.InsereLetra('1', palavra));
    EXPECT_TRUE(p.InsereLetra('A', palavra));
    ASSERT_TRUE(Mostra(XNaPalavra(10, 2) + 34, Y_PALAVRA + 34, Letra('A')));
    EXPECT_FALSE(EhLetra(FiguraEm(XNaPalavra(10, 0) + 34, Y_PALAVRA + 34)));
    EXPECT_FALSE(EhLetra(FiguraEm(XNaPalavra(10, 1) + 34, Y_PALAVRA + 34)));
    int n = 0;
    p.RetornaNumLetrasInseridas(n);
    EXPECT_EQ(n, 3);
}

// Na tela cheia (aqui, 1024 x 768: 1,28 vez), uma figura de listras de um
// pixel, pretas e brancas, sai ampliada com filtro linear: cinzas entre as
// listras, não degraus de pixels repetidos. A tela em volta do jogo é preta, e
// o ponto da tela volta ao pixel do jogo.
TEST(DesenhoAmpliado, FiltroLinearFaixasPretasEPontoDoJogo)
{
    X11Teste x11;
    ASSERT_TRUE(al_install_system(ALLEGRO_VERSION_INT, atexit));
    PedeTelaCheia(true);
    ALLEGRO_DISPLAY* janela = AbreDisplay(800, 600);
    ASSERT_NE(janela, nullptr);
    const int w = al_get_display_width(janela), h = al_get_display_height(janela);
    ALLEGRO_BITMAP* listras = al_create_bitmap(40, 40);
    ASSERT_NE(listras, nullptr);
    al_set_target_bitmap(listras);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            al_put_pixel(x, y, x % 2 ? al_map_rgb(255, 255, 255) : al_map_rgb(0, 0, 0));
    DesenhaBitmap(listras, 400, 300);
    // A figura ocupa, na tela, o que os pixels 400..439 do jogo ocupam.
    const double s = std::min(w / 800.0, h / 600.0);
    const int ox = (w - static_cast<int>(std::lround(800 * s))) / 2;
    const int oy = (h - static_cast<int>(std::lround(600 * s))) / 2;
    std::optional<ImagemJanela> tela;
    ASSERT_TRUE(x11.EsperaCor(al_get_x_window_id(janela), ox + static_cast<int>(420 * s), oy + static_cast<int>(320 * s),
                              Rgb(128, 128, 128), 127, 2.0));
    tela = x11.LeImagem(al_get_x_window_id(janela));
    ASSERT_TRUE(tela);
    ASSERT_EQ(tela->largura, w);
    int cinzas = 0;
    for (int y = oy + static_cast<int>(305 * s); y < oy + static_cast<int>(335 * s); ++y)
        for (int x = ox + static_cast<int>(405 * s); x < ox + static_cast<int>(435 * s); ++x) {
            const Cor c = tela->Pixel(x, y);
            cinzas += !CoresProximas(c, Rgb(0, 0, 0), 40) && !CoresProximas(c, Rgb(255, 255, 255), 40);
        }
    EXPECT_GT(cinzas, 100) << "ampliação em degraus";
    // Faixas: fora da área do jogo, preto.
    if (ox > 0) {
        EXPECT_EQ(tela->Pixel(ox - 1, h / 2), Rgb(0, 0, 0));
        EXPECT_EQ(tela->Pixel(w - ox, h / 2), Rgb(0, 0, 0));
    }
    if (oy > 0) {
        EXPECT_EQ(tela->Pixel(w / 2, oy - 1), Rgb(0, 0, 0));
        EXPECT_EQ(tela->Pixel(w / 2, h - oy), Rgb(0, 0, 0));
    }
    // Pontos da tela no jogo: os cantos da área e as faixas fora dela.
    struct Caso {
        int x, y, jx, jy;
    };
    const int ultimo_x = ox + static_cast<int>(std::lround(800 * s)) - 1;
    const int ultimo_y = oy + static_cast<int>(std::lround(600 * s)) - 1;
    for (Caso c : {Caso{ox, oy, 0, 0}, Caso{ultimo_x, ultimo_y, 799, 599}, Caso{w / 2, h / 2, 400, 300}}) {
        int x = c.x, y = c.y;
        ParaPixelsDoJogo(x, y);
        EXPECT_EQ(x, c.jx) << "x da tela " << c.x;
        EXPECT_EQ(y, c.jy) << "y da tela " << c.y;
    }
    if (ox > 0) {
        int x = ox - 1, y = h / 2;
        ParaPixelsDoJogo(x, y);
        EXPECT_LT(x, 0);
    }
    al_destroy_bitmap(listras);
    FechaDisplay(janela);
    PedeTelaCheia(false);
}

// Com as 38 letras no catálogo, uma palavra em UTF-8 com acento e cedilha
// vira um byte por letra; cada acentuada traz a sua letra sem acento para a
// fileira, e peças e espaços mostram a figura de cada uma.
TEST_F(Desenho, LetrasAcentuadasTemPecaEEspaco)
{
    // Os nomes das figuras das acentuadas na fixture, na ordem do catálogo.
    static const char* const ACENTUADAS[] = {"A_agudo", "A_circunflexo", "A_til",   "A_crase",
                                             "C_cedilha", "E_agudo",     "E_circunflexo", "I_agudo",
                                             "O_agudo", "O_circunflexo", "O_til",   "U_agudo"};
    std::vector<std::string> alfabeto;
    std::string catalogo;
    for (int k = 0; k < NUM_LETRAS_ALFABETO; ++k) {
        alfabeto.push_back(k < NUM_LETRAS_AZ ? Letra(LetraDaEntrada(k))
                                             : "Imagens/Letras/" + std::string(ACENTUADAS[k - NUM_LETRAS_AZ]) + ".jpg");
        catalogo += alfabeto.back() + "\n";
    }
    std::ofstream("path_alfabeto.txt", std::ios::binary | std::ios::trunc) << catalogo;
    auto figura = [&](int codigo) { return alfabeto[static_cast<size_t>(EntradaDaLetra(codigo))]; };

    EscrevePalavras("MA\xC3\x87\xC3\x83\nP\xC3\x83O\n");
    ListaDeLetras l;
    std::string palavra = l.Cria(0);
    ASSERT_EQ(palavra, "MA\xC7\xC3");
    int vet[10];
    l.RetornaLetrasEmbaralhadas(vet);
    std::multiset<int> pecas(vet, vet + 10);
    for (int c : {int('M'), int('A'), 0xC7, 0xC3, int('C'), int('A')}) {
        auto achada = pecas.find(c);
        ASSERT_NE(achada, pecas.end()) << "falta a letra " << c;
        pecas.erase(achada);
    }
    for (int c : pecas)
        EXPECT_GE(EntradaDaLetra(c), 0) << c;
    ASSERT_TRUE(Mostra(XDaLetra(9) + 34, Y_LETRAS + 34, figura(vet[9])));
    for (int i = 0; i < NUM_LETRAS; ++i)
        EXPECT_EQ(FiguraEm(XDaLetra(i) + 34, Y_LETRAS + 34), figura(vet[i])) << "peça " << i;

    Palavra p;
    p.DesenhaEspaco(palavra);
    for (char c : palavra)
        EXPECT_TRUE(p.InsereLetra(CodigoDaLetra(c), palavra));
    EXPECT_FALSE(p.InsereLetra('A', palavra));
    ASSERT_TRUE(Mostra(XNaPalavra(4, 3) + 34, Y_PALAVRA + 34, figura(0xC3)));
    EXPECT_EQ(FiguraEm(XNaPalavra(4, 2) + 34, Y_PALAVRA + 34), figura(0xC7));
    Lista esperada;
    for (int c : {int('M'), int('A'), 0xC7, 0xC3})
        esperada.InserirElemento(c);
    EXPECT_TRUE(esperada.ComparaListas(p.RetornaPalavraEmLista()));
}
