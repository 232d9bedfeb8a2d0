// verifica-conteudo: confere uma pasta de conteúdo do Quelvar (catálogos,
// imagens e sons) antes de ela ir para as salas de aula.
//
// Uso: verifica-conteudo <pasta do jogo>
// Cada problema sai numa linha. Saída 0 sem problemas, 1 com algum e 2 quando
// nem deu para conferir (argumentos errados, Allegro sem iniciar).
#include "Catalogo.h"
#include "LeitorJpeg.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_acodec.h>
#include <allegro5/allegro_audio.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int MIN_FIGURAS = 28;
constexpr int NUM_LETRAS_ALFABETO = 26;
constexpr int MAX_LETRAS_PALAVRA = 10;

// Como cada imagem fixa precisa caber na tela.
enum class Regra { Exato, NoMaximo };

struct ImagemFixa {
    const char* caminho;
    Regra regra;
    int largura, altura;
    const char* motivo; // só para NoMaximo: onde ela precisa caber
};

// Na ordem em que aparecem no jogo.
const ImagemFixa IMAGENS_FIXAS[] = {
    {"Imagens/Tela_Inicial/fundo_tela_inicial.jpg", Regra::Exato, 800, 600, nullptr},
    {"Imagens/Tela_Inicial/titulo.jpg", Regra::NoMaximo, 700, 260,
     "desenhado em (100, 20), deve terminar antes dos botões"},
    {"Imagens/Tela_Inicial/botao_iniciar.jpg", Regra::Exato, 301, 101, nullptr},
    {"Imagens/Tela_Inicial/bota_sair.jpg", Regra::Exato, 301, 101, nullptr},
    {"Imagens/Tela_Intermediaria/fundo_tela_inter.jpg", Regra::Exato, 800, 600, nullptr},
    {"Imagens/Tela_Intermediaria/botao_verificar.jpg", Regra::Exato, 201, 51, nullptr},
    {"Imagens/Tela_Intermediaria/fundo_letra.jpg", Regra::Exato, 68, 68, nullptr},
    {"Imagens/Tela_Intermediaria/fundo_palavra.jpg", Regra::NoMaximo, 700, 300,
     "desenhado em (100, 300), deve caber na janela"},
    {"Imagens/Tela_Final_Feliz/sorriso.jpg", Regra::Exato, 800, 600, nullptr},
    {"Imagens/Tela_Final_Triste/triste.jpg", Regra::Exato, 800, 600, nullptr},
};

const char* const SONS[] = {"Sons/button-14.wav", "Sons/button-3.wav"};

class Verificacao {
public:
    explicit Verificacao(fs::path pasta) : pasta_(std::move(pasta)) {}

    int Executa();

private:
    void Problema(const std::string& texto)
    {
        std::cout << texto << '\n';
        ++problemas_;
    }

    // Lê as entradas pela mesma rotina do jogo: o que o jogo veria é o que
    // conferimos. Devolve false (e reclama) se o arquivo não existe.
    bool LeCatalogo(const char* nome, std::vector<std::string>& entradas);
    void ConferePalavras(const std::vector<std::string>& palavras);
    void ConfereFiguras(const std::vector<std::string>& caminhos);
    void ConfereLetras(const std::vector<std::string>& caminhos);
    void ConfereImagemFixa(const ImagemFixa& imagem);
    void ConfereSom(const char* caminho);

    // Carrega a imagem; se não der, reclama com `quem` e devolve false.
    bool Dimensoes(const std::string& relativo, const std::string& quem, int& largura,
                   int& altura);

    fs::path pasta_;
    int problemas_ = 0;
};

// Quem tem o problema, em frente ao predicado: `arquivo, entrada n: "valor"`,
// numerando de 1 como as linhas que o professor vê no editor.
std::string Entrada(const char* arquivo, std::size_t i, const std::string& valor,
                    const std::string& rotulo = "")
{
    return std::string(arquivo) + ", entrada " + std::to_string(i + 1) + rotulo + ": \"" + valor
           + "\"";
}

