// Capturas de tela do jogo de verdade, com o conteúdo de jogo/, para o README:
// tela inicial, partida em andamento, fim feliz (vitória) e fim triste (derrota).
// Uso: capturas PROGRAMA PASTA_DO_JOGO PASTA_DE_SAIDA   (precisa de $DISPLAY)
#include "Caminhos.h"
#include "KitDeCores.h"
#include "ProcessoJogo.h"
#include "Relogio.h"
#include "TelasDoJogo.h"
#include "X11Teste.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_image.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A palavra das duas partidas; a figura vem do catálogo do próprio pacote.
const std::string PALAVRA = "GATO";
// Erro de ortografia plausível para a partida perdida (mesmas peças).
const std::string PALAVRA_ERRADA = "GOTA";
// Quantas letras já estão na palavra na captura da partida em andamento.
constexpr int LETRAS_NA_CAPTURA = 2;

constexpr double PRAZO_JANELA = 20.0;
constexpr double PRAZO_DESENHO = 10.0;
// A tela final fica 5 s; a inicial seguinte chega depois disso.
constexpr double PRAZO_FIM = 20.0;
// Diferença média por canal aceita entre a janela e a figura do pacote. A
// janela mostra a figura decodificada pela mesma biblioteca (diferença 0);
// um quadro lido no meio da troca passa de 3, e as letras mais parecidas
// do pacote (H e N) diferem 6,7.
constexpr double DIFERENCA_MAXIMA = 1.0;

// Figura do pacote decodificada na memória.
struct FiguraLida {
    std::string nome;
    int largura = 0;
    int altura = 0;
    std::vector<Cor> pixels;
};

[[noreturn]] void Falha(const std::string& mensagem)
{
    throw std::runtime_error(mensagem);
}

FiguraLida CarregaFigura(const fs::path& pasta, const std::string& relativo)
{
    ALLEGRO_BITMAP* bitmap = al_load_bitmap((pasta / relativo).c_str());
    if (bitmap == nullptr)
        Falha("não carrega " + (pasta / relativo).string());
    FiguraLida f;
    f.nome = relativo;
    f.largura = al_get_bitmap_width(bitmap);
    f.altura = al_get_bitmap_height(bitmap);
    f.pixels.reserve(static_cast<size_t>(f.largura) * f.altura);
    al_lock_bitmap(bitmap, ALLEGRO_PIXEL_FORMAT_ANY, ALLEGRO_LOCK_READONLY);
    for (int y = 0; y < f.altura; ++y) {
        for (int x = 0; x < f.largura; ++x) {
            unsigned char r, g, b;
            al_unmap_rgb(al_get_pixel(bitmap, x, y), &r, &g, &b);
            f.pixels.push_back(Rgb(r, g, b));
        }
    }
    al_unlock_bitmap(bitmap);
    al_destroy_bitmap(bitmap);
    return f;
}

// Diferença média por canal entre a figura e a janela a partir de p.
double Diferenca(const ImagemJanela& janela, Ponto p, const FiguraLida& f)
{
    if (p.x < 0 || p.y < 0 || p.x + f.largura > janela.largura || p.y + f.altura > janela.altura)
        return std::numeric_limits<double>::infinity();
    long long soma = 0;
    for (int y = 0; y < f.altura; ++y) {
        for (int x = 0; x < f.largura; ++x) {
            Cor a = janela.Pixel(p.x + x, p.y + y);
            Cor b = f.pixels[static_cast<size_t>(y) * f.largura + x];
            for (int deslocamento : {0, 8, 16})
                soma += std::abs(static_cast<int>((a >> deslocamento) & 0xff) - static_cast<int>((b >> deslocamento) & 0xff));
        }
    }
    return static_cast<double>(soma) / (3.0 * f.largura * f.altura);
}

void GravaPng(const ImagemJanela& imagem, const fs::path& arquivo)
{
    ALLEGRO_BITMAP* bitmap = al_create_bitmap(imagem.largura, imagem.altura);
    if (bitmap == nullptr)
        Falha("sem memória para a imagem de " + arquivo.string());
    ALLEGRO_BITMAP* alvo_anterior = al_get_target_bitmap();
    al_set_target_bitmap(bitmap);
    al_lock_bitmap(bitmap, ALLEGRO_PIXEL_FORMAT_ANY, ALLEGRO_LOCK_WRITEONLY);
    for (int y = 0; y < imagem.altura; ++y) {
        for (int x = 0; x < imagem.largura; ++x) {
            Cor c = imagem.Pixel(x, y);
            al_put_pixel(x, y, al_map_rgb((c >> 16) & 0xff, (c >> 8) & 0xff, c & 0xff));
        }
    }
    al_unlock_bitmap(bitmap);
    al_set_target_bitmap(alvo_anterior);
    bool gravou = al_save_bitmap(arquivo.c_str(), bitmap);
    al_destroy_bitmap(bitmap);
    if (!gravou)
        Falha("não grava " + arquivo.string());
    std::cout << "gravada " << arquivo.string() << "\n";
}

