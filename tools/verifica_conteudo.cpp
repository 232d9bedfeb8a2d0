// verifica-conteudo: confere uma pasta de conteúdo do Quelvar (catálogos,
// imagens e sons) antes de ela ir para as salas de aula.
//
// Uso: verifica-conteudo <pasta do jogo>
// Cada problema sai numa linha. Saída 0 sem problemas, 1 com algum e 2 quando
// nem deu para conferir (argumentos errados, Allegro sem iniciar).
#include "Alfabeto.h"
#include "Aviso.h"
#include "CabecalhoImagem.h"
#include "CabecalhoWav.h"
#include "Caminhos.h"
#include "Catalogo.h"
#include "Utf8.h"

#ifdef _WIN32
#include "Plataforma.h"
#else
#include "LeitorImagem.h"

#include <allegro5/allegro.h>
#endif

#include <filesystem>
#include <iostream>
#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Os textos do relatório estão em Latin-1, como as mensagens do jogo, e saem
// na codificação do terminal de quem roda; o que vem do conteúdo sai como
// está (já seguro, ver Seguro).
std::string L(const std::string& texto)
{
    return NaCodificacaoDoUsuario(texto);
}

// De 4 palavras em diante o jogo sorteia entre todas (até as 28 primeiras).
constexpr int MIN_FIGURAS = 4;
constexpr int MAX_LETRAS_PALAVRA = 10;
// Nem catálogo nem arquivo fixo, mas da pasta do pacote: créditos, licenças
// e a identidade que o montador guarda.
const std::regex DOCUMENTO("(CREDITOS|LICEN(C|\xC3\x87)A|LICENSE|COPYING|LEIA-?ME).*|IDENTIDADE\\.txt",
                           std::regex::icase);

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
    {FUNDO_INICIO, Regra::Exato, 800, 600, nullptr},
    {TITULO_INICIO, Regra::NoMaximo, 700, 260,
     "desenhado em (100, 20), deve terminar antes dos bot\xf5" "es"},
    {BOTAO_INICIAR, Regra::Exato, 301, 101, nullptr},
    {BOTAO_SAIR, Regra::Exato, 301, 101, nullptr},
    {FUNDO_JOGO, Regra::Exato, 800, 600, nullptr},
    {BOTAO_VERIFICAR, Regra::Exato, 201, 51, nullptr},
    {FUNDO_LETRA, Regra::Exato, 68, 68, nullptr},
    {FUNDO_PALAVRA, Regra::NoMaximo, 700, 300,
     "desenhado em (100, 300), deve caber na janela"},
    {FIGURA_FELIZ, Regra::Exato, 800, 600, nullptr},
    {FIGURA_TRISTE, Regra::Exato, 800, 600, nullptr},
};

const char* const SONS[] = {SOM_CLIQUE, SOM_LETRA};

// O que se sabe de uma imagem: examinada uma vez, mesmo que várias entradas
// a usem.
struct Figura {
    std::string problema; // vazio quando carrega
    int largura = 0, altura = 0;
    int orientacao = 1;
};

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
    // conferimos. Devolve false (e reclama) se o arquivo não pode ser lido.
    bool LeCatalogo(const char* nome, std::vector<std::string>& entradas);
    void ConferePalavras(const std::vector<std::string>& palavras, std::size_t num_letras);
    void ConfereFiguras(const std::vector<std::string>& caminhos);
    void ConfereLetras(const std::vector<std::string>& caminhos);
    void ConfereImagemFixa(const ImagemFixa& imagem);
    void ConfereSom(const char* caminho);
    // Avisa, sem contar como problema, do que nada nomeia: não vai no .deb.
    void AvisaNaoNomeados(const std::vector<std::string>& figuras, const std::vector<std::string>& letras);

    // Carrega a imagem pelo leitor do jogo; se não der, reclama com `quem` e
    // devolve false.
    bool Dimensoes(const std::string& relativo, const std::string& quem, int& largura,
                   int& altura);
    const Figura& Examina(const std::string& relativo);

    fs::path pasta_;
    // O caminho de um arquivo da pasta, nos bytes que o jogo abriria.
    std::string Caminho(const std::string& relativo) const;
    int problemas_ = 0;
    std::map<std::string, Figura> figuras_;
};