std::string Fixo(const char* caminho)
{
    return std::string(caminho) + ":";
}

// Letras de um texto UTF-8: "MAÇÃ" tem 4, não 6.
std::size_t Caracteres(const std::string& texto)
{
    std::size_t n = 0;
    for (unsigned char c : texto)
        n += (c & 0xC0) != 0x80;
    return n;
}

std::string Tamanho(int largura, int altura)
{
    return std::to_string(largura) + "x" + std::to_string(altura);
}

bool Verificacao::LeCatalogo(const char* nome, std::vector<std::string>& entradas)
{
    const std::string arquivo = (pasta_ / nome).string();
    if (!fs::is_regular_file(pasta_ / nome)) {
        Problema(Fixo(nome) + " não encontrado");
        return false;
    }
    std::string entrada;
    while (LeEntrada(arquivo, static_cast<int>(entradas.size()), entrada))
        entradas.push_back(entrada);
    return true;
}

void Verificacao::ConferePalavras(const std::vector<std::string>& palavras)
{
    for (std::size_t i = 0; i < palavras.size(); ++i) {
        const std::string& p = palavras[i];
        bool so_maiusculas = true;
        for (char c : p)
            so_maiusculas = so_maiusculas && c >= 'A' && c <= 'Z';
        if (!so_maiusculas)
            Problema(Entrada("palavras.txt", i, p) + " tem caracteres fora de A-Z");
        if (Caracteres(p) > static_cast<std::size_t>(MAX_LETRAS_PALAVRA))
            Problema(Entrada("palavras.txt", i, p) + " tem " + std::to_string(Caracteres(p))
                     + " caracteres; o máximo é " + std::to_string(MAX_LETRAS_PALAVRA));
    }
}

bool Verificacao::Dimensoes(const std::string& relativo, const std::string& quem,
                            int& largura, int& altura)
{
    const fs::path caminho = pasta_ / relativo;
    if (!fs::is_regular_file(caminho)) {
        Problema(quem + " não encontrado");
        return false;
    }
    ALLEGRO_BITMAP* imagem = al_load_bitmap(caminho.string().c_str());
    if (!imagem) {
        Problema(quem + " não pôde ser lido como imagem");
        return false;
    }
    largura = al_get_bitmap_width(imagem);
    altura = al_get_bitmap_height(imagem);
    al_destroy_bitmap(imagem);
    return true;
}

void Verificacao::ConfereFiguras(const std::vector<std::string>& caminhos)
{
    for (std::size_t i = 0; i < caminhos.size(); ++i) {
        const std::string quem = Entrada("path_img.txt", i, caminhos[i]);
        int largura = 0, altura = 0;
        if (Dimensoes(caminhos[i], quem, largura, altura) && (largura > 290 || altura > 250))
            Problema(quem + " tem " + Tamanho(largura, altura)
                     + "; o máximo é 290x250 (desenhada em (255, 50))");
    }
}

void Verificacao::ConfereLetras(const std::vector<std::string>& caminhos)
{
    for (std::size_t i = 0; i < caminhos.size(); ++i) {
        const std::string letra = i < static_cast<std::size_t>(NUM_LETRAS_ALFABETO)
                                      ? " (" + std::string(1, static_cast<char>('A' + i)) + ")"
                                      : "";
        const std::string quem = Entrada("path_alfabeto.txt", i, caminhos[i], letra);
        int largura = 0, altura = 0;
        if (Dimensoes(caminhos[i], quem, largura, altura) && (largura != 68 || altura != 68))
            Problema(quem + " tem " + Tamanho(largura, altura) + "; deve ter 68x68");
    }
}