class Capturas {
public:
    Capturas(const fs::path& programa, const fs::path& pasta_, const fs::path& saida_);
    void Roda();

private:
    JanelaX EsperaJanela(const std::string& titulo, JanelaX exceto);
    // Espera as figuras aparecerem nas posições (o jogo desenha aos poucos)
    // e devolve a imagem da janela nesse momento.
    ImagemJanela EsperaFiguras(JanelaX janela, const std::vector<std::pair<Ponto, const FiguraLida*>>& figuras,
                               const std::string& oque);
    // Tela inicial nova (diferente de `anterior`) desenhada e ouvindo; a
    // imagem conferida vai para `imagem`, se dada.
    JanelaX EsperaTelaInicial(JanelaX anterior, ImagemJanela* imagem = nullptr);
    // Clica em Iniciar e espera a tela de jogo desenhada e ouvindo.
    JanelaX ComecaPartida(JanelaX inicio);
    // Letra de cada peça: a figura de letra mais parecida com a peça.
    std::array<char, 10> EsperaPecas(JanelaX janela);
    // Clica nas peças que escrevem `palavra`, da letra `de` até antes de `ate`.
    void Escreve(JanelaX jogo, const std::string& palavra, const std::array<char, 10>& pecas,
                 std::array<bool, 10>& usadas, size_t de, size_t ate);
    JanelaX Verifica(JanelaX jogo, const FiguraLida& esperada, const FiguraLida& outra, const std::string& arquivo);

    fs::path pasta;
    fs::path saida;
    X11Teste x;
    ProcessoJogo jogo;
    std::map<std::string, FiguraLida> figuras;
    std::array<FiguraLida, 26> letras;
    std::string figura_da_palavra;

    const FiguraLida& F(const std::string& nome) { return figuras.at(nome); }
};

Capturas::Capturas(const fs::path& programa, const fs::path& pasta_, const fs::path& saida_)
    : pasta(pasta_), saida(saida_), jogo(programa, pasta_)
{
    // A figura da palavra é a da mesma entrada no catálogo do pacote.
    std::vector<std::string> palavras = LeEntradas(pasta / CATALOGO_PALAVRAS);
    std::vector<std::string> imagens = LeEntradas(pasta / CATALOGO_FIGURAS);
    auto achada = std::find(palavras.begin(), palavras.end(), PALAVRA);
    if (achada == palavras.end() || static_cast<size_t>(achada - palavras.begin()) >= imagens.size())
        Falha(PALAVRA + " não está no catálogo de " + pasta.string());
    figura_da_palavra = imagens[static_cast<size_t>(achada - palavras.begin())];

    std::vector<std::string> alfabeto = LeEntradas(pasta / CATALOGO_ALFABETO);
    if (alfabeto.size() < 26)
        Falha(std::string(CATALOGO_ALFABETO) + " tem menos de 26 letras");
    for (size_t i = 0; i < 26; ++i)
        letras[i] = CarregaFigura(pasta, alfabeto[i]);
    for (const std::string& nome : {std::string(TITULO_INICIO), std::string(BOTAO_INICIAR), std::string(BOTAO_SAIR),
                                    std::string(BOTAO_VERIFICAR), std::string(FUNDO_LETRA),
                                    std::string(FUNDO_PALAVRA), std::string(FIGURA_FELIZ),
                                    std::string(FIGURA_TRISTE), figura_da_palavra})
        figuras[nome] = CarregaFigura(pasta, nome);

    // Toda partida sorteia a mesma palavra: a vitória não depende da sorte.
    std::string catalogo_palavras, catalogo_imagens;
    for (int k = 0; k < 28; ++k) {
        catalogo_palavras += PALAVRA + "\n";
        catalogo_imagens += figura_da_palavra + "\n";
    }
    jogo.Escreve(CATALOGO_PALAVRAS, catalogo_palavras);
    jogo.Escreve(CATALOGO_FIGURAS, catalogo_imagens);
}

JanelaX Capturas::EsperaJanela(const std::string& titulo, JanelaX exceto)
{
    JanelaX w = x.EsperaJanela(titulo, PRAZO_JANELA, jogo.Pid(), exceto);
    if (w == NENHUMA_JANELA)
        Falha("a janela \"" + titulo + "\" não abriu; stderr: " + jogo.ErroAteAgora());
    return w;
}

