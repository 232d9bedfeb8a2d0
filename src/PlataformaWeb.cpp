// A costura no navegador (emscripten): o quadro é um canvas 2D, as figuras
// são decodificadas pelo navegador, o som sai pelo Web Audio e as mensagens
// vão para o console. O lado em JavaScript está em packaging/web/plataforma.js.
//
// As esperas das telas (o clique, a contagem da tela final, a decodificação,
// o aviso de falha) dormem pelo Asyncify: as telas são as mesmas de toda
// plataforma, escritas como laços que esperam, e continuam iguais aqui. Uma
// máquina de estados por tela daria um segundo jeito de escrever cada tela
// só para o navegador; o Asyncify custa poucos KB de código (só as funções
// que chegam a uma espera são instrumentadas) e nada por clique.
#include "Plataforma.h"

#include "Aviso.h"
#include "Caminhos.h"
#include "LeitorTgaPcx.h"
#include "Utf8.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

extern "C" {
// De plataforma.js. As que dormem estão no ASYNCIFY_IMPORTS do CMake.
void quelvar_abre_tela(int largura, int altura, const char* titulo);
void quelvar_fecha_tela();
int quelvar_comeca_decodificacao(const char* dados, int tamanho);
int quelvar_comeca_pixels(const unsigned char* rgba, int largura, int altura);
int quelvar_espera_decodificacao(int pedido, int* medidas);
void quelvar_esquece_decodificacao(int pedido);
void quelvar_libera_figura(int id);
void quelvar_desenha(int id, int x, int y);
void quelvar_espera_evento();
void quelvar_espera_conteudo();
void quelvar_avisa_evento();
void quelvar_pede_tela_cheia();
void quelvar_acorda_voz();
int quelvar_tem_audio();
int quelvar_toca(const char* amostras, int bytes, int canais, int taxa, int bits);
void quelvar_encerra_som(int ms);
void quelvar_escreve(const char* bytes, int n, int erro);
void quelvar_mostra_falha(const char* cabecalho, const char* detalhe);
}

// --- Figuras --------------------------------------------------------------
// O navegador só decodifica sem esperar: uma figura pedida pela primeira vez
// faz a tela dormir até ela sair. As figuras ficam guardadas pelo conteúdo,
// e o que uma tela usa é decodificado quando ela abre: a letra do clique é o
// mesmo arquivo da peça, e sai na hora, sem esperar o navegador.
// As da tela inicial começam juntas antes de main (quelvar_adianta_tela_inicial):
// a tela as pede uma a uma, e uma depois da outra somavam as quatro esperas.

struct Figura {
    std::string bytes; // o conteúdo é a chave
    int id = 0;        // o ImageBitmap do lado do JavaScript
    int largura = 0;
    int altura = 0;
    int donos = 0;
    unsigned long uso = 0;
};