// Bytes de fora (entradas, caminhos) prontos para o terminal: controles e
// UTF-8 inválido viram \xHH, e a barra invertida, \\. Um catálogo com
// códigos de terminal não consegue esconder nem reescrever o relatório.
std::string Seguro(const std::string& texto)
{
    std::string seguro;
    const auto escapa = [&](unsigned char c) {
        static const char hex[] = "0123456789abcdef";
        seguro += "\\x";
        seguro += hex[c >> 4];
        seguro += hex[c & 15];
    };
    for (std::size_t i = 0; i < texto.size();) {
        const unsigned char c = static_cast<unsigned char>(texto[i]);
        char32_t codigo = 0;
        const std::size_t n = SequenciaUtf8(texto, i, codigo);
        if (n == 0) {
            escapa(c);
            ++i;
        } else if (n == 1 && (c < 0x20 || c == 0x7F)) {
            escapa(c);
            ++i;
        } else if (n == 2 && codigo < 0xA0) {
            // Controles C1: alguns terminais os obedecem.
            for (std::size_t k = 0; k < n; ++k)
                escapa(static_cast<unsigned char>(texto[i + k]));
            i += n;
        } else {
            if (c == '\\')
                seguro += '\\';
            seguro.append(texto, i, n);
            i += n;
        }
    }
    return seguro;
}

// Um caminho que só vale nesta máquina: absoluto, ou que sai da pasta.
const char* NaoPortatil(const std::string& caminho)
{
    if (!caminho.empty() && caminho[0] == '/')
        return "\xe9 um caminho absoluto";
    for (const fs::path& parte : fs::path(caminho)) {
        if (parte == "..")
            return "sai da pasta do jogo (..)";
    }
    return nullptr;
}

// Por que um arquivo de fora não pôde ser lido.
std::string MotivoDaLeitura(Leitura leitura, const char* limite)
{
    switch (leitura) {
    case Leitura::lido:
        return "";
    case Leitura::falta:
        return L("n\xe3o encontrado");
    case Leitura::nao_e_comum:
        return L("n\xe3o \xe9 um arquivo comum");
    case Leitura::grande_demais:
        return std::string("passa de ") + limite + L("; o jogo n\xe3o o carrega");
    case Leitura::erro_de_leitura:
        break;
    }
    return L("n\xe3o p\xf4" "de ser lido (erro de leitura)");
}

// Quem tem o problema, em frente ao predicado: `arquivo, entrada n: "valor"`,
// numerando de 1 como as linhas que o professor vê no editor.
std::string Entrada(const char* arquivo, std::size_t i, const std::string& valor,
                    const std::string& rotulo = "")
{
    return std::string(arquivo) + ", entrada " + std::to_string(i + 1) + rotulo + ": \"" + Seguro(valor)
           + "\"";
}

std::string Fixo(const char* caminho)
{
    return std::string(caminho) + ":";
}

std::string Tamanho(int largura, int altura)
{
    return std::to_string(largura) + "x" + std::to_string(altura);
}

bool Verificacao::LeCatalogo(const char* nome, std::vector<std::string>& entradas)
{
    CatalogoLido catalogo = ::LeCatalogo(Caminho(nome));
    if (catalogo.leitura != Leitura::lido) {
        Problema(Fixo(nome) + " " + MotivoDaLeitura(catalogo.leitura, ""));
        return false;
    }
    if (catalogo.bom)
        Problema(Fixo(nome) + L(" come\xe7" "a com a marca de ordem de bytes (BOM); salve como UTF-8 sem BOM"));
    if (catalogo.cortado)
        Problema(Fixo(nome) + " passa de " + std::to_string(MAX_CATALOGO / MIB)
                 + L(" MiB; o jogo s\xf3 l\xea o come\xe7o"));
    entradas = std::move(catalogo.entradas);
    return true;
}