ImagemJanela Capturas::EsperaFiguras(JanelaX janela, const std::vector<std::pair<Ponto, const FiguraLida*>>& lista,
                                     const std::string& oque)
{
    const double fim = Agora() + PRAZO_DESENHO;
    std::string pior;
    while (true) {
        std::optional<ImagemJanela> imagem = x.LeImagem(janela);
        if (!imagem)
            Falha(oque + ": a janela sumiu");
        pior.clear();
        for (const auto& [p, f] : lista) {
            double d = Diferenca(*imagem, p, *f);
            if (d > DIFERENCA_MAXIMA)
                pior = f->nome + " em (" + std::to_string(p.x) + ", " + std::to_string(p.y)
                       + ") difere " + std::to_string(d);
        }
        if (pior.empty())
            return *imagem;
        if (Agora() > fim)
            Falha(oque + ": " + pior);
        Dorme(0.05);
    }
}

JanelaX Capturas::EsperaTelaInicial(JanelaX anterior, ImagemJanela* imagem)
{
    JanelaX w = EsperaJanela(TITULO, anterior);
    // O botão Sair é o último desenho da tela.
    ImagemJanela conferida = EsperaFiguras(w, {{{100, 20}, &F(TITULO_INICIO)},
                      {{250, 280}, &F(BOTAO_INICIAR)},
                      {{250, 400}, &F(BOTAO_SAIR)}},
                  "tela inicial");
    if (imagem != nullptr)
        *imagem = conferida;
    // A tela só ouve o mouse depois de criar as filas, logo após o desenho.
    Dorme(0.3);
    return w;
}

JanelaX Capturas::ComecaPartida(JanelaX inicio)
{
    x.Clica(inicio, PONTO_INICIAR.x, PONTO_INICIAR.y);
    if (!x.EsperaSumir(inicio, PRAZO_JANELA))
        Falha("a tela inicial não fechou depois do Iniciar");
    JanelaX w = EsperaJanela(TITULO, inicio);
    // A área da palavra é o último desenho da tela de jogo.
    EsperaFiguras(w, {{{255, 50}, &F(figura_da_palavra)},
                      {{300, 420}, &F(BOTAO_VERIFICAR)},
                      {{100, 300}, &F(FUNDO_PALAVRA)}},
                  "tela de jogo");
    Dorme(0.3);
    return w;
}

std::array<char, 10> Capturas::EsperaPecas(JanelaX janela)
{
    const double fim = Agora() + PRAZO_DESENHO;
    while (true) {
        std::optional<ImagemJanela> imagem = x.LeImagem(janela);
        if (!imagem)
            Falha("a tela de jogo sumiu");
        std::array<char, 10> pecas{};
        std::string problema;
        for (int i = 0; i < 10 && problema.empty(); ++i) {
            double menor = std::numeric_limits<double>::infinity();
            for (int k = 0; k < 26; ++k) {
                double d = Diferenca(*imagem, CantoDaPeca(i), letras[static_cast<size_t>(k)]);
                if (d < menor) {
                    menor = d;
                    pecas[static_cast<size_t>(i)] = static_cast<char>('A' + k);
                }
            }
            if (menor > DIFERENCA_MAXIMA)
                problema = "a peça " + std::to_string(i) + " não se parece com letra nenhuma (diferença "
                           + std::to_string(menor) + ")";
        }
        if (problema.empty()) {
            std::cout << "peças: " << std::string(pecas.begin(), pecas.end()) << "\n";
            return pecas;
        }
        if (Agora() > fim)
            Falha(problema);
        Dorme(0.05);
    }
}

void Capturas::Escreve(JanelaX jogo_janela, const std::string& palavra, const std::array<char, 10>& pecas,
                       std::array<bool, 10>& usadas, size_t de, size_t ate)
{
    // Os espaços são os da palavra sorteada, mesmo quando se escreve outra.
    int tamanho = static_cast<int>(PALAVRA.size());
    for (size_t k = de; k < ate; ++k) {
        char letra = palavra[k];
        int i = 0;
        while (i < 10 && (usadas[static_cast<size_t>(i)] || pecas[static_cast<size_t>(i)] != letra))
            ++i;
        if (i == 10)
            Falha(std::string("nenhuma peça livre com a letra ") + letra);
        usadas[static_cast<size_t>(i)] = true;
        Ponto p = CantoDaPeca(i);
        x.Clica(jogo_janela, p.x + LADO_PECA / 2, p.y + LADO_PECA / 2);
        // A letra vai para o espaço k e a peça fica vazia.
        EsperaFiguras(jogo_janela,
                      {{CantoDoEspaco(tamanho, static_cast<int>(k)), &letras[static_cast<size_t>(letra - 'A')]},
                       {p, &F(FUNDO_LETRA)}},
                      std::string("letra ") + letra);
    }
}