namespace {

// Limites da guarda: as figuras de uma partida inteira (fundos, botões,
// carinhas, 26 letras; ~1 MiB de arquivos) cabem com folga; as sem dono
// mais antigas saem. Os bytes guardados (a chave) contam na memória do wasm.
constexpr std::size_t MAX_FIGURAS = 64;
constexpr long MAX_PIXELS_GUARDADOS = 8L * 1024 * 1024;
constexpr std::size_t MAX_BYTES_GUARDADOS = 8 * MIB;

std::vector<std::unique_ptr<Figura>> guardadas;
unsigned long relogio_de_uso = 0;

long Pixels(const Figura& f)
{
    return static_cast<long>(f.largura) * f.altura;
}

void EnxugaGuarda()
{
    while (true) {
        long pixels = 0;
        std::size_t bytes = 0;
        for (const auto& f : guardadas) {
            pixels += Pixels(*f);
            bytes += f->bytes.size();
        }
        if (guardadas.size() <= MAX_FIGURAS && pixels <= MAX_PIXELS_GUARDADOS && bytes <= MAX_BYTES_GUARDADOS)
            return;
        // A sem dono usada há mais tempo; as que a tela mostra ficam.
        auto velha = guardadas.end();
        for (auto it = guardadas.begin(); it != guardadas.end(); ++it) {
            if ((*it)->donos == 0 && (velha == guardadas.end() || (*it)->uso < (*velha)->uso))
                velha = it;
        }
        if (velha == guardadas.end())
            return;
        quelvar_libera_figura((*velha)->id);
        guardadas.erase(velha);
    }
}

// Lê um inteiro de 16 ou 32 bits na ordem do TIFF.
unsigned LeTiff(const std::string& d, std::size_t p, int n, bool motorola)
{
    unsigned v = 0;
    for (int i = 0; i < n; ++i) {
        unsigned b = static_cast<unsigned char>(d[p + (motorola ? i : n - 1 - i)]);
        v = v << 8 | b;
    }
    return v;
}

// O Chromium gira a figura pela orientação EXIF de um JPEG mesmo com
// imageOrientation 'none'; o jogo nas outras plataformas nunca gira. A
// orientação vira 1 (a normal) nos próprios bytes, antes de decodificar.
void TiraOrientacaoJpeg(std::string& d)
{
    std::size_t p = 2;
    while (p + 4 <= d.size() && static_cast<unsigned char>(d[p]) == 0xFF) {
        const unsigned marca = static_cast<unsigned char>(d[p + 1]);
        if (marca == 0xDA || marca == 0xD9)
            return; // as amostras começam: não há mais cabeçalhos
        const std::size_t tamanho = LeTiff(d, p + 2, 2, true);
        if (tamanho < 2 || p + 2 + tamanho > d.size())
            return;
        const std::size_t corpo = p + 4;
        if (marca == 0xE1 && tamanho >= 2 + 6 + 8 && d.compare(corpo, 6, std::string("Exif\0\0", 6)) == 0) {
            const std::size_t tiff = corpo + 6;
            const std::size_t fim = p + 2 + tamanho;
            const bool motorola = d.compare(tiff, 2, "MM") == 0;
            if (!motorola && d.compare(tiff, 2, "II") != 0)
                return;
            const std::size_t ifd = tiff + LeTiff(d, tiff + 4, 4, motorola);
            if (ifd < tiff + 8 || ifd + 2 > fim)
                return;
            const unsigned entradas = LeTiff(d, ifd, 2, motorola);
            for (unsigned i = 0; i < entradas; ++i) {
                const std::size_t e = ifd + 2 + 12 * static_cast<std::size_t>(i);
                if (e + 12 > fim)
                    return;
                // Orientação: etiqueta 0x0112, SHORT, valor no próprio campo.
                if (LeTiff(d, e, 2, motorola) == 0x0112 && LeTiff(d, e + 2, 2, motorola) == 3) {
                    d[e + 8 + (motorola ? 0 : 1)] = 0;
                    d[e + 8 + (motorola ? 1 : 0)] = 1;
                }
            }
        }
        p += 2 + tamanho;
    }
}

// No PNG a orientação vem num bloco eXIf, que o Chromium também lê: o bloco
// sai inteiro (ele não é preciso para desenhar).
void TiraOrientacaoPng(std::string& d)
{
    std::size_t p = 8;
    while (p + 12 <= d.size()) {
        const std::size_t tamanho = LeTiff(d, p, 4, true);
        if (tamanho > d.size() - p - 12)
            return;
        if (d.compare(p + 4, 4, "eXIf") == 0) {
            d.erase(p, 12 + tamanho);
            continue;
        }
        if (d.compare(p + 4, 4, "IDAT") == 0)
            return;
        p += 12 + tamanho;
    }
}

} // namespace

void LiberaFigura::operator()(Figura* figura) const
{
    if (figura != nullptr && figura->donos > 0)
        --figura->donos;
    EnxugaGuarda();
}