void Verificacao::ConferePalavras(const std::vector<std::string>& palavras, std::size_t num_letras)
{
    for (std::size_t i = 0; i < palavras.size(); ++i) {
        const std::string& p = palavras[i];
        // Em UTF-8: cada acentuada são dois bytes que o jogo lê como uma letra.
        const std::string letras = PalavraEmLetras(p);
        bool do_jogo = Latin1EmUtf8(letras) == p, acentuada = false;
        for (char c : letras) {
            do_jogo = do_jogo && EntradaDaLetra(CodigoDaLetra(c)) >= 0;
            acentuada = acentuada || EntradaDaLetra(CodigoDaLetra(c)) >= NUM_LETRAS_AZ;
        }
        if (!do_jogo)
            Problema(Entrada(CATALOGO_PALAVRAS, i, p)
                     + L(" tem caracteres que n\xe3o s\xe3o letras do jogo (A-Z e \xc1\xc2\xc3\xc0\xc7\xc9\xca\xcd\xd3\xd4\xd5\xda, em UTF-8)"));
        else if (acentuada && num_letras < static_cast<std::size_t>(NUM_LETRAS_ALFABETO))
            Problema(Entrada(CATALOGO_PALAVRAS, i, p)
                     + L(" tem acento ou cedilha, mas path_alfabeto.txt n\xe3o tem as letras acentuadas"));
        if (CaracteresUtf8(p) > static_cast<std::size_t>(MAX_LETRAS_PALAVRA))
            Problema(Entrada(CATALOGO_PALAVRAS, i, p) + " tem " + std::to_string(CaracteresUtf8(p))
                     + L(" caracteres; o m\xe1ximo \xe9 ") + std::to_string(MAX_LETRAS_PALAVRA));
    }
}

// Lê a figura pelo caminho do jogo e dá o tamanho dela; false quando ela
// não carrega. No Windows, pela plataforma (o WIC não diz a orientação EXIF:
// lá ela não é conferida).
bool MedeFigura(const std::string& caminho, ExameImagem& exame, int& largura, int& altura)
{
#ifdef _WIN32
    exame = ExameImagem();
    std::string dados;
    exame.leitura = LeArquivo(caminho, MAX_ARQUIVO_IMAGEM, dados);
    if (exame.leitura != Leitura::lido || !ExaminaImagem(dados, caminho, exame))
        return false;
    Imagem imagem = DecodificaImagem(dados, exame.cabecalho);
    if (!imagem)
        return false;
    largura = LarguraDe(imagem.get());
    altura = AlturaDe(imagem.get());
    return true;
#else
    ALLEGRO_BITMAP* imagem = CarregaFigura(caminho, exame);
    if (imagem == nullptr)
        return false;
    largura = al_get_bitmap_width(imagem);
    altura = al_get_bitmap_height(imagem);
    al_destroy_bitmap(imagem);
    return true;
#endif
}

const Figura& Verificacao::Examina(const std::string& relativo)
{
    auto achada = figuras_.find(relativo);
    if (achada != figuras_.end())
        return achada->second;
    Figura& figura = figuras_[relativo];
    ExameImagem exame;
    const bool carregou = MedeFigura(Caminho(relativo), exame, figura.largura, figura.altura);
    const CabecalhoImagem& c = exame.cabecalho;
    figura.orientacao = exame.orientacao;
    if (carregou)
        return figura;
    if (exame.leitura != Leitura::lido) {
        figura.problema = MotivoDaLeitura(exame.leitura, "64 MiB");
    } else if (!FormatoDoJogo(c.formato)) {
        figura.problema = L("n\xe3o \xe9 uma figura em JPEG, PNG, BMP, TGA ou PCX");
    } else if (c.grande_demais) {
        figura.problema = "tem " + Tamanho(c.largura, c.altura) + L("; o jogo n\xe3o carrega figuras de mais de ")
                          + std::to_string(MAX_LADO_IMAGEM) + " pixels de lado ou "
                          + std::to_string(MAX_PIXELS_IMAGEM / (1024 * 1024)) + " megapixels";
    } else {
        figura.problema = L("n\xe3o p\xf4" "de ser lido como imagem");
    }
    return figura;
}

bool Verificacao::Dimensoes(const std::string& relativo, const std::string& quem,
                            int& largura, int& altura)
{
    if (const char* motivo = NaoPortatil(relativo))
        Problema(quem + " " + L(motivo) + L("; n\xe3o vale em outra m\xe1quina"));
    const Figura& figura = Examina(relativo);
    if (!figura.problema.empty())
        Problema(quem + " " + figura.problema);
    if (figura.orientacao != 1)
        Problema(quem + L(" tem orienta\xe7\xe3o EXIF ") + std::to_string(figura.orientacao)
                 + L("; o jogo a mostra sem girar (gire os pixels e tire a orienta\xe7\xe3o)"));
    largura = figura.largura;
    altura = figura.altura;
    return figura.largura > 0;
}