JanelaX Capturas::Verifica(JanelaX jogo_janela, const FiguraLida& esperada, const FiguraLida& outra, const std::string& arquivo)
{
    x.Clica(jogo_janela, PONTO_VERIFICAR.x, PONTO_VERIFICAR.y);
    if (!x.EsperaSumir(jogo_janela, PRAZO_JANELA))
        Falha("a tela de jogo não fechou depois do Verificar");
    JanelaX fim = EsperaJanela(TITULO_FINAL, NENHUMA_JANELA);
    ImagemJanela imagem = EsperaFiguras(fim, {{{0, 0}, &esperada}}, "tela final");
    // A tela final dura 5 s e fica sempre igual: a leitura ainda é dela.
    if (Diferenca(imagem, {0, 0}, outra) <= DIFERENCA_MAXIMA)
        Falha("as duas figuras finais são iguais");
    GravaPng(imagem, saida / arquivo);
    return fim;
}

void Capturas::Roda()
{
    jogo.Inicia();

    // 1. Tela inicial.
    ImagemJanela imagem;
    JanelaX inicio = EsperaTelaInicial(NENHUMA_JANELA, &imagem);
    GravaPng(imagem, saida / "tela-inicial.png");

    // 2. Partida ganha, com a captura no meio do caminho.
    JanelaX partida = ComecaPartida(inicio);
    std::array<char, 10> pecas = EsperaPecas(partida);
    std::array<bool, 10> usadas{};
    Escreve(partida, PALAVRA, pecas, usadas, 0, LETRAS_NA_CAPTURA);
    // A captura só sai com a tela inteira conferida: figura, botão, letras
    // na palavra, peças apagadas e peças ainda livres.
    std::vector<std::pair<Ponto, const FiguraLida*>> esperadas = {
        {{255, 50}, &F(figura_da_palavra)},
        {{300, 420}, &F(BOTAO_VERIFICAR)},
    };
    for (int k = 0; k < LETRAS_NA_CAPTURA; ++k)
        esperadas.push_back({CantoDoEspaco(static_cast<int>(PALAVRA.size()), k),
                             &letras[static_cast<size_t>(PALAVRA[static_cast<size_t>(k)] - 'A')]});
    for (int i = 0; i < 10; ++i) {
        size_t u = static_cast<size_t>(i);
        esperadas.push_back({CantoDaPeca(i), usadas[u] ? &F(FUNDO_LETRA)
                                                       : &letras[static_cast<size_t>(pecas[u] - 'A')]});
    }
    imagem = EsperaFiguras(partida, esperadas, "partida em andamento");
    GravaPng(imagem, saida / "tela-jogo.png");
    Escreve(partida, PALAVRA, pecas, usadas, LETRAS_NA_CAPTURA, PALAVRA.size());
    const FiguraLida& feliz = F(FIGURA_FELIZ);
    const FiguraLida& triste = F(FIGURA_TRISTE);
    JanelaX fim = Verifica(partida, feliz, triste, "fim-feliz.png");

    // 3. Partida perdida: as mesmas letras, na ordem errada.
    if (!x.EsperaSumir(fim, PRAZO_FIM))
        Falha("a tela final não fechou");
    inicio = EsperaTelaInicial(partida);
    partida = ComecaPartida(inicio);
    pecas = EsperaPecas(partida);
    usadas = {};
    Escreve(partida, PALAVRA_ERRADA, pecas, usadas, 0, PALAVRA_ERRADA.size());
    fim = Verifica(partida, triste, feliz, "fim-triste.png");

    // 4. Sai pelo botão Sair da tela inicial seguinte.
    if (!x.EsperaSumir(fim, PRAZO_FIM))
        Falha("a segunda tela final não fechou");
    inicio = EsperaTelaInicial(partida);
    x.Clica(inicio, PONTO_SAIR.x, PONTO_SAIR.y);
    ResultadoJogo r = jogo.Espera(PRAZO_JANELA);
    if (!r.terminou || r.por_sinal || r.status != 0)
        Falha("o jogo não terminou bem; stderr: " + r.erro);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "uso: capturas PROGRAMA PASTA_DO_JOGO PASTA_DE_SAIDA\n";
        return 2;
    }
    if (!al_init() || !al_init_image_addon()) {
        std::cerr << "capturas: a Allegro não iniciou\n";
        return 1;
    }
    // Tudo na memória: esta ferramenta não abre janela própria.
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    try {
        fs::create_directories(argv[3]);
        Capturas capturas(fs::absolute(argv[1]), fs::absolute(argv[2]), fs::absolute(argv[3]));
        capturas.Roda();
    } catch (const std::exception& e) {
        std::cerr << "capturas: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