namespace {

// Uma decodificação já pedida ao navegador, dos bytes `dados` do arquivo.
struct Adiantada {
    std::string dados;
    int pedido;
};
std::vector<Adiantada> adiantadas;

// Pede ao navegador a figura de bytes que já passaram pelo exame do
// cabeçalho; o número do pedido, ou 0 quando nem dá para pedir.
int ComecaDecodificacao(const std::string& dados, const CabecalhoImagem& cabecalho)
{
    if (cabecalho.formato == FormatoImagem::tga || cabecalho.formato == FormatoImagem::pcx) {
        // O navegador não conhece TGA nem PCX: os pixels vêm do leitor em
        // C++ puro, o mesmo do Windows, e vão ao navegador sem o alfa
        // multiplicado, como um ImageData pede.
        PixelsLidos lidos;
        const bool leu = cabecalho.formato == FormatoImagem::tga ? DecodificaTga(dados, lidos)
                                                                 : DecodificaPcx(dados, lidos);
        if (!leu)
            return 0;
        std::vector<unsigned char> rgba(lidos.pixels.size() * 4);
        for (std::size_t i = 0; i < lidos.pixels.size(); ++i) {
            const std::uint32_t p = lidos.pixels[i];
            const unsigned a = p >> 24;
            for (int c = 0; c < 3; ++c) {
                const unsigned v = (p >> (16 - 8 * c)) & 0xFF;
                rgba[4 * i + c] = static_cast<unsigned char>(a == 0 ? 0 : std::min(255u, (v * 255 + a / 2) / a));
            }
            rgba[4 * i + 3] = static_cast<unsigned char>(a);
        }
        return quelvar_comeca_pixels(rgba.data(), lidos.largura, lidos.altura);
    }
    std::string bytes = dados;
    if (cabecalho.formato == FormatoImagem::jpeg)
        TiraOrientacaoJpeg(bytes);
    else if (cabecalho.formato == FormatoImagem::png)
        TiraOrientacaoPng(bytes);
    return quelvar_comeca_decodificacao(bytes.data(), static_cast<int>(bytes.size()));
}

// A tela já pegou as suas; as que sobraram (o Sair, com --sem-sair) saem.
void EsqueceAdiantadas()
{
    for (const Adiantada& a : adiantadas)
        quelvar_esquece_decodificacao(a.pedido);
    adiantadas.clear();
}

} // namespace

// A página chama logo antes de main: as figuras da tela inicial que já
// chegaram passam pelo mesmo exame que a tela fará, e só então vão juntas ao
// navegador, o fundo (a maior) primeiro.
extern "C" EMSCRIPTEN_KEEPALIVE void quelvar_adianta_tela_inicial()
{
    for (const char* caminho : {FUNDO_INICIO, TITULO_INICIO, BOTAO_INICIAR, BOTAO_SAIR}) {
        std::string dados;
        ExameImagem exame;
        if (!LeFigura(caminho, dados, exame))
            continue;
        if (const int pedido = ComecaDecodificacao(dados, exame.cabecalho))
            adiantadas.push_back(Adiantada{std::move(dados), pedido});
    }
}

Imagem DecodificaImagem(const std::string& dados, const CabecalhoImagem& cabecalho)
{
    for (const auto& f : guardadas) {
        if (f->bytes == dados) {
            ++f->donos;
            f->uso = ++relogio_de_uso;
            return Imagem(f.get());
        }
    }
    int pedido = 0;
    const auto adiantada = std::find_if(adiantadas.begin(), adiantadas.end(),
                                        [&dados](const Adiantada& a) { return a.dados == dados; });
    if (adiantada != adiantadas.end()) {
        pedido = adiantada->pedido;
        adiantadas.erase(adiantada);
    } else {
        pedido = ComecaDecodificacao(dados, cabecalho);
    }
    int medidas[2] = {0, 0};
    const int id = pedido != 0 ? quelvar_espera_decodificacao(pedido, medidas) : 0;
    if (id == 0)
        return Imagem();
    auto figura = std::make_unique<Figura>();
    figura->bytes = dados;
    figura->id = id;
    figura->largura = medidas[0];
    figura->altura = medidas[1];
    figura->donos = 1;
    figura->uso = ++relogio_de_uso;
    Figura* nova = figura.get();
    guardadas.push_back(std::move(figura));
    EnxugaGuarda();
    return Imagem(nova);
}