void Verificacao::ConfereFiguras(const std::vector<std::string>& caminhos)
{
    for (std::size_t i = 0; i < caminhos.size(); ++i) {
        const std::string quem = Entrada(CATALOGO_FIGURAS, i, caminhos[i]);
        int largura = 0, altura = 0;
        if (Dimensoes(caminhos[i], quem, largura, altura) && (largura > 290 || altura > 250))
            Problema(quem + " tem " + Tamanho(largura, altura)
                     + L("; o m\xe1ximo \xe9 290x250 (desenhada em (255, 50))"));
    }
}

void Verificacao::ConfereLetras(const std::vector<std::string>& caminhos)
{
    for (std::size_t i = 0; i < caminhos.size(); ++i) {
        const std::string letra = i < static_cast<std::size_t>(NUM_LETRAS_ALFABETO)
                                      ? " (" + Latin1EmUtf8(std::string(1, static_cast<char>(LetraDaEntrada(static_cast<int>(i))))) + ")"
                                      : "";
        const std::string quem = Entrada(CATALOGO_ALFABETO, i, caminhos[i], letra);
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
        Problema(tem + L("; o m\xe1ximo \xe9 ") + esperado + " (" + L(imagem.motivo) + ")");
    }
}

void Verificacao::ConfereSom(const char* caminho)
{
    SomLido lido;
    const bool som = LeSom(Caminho(caminho), lido);
    const ExameWav& exame = lido.exame;
    const CabecalhoWav& c = exame.cabecalho;
    if (exame.leitura != Leitura::lido)
        Problema(Fixo(caminho) + " " + MotivoDaLeitura(exame.leitura, "32 MiB"));
    else if (!som)
        Problema(Fixo(caminho) + L(" n\xe3o p\xf4" "de ser lido como som"));
    else if (c.declarados > c.usados)
        Problema(Fixo(caminho) + " declara " + std::to_string(c.declarados) + " bytes de som, mas o jogo toca "
                 + std::to_string(c.usados) + L(" (o que o arquivo tem, at\xe9 ")
                 + std::to_string(MAX_AMOSTRAS_SOM / MIB) + " MiB)");
    else if (c.riff_mente)
        Problema(Fixo(caminho) + " tem um tamanho RIFF que passa do fim do arquivo");
}

// O arquivo que o jogo abre para um nome de catálogo: no Windows, o nome em
// UTF-8 ou, quando não é, em Windows-1252 (como Arquivo.cpp o abre).
fs::path CaminhoDoNome(const std::string& nome)
{
#ifdef _WIN32
    return fs::path(CaminhoEmUtf16(nome));
#else
    return fs::path(nome);
#endif
}

// Um caminho da pasta como texto, para comparar com os nomes e mostrar: com
// barras normais, e em UTF-8 no Windows.
std::string Texto(const fs::path& caminho)
{
#ifdef _WIN32
    return caminho.generic_u8string();
#else
    return caminho.generic_string();
#endif
}

std::string Verificacao::Caminho(const std::string& relativo) const
{
#ifdef _WIN32
    // Os bytes do catálogo vão como estão: um fs::path os leria na página de
    // código do sistema, e um nome em UTF-8 não seria achado.
    return Texto(pasta_) + "/" + relativo;
#else
    return (pasta_ / relativo).string();
#endif
}