void Verificacao::ConfereImagemFixa(const ImagemFixa& imagem)
{
    int largura = 0, altura = 0;
    if (!Dimensoes(imagem.caminho, Fixo(imagem.caminho), largura, altura))
        return;
    const std::string esperado = Tamanho(imagem.largura, imagem.altura);
    const std::string tem = Fixo(imagem.caminho) + " tem " + Tamanho(largura, altura);
    if (imagem.regra == Regra::Exato) {
        if (largura != imagem.largura || altura != imagem.altura)
            Problema(tem + "; deve ter " + esperado);
    } else if (largura > imagem.largura || altura > imagem.altura) {
        Problema(tem + "; o máximo é " + esperado + " (" + imagem.motivo + ")");
    }
}

void Verificacao::ConfereSom(const char* caminho)
{
    const fs::path completo = pasta_ / caminho;
    if (!fs::is_regular_file(completo)) {
        Problema(Fixo(caminho) + " não encontrado");
        return;
    }
    ALLEGRO_SAMPLE* som = al_load_sample(completo.string().c_str());
    const bool ok = som != nullptr;
    if (som)
        al_destroy_sample(som);
    if (!ok)
        Problema(Fixo(caminho) + " não pôde ser lido como som");
}

int Verificacao::Executa()
{
    std::vector<std::string> palavras, figuras, letras;
    const bool tem_palavras = LeCatalogo("palavras.txt", palavras);
    const bool tem_figuras = LeCatalogo("path_img.txt", figuras);
    const bool tem_letras = LeCatalogo("path_alfabeto.txt", letras);

    const auto poucas = [&](const char* nome, std::size_t n) {
        if (n < static_cast<std::size_t>(MIN_FIGURAS))
            Problema(std::string(nome) + ": " + std::to_string(n)
                     + " entradas; o jogo precisa de pelo menos " + std::to_string(MIN_FIGURAS));
    };
    if (tem_palavras)
        poucas("palavras.txt", palavras.size());
    if (tem_figuras)
        poucas("path_img.txt", figuras.size());
    if (tem_palavras && tem_figuras && palavras.size() != figuras.size())
        Problema("path_img.txt: " + std::to_string(figuras.size()) + " entradas, mas palavras.txt tem "
                 + std::to_string(palavras.size()) + "; os dois devem ter o mesmo número");
    if (tem_letras && letras.size() != static_cast<std::size_t>(NUM_LETRAS_ALFABETO))
        Problema("path_alfabeto.txt: " + std::to_string(letras.size())
                 + " entradas; devem ser 26, de A a Z");

    ConferePalavras(palavras);
    ConfereFiguras(figuras);
    ConfereLetras(letras);
    for (const ImagemFixa& imagem : IMAGENS_FIXAS)
        ConfereImagemFixa(imagem);
    for (const char* som : SONS)
        ConfereSom(som);

    if (problemas_ == 0) {
        std::cout << "Conteúdo válido: " << palavras.size() << " palavras, " << letras.size()
                  << " letras.\n";
        return 0;
    }
    std::cout << problemas_ << (problemas_ == 1 ? " problema encontrado." : " problemas encontrados.")
              << '\n';
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "Uso: verifica-conteudo <pasta do jogo>\n";
        return 2;
    }
    if (!fs::is_directory(argv[1])) {
        std::cerr << argv[1] << ": pasta não encontrada\n";
        return 2;
    }
    if (!al_init() || !IniciaImagens()) {
        std::cerr << "Falha ao inicializar a Allegro.\n";
        return 2;
    }
    // Sem janela: as imagens só são medidas.
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    // Sem placa de som a instalação falha, mas a Allegro prepara as amostras
    // antes de procurar o driver: al_load_sample funciona do mesmo jeito.
    al_install_audio();
    if (!al_init_acodec_addon()) {
        std::cerr << "Falha ao inicializar codecs de áudio.\n";
        return 2;
    }

    const int resultado = Verificacao(argv[1]).Executa();
    std::cout.flush();
    return resultado;
}