int LarguraDe(const Figura* figura)
{
    return figura != nullptr ? figura->largura : 0;
}

int AlturaDe(const Figura* figura)
{
    return figura != nullptr ? figura->altura : 0;
}

// --- A janela -------------------------------------------------------------
// Um canvas só, ampliado pela página para caber na janela do navegador sem
// distorcer; o desenho dele fica, e o navegador o repinta sozinho.

struct Janela {
    int largura = 0;
    int altura = 0;
};

namespace {

Janela janela_aberta;
bool aberta = false;

} // namespace

// A página já pôs o conteúdo (o do jogo ou o do pacote) na pasta de
// trabalho e traduziu os parâmetros em opções.
int PreparaLinhaDeComando(int&, char**&)
{
    return -1;
}

void PreparaPlataforma(const Opcoes& opcoes)
{
    // O navegador só dá a tela cheia a um gesto: ela vem no primeiro clique.
    if (opcoes.tela_cheia)
        quelvar_pede_tela_cheia();
}

bool IniciaSistema()
{
    return true;
}

Janela* AbreJanela(int largura, int altura, const char* titulo)
{
    if (aberta)
        return nullptr;
    quelvar_abre_tela(largura, altura, titulo);
    janela_aberta = Janela{largura, altura};
    aberta = true;
    return &janela_aberta;
}

void FechaJanela(Janela* janela)
{
    if (janela == nullptr || !aberta)
        return;
    quelvar_fecha_tela();
    aberta = false;
}

void MostraImagem(const Figura* figura, int x, int y)
{
    if (aberta && figura != nullptr)
        quelvar_desenha(figura->id, x, y);
}

bool IniciaPrimitivas()
{
    return true;
}

// --- Eventos --------------------------------------------------------------
// O html5.h chama os tratadores no meio do evento do navegador; eles só
// anotam e acordam a espera (que não pode voltar com código do wasm na
// pilha: o acordar fica para depois do tratador).

namespace {

struct Toque {
    bool solta; // false: botão apertado
    int x;      // pixels CSS dentro do canvas
    int y;
};
std::deque<Toque> pendentes;
bool tratadores_ligados = false;

void Anota(bool solta, int x, int y)
{
    if (!aberta)
        return;
    pendentes.push_back(Toque{solta, x, y});
    quelvar_avisa_evento();
}

EM_BOOL TrataMouse(int tipo, const EmscriptenMouseEvent* e, void*)
{
    const bool solta = tipo == EMSCRIPTEN_EVENT_MOUSEUP;
    // O som só começa dentro de um gesto: o AudioContext volta aqui.
    if (!solta)
        quelvar_acorda_voz();
    Anota(solta, static_cast<int>(e->targetX), static_cast<int>(e->targetY));
    return EM_FALSE;
}

// Um toque é um clique. Tratado aqui, o navegador não gera também os
// eventos de mouse dele (o que daria dois cliques) nem rola ou amplia a página.
EM_BOOL TrataToque(int tipo, const EmscriptenTouchEvent* e, void*)
{
    const bool solta = tipo == EMSCRIPTEN_EVENT_TOUCHEND;
    // No toque, o gesto que libera o som é o fim dele, não o começo.
    quelvar_acorda_voz();
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (t.isChanged && tipo != EMSCRIPTEN_EVENT_TOUCHCANCEL)
            Anota(solta, static_cast<int>(t.targetX), static_cast<int>(t.targetY));
    }
    return EM_TRUE;
}

// De pixels CSS do canvas ampliado para os pixels do jogo.
void ParaPixelsDoJogo(int& x, int& y)
{
    double w = 0, h = 0;
    if (emscripten_get_element_css_size("#tela", &w, &h) != EMSCRIPTEN_RESULT_SUCCESS || w <= 0 || h <= 0)
        return;
    x = static_cast<int>(std::floor(x * janela_aberta.largura / w));
    y = static_cast<int>(std::floor(y * janela_aberta.altura / h));
}

} // namespace