void Verificacao::AvisaNaoNomeados(const std::vector<std::string>& figuras, const std::vector<std::string>& letras)
{
    std::set<std::string> nomeados = {CATALOGO_PALAVRAS, CATALOGO_FIGURAS, CATALOGO_ALFABETO};
    nomeados.insert(std::begin(ARQUIVOS_FIXOS), std::end(ARQUIVOS_FIXOS));
    nomeados.insert(figuras.begin(), figuras.end());
    nomeados.insert(letras.begin(), letras.end());
    std::set<std::string> normais, pastas;
    for (const std::string& nome : nomeados) {
        const fs::path normal = CaminhoDoNome(nome).lexically_normal();
        normais.insert(Texto(normal));
        for (fs::path p = normal.parent_path(); !p.empty() && p != p.parent_path(); p = p.parent_path())
            pastas.insert(Texto(p));
    }
    std::vector<std::string> fora;
    std::error_code erro;
    fs::recursive_directory_iterator it(pasta_, fs::directory_options::skip_permission_denied, erro);
    for (; !erro && it != fs::recursive_directory_iterator(); it.increment(erro)) {
        const std::string relativo = Texto(it->path().lexically_relative(pasta_));
        std::error_code e;
        // Links para pastas não são seguidos: ficam de fora como um nome só.
        if (it->is_directory(e) && !it->is_symlink(e)) {
            // Uma pasta nomeada como arquivo já saiu como problema.
            if (normais.count(relativo)) {
                it.disable_recursion_pending();
            } else if (!pastas.count(relativo)) {
                fora.push_back(relativo + "/");
                it.disable_recursion_pending();
            }
        } else if (!normais.count(relativo)
                   && !(relativo.find('/') == std::string::npos && std::regex_match(relativo, DOCUMENTO))) {
            fora.push_back(relativo);
        }
    }
    std::sort(fora.begin(), fora.end());
    for (const std::string& nome : fora)
        std::cout << "Aviso: " << Seguro(nome) << L(" n\xe3o \xe9 nomeado pelos cat\xe1logos e n\xe3o vai no .deb do pacote\n");
}

int Verificacao::Executa()
{
    std::vector<std::string> palavras, figuras, letras;
    const bool tem_palavras = LeCatalogo(CATALOGO_PALAVRAS, palavras);
    const bool tem_figuras = LeCatalogo(CATALOGO_FIGURAS, figuras);
    const bool tem_letras = LeCatalogo(CATALOGO_ALFABETO, letras);

    const auto poucas = [&](const char* nome, std::size_t n) {
        if (n < static_cast<std::size_t>(MIN_FIGURAS))
            Problema(std::string(nome) + ": " + std::to_string(n)
                     + " entradas; o jogo precisa de pelo menos " + std::to_string(MIN_FIGURAS));
    };
    if (tem_palavras)
        poucas(CATALOGO_PALAVRAS, palavras.size());
    if (tem_figuras)
        poucas(CATALOGO_FIGURAS, figuras.size());
    if (tem_palavras && tem_figuras && palavras.size() != figuras.size())
        Problema("path_img.txt: " + std::to_string(figuras.size()) + " entradas, mas palavras.txt tem "
                 + std::to_string(palavras.size()) + L("; os dois devem ter o mesmo n\xfamero"));
    if (tem_letras && letras.size() != static_cast<std::size_t>(NUM_LETRAS_AZ)
        && letras.size() != static_cast<std::size_t>(NUM_LETRAS_ALFABETO))
        Problema("path_alfabeto.txt: " + std::to_string(letras.size())
                 + L(" entradas; devem ser 26, de A a Z, ou 38, com \xc1\xc2\xc3\xc0\xc7\xc9\xca\xcd\xd3\xd4\xd5\xda depois do Z"));

    ConferePalavras(palavras, letras.size());
    ConfereFiguras(figuras);
    ConfereLetras(letras);
    for (const ImagemFixa& imagem : IMAGENS_FIXAS)
        ConfereImagemFixa(imagem);
    for (const char* som : SONS)
        ConfereSom(som);
    AvisaNaoNomeados(figuras, letras);

    if (problemas_ == 0) {
        std::cout << L("Conte\xfa" "do v\xe1lido: ") << palavras.size() << " palavras, " << letras.size()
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
        Avisa("Uso: verifica-conteudo <pasta do jogo>\n");
        return 2;
    }
    std::error_code erro;
    if (!fs::is_directory(argv[1], erro)) {
        AvisaBytes(Seguro(argv[1]));
        Avisa(": pasta n\xe3o encontrada\n");
        return 2;
    }
#ifndef _WIN32
    if (!al_init() || !IniciaImagens()) {
        Avisa("Falha ao inicializar a Allegro.\n");
        return 2;
    }
    // Sem janela: as imagens só são medidas.
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
#endif
    // Os sons só são lidos e conferidos: nenhum dispositivo de som é aberto
    // (um servidor de som parado prenderia o verificador).

    const int resultado = Verificacao(argv[1]).Executa();
    std::cout.flush();
    return resultado;
}