const char* PreparaEventos(Janela*)
{
    if (!tratadores_ligados) {
        emscripten_set_mousedown_callback("#tela", nullptr, EM_FALSE, TrataMouse);
        emscripten_set_mouseup_callback("#tela", nullptr, EM_FALSE, TrataMouse);
        emscripten_set_touchstart_callback("#tela", nullptr, EM_FALSE, TrataToque);
        emscripten_set_touchend_callback("#tela", nullptr, EM_FALSE, TrataToque);
        emscripten_set_touchcancel_callback("#tela", nullptr, EM_FALSE, TrataToque);
        tratadores_ligados = true;
    }
    // Como a fila nova de uma janela nova: o que veio antes não vale.
    pendentes.clear();
    return nullptr;
}

bool EsperaSoltura(Janela*, int& x, int& y)
{
    // A página começa o jogo com os arquivos da tela inicial; o primeiro
    // clique espera o resto chegar (a tela já está à mostra, e os cliques
    // ficam na fila).
    EsqueceAdiantadas();
    quelvar_espera_conteudo();
    while (true) {
        while (!pendentes.empty()) {
            const Toque toque = pendentes.front();
            pendentes.pop_front();
            if (!toque.solta) {
                AcordaVoz();
                continue;
            }
            x = toque.x;
            y = toque.y;
            ParaPixelsDoJogo(x, y);
            return true;
        }
        quelvar_espera_evento();
    }
}

bool InicializarTempo()
{
    return true;
}

void ContaSegundos(Janela*, int segundos)
{
    // O canvas guarda o desenho: não há o que repintar enquanto conta.
    emscripten_sleep(static_cast<unsigned>(segundos) * 1000u);
}

void LiberaTempo() {}

// --- Som ------------------------------------------------------------------

namespace {

int adiamentos = 0;
bool som_adiado = false;
SomLido adiado;

void Toca(const SomLido& som)
{
    const CabecalhoWav& c = som.exame.cabecalho;
    // O Web Audio só aceita taxas de 3000 a 768000 Hz.
    if (!quelvar_toca(som.amostras.data(), static_cast<int>(som.amostras.size()), static_cast<int>(c.canais),
                      static_cast<int>(c.taxa), static_cast<int>(c.bits)))
        Avisa(FALHA_AUDIO);
}

} // namespace

void IniciaReprodutor() {}

const char* FalhaDoDispositivo()
{
    return quelvar_tem_audio() ? nullptr : FALHA_AUDIO;
}

void Reproduz(SomLido som)
{
    if (adiamentos > 0) {
        adiado = std::move(som);
        som_adiado = true;
        return;
    }
    Toca(som);
}

void AcordaVoz()
{
    quelvar_acorda_voz();
}

AdiamentoDoSom::AdiamentoDoSom()
{
    ++adiamentos;
}

AdiamentoDoSom::~AdiamentoDoSom()
{
    if (--adiamentos > 0 || !som_adiado)
        return;
    som_adiado = false;
    Toca(adiado);
    adiado = SomLido();
}

void EncerraPlataforma(int, bool)
{
    // A página mostra o fim quando main volta.
}

bool EncerraReprodutor()
{
    quelvar_encerra_som(1000);
    return true;
}

// --- Mensagens ------------------------------------------------------------

bool UsuarioUsaUtf8()
{
    // O console e a página leem UTF-8.
    return true;
}

void EscreveMensagem(const std::string& bytes, std::FILE* saida)
{
    // O console só mostra UTF-8: bytes de fora (um caminho de catálogo em
    // Latin-1) saem como a página os mostra na falha.
    const std::string texto = Utf8Valido(bytes) ? bytes : Latin1EmUtf8(bytes);
    quelvar_escreve(texto.data(), static_cast<int>(texto.size()), saida == stderr);
}

void MostraJanelaDeFalha(const std::string& cabecalho, const std::string& detalhe)
{
    quelvar_mostra_falha(cabecalho.c_str(), detalhe.c_str());
}
