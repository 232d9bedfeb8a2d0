// Conteúdo estragado na pasta de execução: arquivos que faltam, vazios,
// cortados ao meio ou de bytes ao acaso no lugar de figuras e sons, e
// catálogos que faltam ou com formato
// estranho, curtos, vazios, de lixo ou com palavras fora do alfabeto. Nada
// pode derrubar nem travar o jogo: status 0, stderr exato e, onde a falha
// não encerra o jogo, uma partida que segue.
#include "e2e_comum.h"

#include "Alfabeto.h"
#include "ArquivosFeitos.h"
#include "GravadorSom.h"
#include "Relogio.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

const std::string PASTA_CORES = QUELVAR_FIXTURE_CORES;
const std::string FIGURA_F05 = PASTA_FIGURAS + std::string("f05.jpg");

std::string LeOriginal(const std::string& relativo)
{
    std::ifstream entrada(PASTA_CORES + "/" + relativo, std::ios::binary);
    std::string conteudo((std::istreambuf_iterator<char>(entrada)), std::istreambuf_iterator<char>());
    if (!entrada.eof() && !entrada)
        throw std::runtime_error("não lê " + relativo);
    return conteudo;
}

// Semente fixa: o mesmo lixo a cada rodada, para a falha se repetir.
std::string BytesAoAcaso(size_t n, std::uint32_t semente)
{
    std::mt19937 gerador(semente);
    std::string bytes(n, '\0');
    for (char& b : bytes)
        b = static_cast<char>(gerador() & 0xFF);
    return bytes;
}

// O que uma consulta da entrada k devolve: ela mesma, a última quando o
// catálogo é curto, nada quando ele está vazio.
std::string Consulta(const std::vector<std::string>& entradas, int k)
{
    if (entradas.empty())
        return "";
    return entradas[std::min(static_cast<size_t>(k), entradas.size() - 1)];
}

std::string Junta(const std::vector<std::string>& entradas, const std::string& antes, const std::string& depois)
{
    std::string texto;
    for (const auto& e : entradas)
        texto += antes + e + depois;
    return texto;
}

bool Maiuscula(char c)
{
    return c >= 'A' && c <= 'Z';
}

std::string AvisoDePalavraLonga(const std::string& palavra)
{
    return palavra.size() > 10 ? "Palavra com mais de 10 letras: " + palavra + "\n" : "";
}

// Resumo de um stderr grande para as mensagens de falha.
std::string Resumo(const std::string& texto)
{
    if (texto.size() <= 200)
        return "\"" + texto + "\"";
    return std::to_string(texto.size()) + " bytes começando por \"" + texto.substr(0, 80) + "\"";
}

enum class Cenario {
    encerra_no_inicio, // a tela inicial falha e o programa sai
    encerra_ao_comecar, // Iniciar abre uma tela de jogo que falha
    pecas_sem_letra,
    pecas_sem_fundo,
    sem_tela_final,
    sons,
    inicio_e_sai,       // a tela inicial aparece inteira e Sair encerra
    joga_e_fecha,       // a tela de jogo aparece e é fechada
};

// Uma tela inicial ou de jogo que não se prepara encerra o jogo com status 1.
int StatusDo(Cenario cenario)
{
    return cenario == Cenario::encerra_no_inicio || cenario == Cenario::encerra_ao_comecar ? 1 : 0;
}

// Memória e tempo de um jogo, do começo ao fim. O pico (VmHWM) é lido de
// /proc enquanto o processo vive; como ele só cresce, a última leitura é o
// pico até ali.
class Medida {
public:
    explicit Medida(pid_t pid) : pid_(pid), inicio_(Agora()), fio_([this] { Amostra(); }) {}
    ~Medida() { Para(); }

    void Para()
    {
        if (fio_.joinable()) {
            parar_ = true;
            fio_.join();
            segundos_ = Agora() - inicio_;
        }
    }
    double Segundos() const { return segundos_; }
    double PicoMiB() const { return pico_kib_ / 1024.0; }

private:
    void Amostra()
    {
        while (!parar_) {
            pico_kib_ = std::max(pico_kib_, Processo::CampoStatusDe(pid_, "VmHWM"));
            Dorme(0.005);
        }
    }

    pid_t pid_;
    double inicio_;
    std::atomic<bool> parar_{false};
    long pico_kib_ = 0;
    double segundos_ = 0;
    std::thread fio_;
};

// Pico de um jogo normal do começo ao fim, com folga para a variação entre
// máquinas; nenhum conteúdo pode somar mais de 64 MiB a isso. Com os
// sanitizadores o processo todo é maior, e a memória liberada fica um tempo
// em quarentena antes de voltar a ser usada: lá só um exagero é pego.
#if defined(__SANITIZE_ADDRESS__)
constexpr double PICO_NORMAL_MIB = 192;
constexpr double PICO_MAXIMO_MIB = PICO_NORMAL_MIB + 160;
#else
constexpr double PICO_NORMAL_MIB = 96;
constexpr double PICO_MAXIMO_MIB = PICO_NORMAL_MIB + 64;
#endif

void ConfereMedida(const std::string& nome, Medida& medida)
{
    medida.Para();
    std::printf("[ medida   ] %s: %.2f s do começo ao fim, pico de %.1f MiB\n", nome.c_str(), medida.Segundos(),
                medida.PicoMiB());
    EXPECT_LT(medida.PicoMiB(), PICO_MAXIMO_MIB) << nome;
}

class ConteudoRuim : public JogoE2E {
protected:
    // Figura da tela de jogo, pela cor no meio dela.
    std::string FiguraNaTela(JanelaX w)
    {
        auto cor = x->LePixel(w, PONTO_FIGURA.x, PONTO_FIGURA.y);
        auto figura = cor ? kit.cores.ImagemMaisProxima(*cor) : std::nullopt;
        if (!figura || figura->rfind(PASTA_FIGURAS, 0) != 0)
            Falha("nenhuma figura na tela de jogo: " + (cor ? TextoCor(*cor) : std::string("?")));
        return *figura;
    }

    // Letra cuja figura está na peça i; vazio se não há figura de letra.
    std::optional<char> LetraNaPeca(JanelaX w, int i)
    {
        Ponto p = CentroDaPeca(i);
        auto cor = x->LePixel(w, p.x, p.y);
        return cor ? kit.LetraDaCor(*cor) : std::nullopt;
    }

    void Clica(JanelaX w, Ponto p) { x->Clica(w, p.x, p.y); }

    // Clica em Verificar e espera a tela inicial seguinte; sem figura final
    // (vazio) a contagem corre sem janela nenhuma.
    JanelaX VerificaEVolta(JanelaX inicio, JanelaX jogo_w, const std::string& figura_final)
    {
        Clica(jogo_w, PONTO_VERIFICAR);
        EsperaSumir(jogo_w);
        if (!figura_final.empty()) {
            EsperaSumir(EsperaTelaFinal(figura_final));
        } else {
            Dorme(1.0);
            EXPECT_TRUE(x->ProcuraJanelas(TITULO_FINAL, jogo->Pid()).empty()) << "tela final sem figura ficou aberta";
        }
        return EsperaTelaInicial(inicio);
    }

    // Joga o cenário até o ponto em que o programa termina ou é fechado.
    // `audivel`: o som da peça deve ser ouvido.
    void Joga(Cenario cenario, bool audivel)
    {
        switch (cenario) {
        case Cenario::encerra_no_inicio:
            break;
        case Cenario::encerra_ao_comecar: {
            JanelaX inicio = EsperaTelaInicial();
            Clica(inicio, PONTO_INICIAR);
            EsperaSumir(inicio);
            break;
        }
        case Cenario::pecas_sem_letra: {
            JanelaX w = Comeca(EsperaTelaInicial());
            JogaSemLetras(w);
            Fecha(w);
            break;
        }
        case Cenario::pecas_sem_fundo: {
            JanelaX w = Comeca(EsperaTelaInicial());
            Partida p = LePartida(w);
            std::vector<int> pecas = PecasDaPalavra(p);
            const int tamanho = static_cast<int>(p.palavra.size());
            for (int k = 0; k < 2; ++k) {
                int i = pecas[static_cast<size_t>(k)];
                Cor letra = CorDaLetra(p.letras[static_cast<size_t>(i)]);
                Clica(w, CentroDaPeca(i));
                ExigeCor(w, CentroDoEspaco(tamanho, k), letra, "letra no espaço " + std::to_string(k));
                ExigeCor(w, CentroDaPeca(i), letra, "peça " + std::to_string(i) + " sem fundo de peça");
            }
            Fecha(w);
            break;
        }
        case Cenario::sem_tela_final: {
            JanelaX inicio = EsperaTelaInicial();
            Clica(VerificaEVolta(inicio, Comeca(inicio), ""), PONTO_SAIR);
            break;
        }
        case Cenario::sons: {
            JanelaX w = Comeca(EsperaTelaInicial());
            Partida p = LePartida(w);
            GravadorSom som;
            som.Inicia();
            const double antes = Agora();
            TomaPeca(w, p, PecasDaPalavra(p)[0], 0);
            std::printf("[ medida   ] clique numa peça: letra no lugar em %.0f ms\n",
                        (Agora() - antes) * 1e3);
            Dorme(0.5);
            som.Para();
            EXPECT_EQ(som.TemSom(), audivel) << "som da peça";
            Fecha(w);
            break;
        }
        case Cenario::inicio_e_sai:
            Clica(EsperaTelaInicial(), PONTO_SAIR);
            break;
        case Cenario::joga_e_fecha:
            Fecha(Comeca(EsperaTelaInicial()));
            break;
        }
    }

    // Peças sem figura de letra: mostram o fundo da tela; tomar uma ainda a
    // apaga, e o espaço dela na palavra fica como estava.
    void JogaSemLetras(JanelaX w)
    {
        Cor fundo = CorDe(FUNDO_JOGO);
        for (int i = 0; i < 10; ++i)
            EXPECT_TRUE(PixelPerto(w, CentroDaPeca(i), fundo)) << "a peça " << i << " mostra uma figura";
        const std::string figura = FiguraNaTela(w);
        auto k = std::find(kit.figuras.begin(), kit.figuras.end(), figura) - kit.figuras.begin();
        int tamanho = static_cast<int>(kit.palavras.at(static_cast<size_t>(k)).size());
        Ponto espaco = CentroDoEspaco(tamanho, 0);
        Cor antes = x->LePixel(w, espaco.x, espaco.y).value();
        Clica(w, CentroDaPeca(4));
        ExigeCor(w, CentroDaPeca(4), CorDe(FUNDO_LETRA), "peça 4 apagada");
        Assenta();
        EXPECT_TRUE(PixelPerto(w, espaco, antes)) << "apareceu algo no espaço 0 da palavra";
    }
};

// --- Figuras e sons estragados ---

// Além de arquivos que faltam ou estragados, o que um pendrive traz no lugar
// de um arquivo: uma pasta, uma FIFO, um link para /dev/zero, um arquivo
// enorme.
enum class Estrago { falta, vazio, metade, ao_acaso, pasta, fifo, dev_zero, enorme };

void PrintTo(Estrago e, std::ostream* saida)
{
    static const char* const nomes[] = {"falta", "vazio", "metade", "ao_acaso", "pasta", "fifo", "dev_zero", "enorme"};
    *saida << nomes[static_cast<int>(e)];
}

// Um byte além do limite do jogo para o tipo do arquivo (figura ou som).
std::uintmax_t AlemDoLimite(const std::string& relativo)
{
    const bool som = relativo.size() > 4 && relativo.compare(relativo.size() - 4, 4, ".wav") == 0;
    return (som ? 32u : 64u) * (1u << 20) + 1;
}

// Tira o arquivo da cópia ou troca por uma versão estragada do original.
void Estraga(ProcessoJogo& jogo, const std::string& relativo, Estrago e)
{
    std::string original = LeOriginal(relativo);
    switch (e) {
    case Estrago::falta:
        jogo.Remove(relativo);
        break;
    case Estrago::vazio:
        jogo.Escreve(relativo, "");
        break;
    case Estrago::metade:
        jogo.Escreve(relativo, original.substr(0, original.size() / 2));
        break;
    case Estrago::ao_acaso:
        jogo.Escreve(relativo, BytesAoAcaso(original.size(), 2015));
        break;
    case Estrago::pasta:
        jogo.Remove(relativo);
        fs::create_directory(jogo.Pasta() / relativo);
        break;
    case Estrago::fifo:
        jogo.Remove(relativo);
        if (mkfifo((jogo.Pasta() / relativo).c_str(), 0644) != 0)
            throw std::runtime_error("mkfifo " + relativo);
        break;
    case Estrago::dev_zero:
        jogo.Remove(relativo);
        fs::create_symlink("/dev/zero", jogo.Pasta() / relativo);
        break;
    case Estrago::enorme:
        // Esparso: o começo do original e zeros que não ocupam disco.
        fs::resize_file(jogo.Pasta() / relativo, AlemDoLimite(relativo));
        break;
    }
}

struct Lugar {
    std::string nome;
    std::vector<std::string> arquivos; // estragados do mesmo jeito
    std::map<std::string, std::string> catalogos;
    Cenario cenario;
    std::string erro;            // stderr quando os arquivos não carregam
    bool metade_carrega = false; // o arquivo cortado ainda carrega
};

void PrintTo(const Lugar& l, std::ostream* saida)
{
    *saida << l.nome;
}

std::vector<std::string> TodasAsLetras()
{
    std::vector<std::string> letras;
    for (char c = 'A'; c <= 'Z'; ++c)
        letras.push_back(PASTA_LETRAS + std::string(1, c) + ".jpg");
    return letras;
}

const Lugar LUGARES[] = {
    {"tela_inicial", {FUNDO_INICIO}, {}, Cenario::encerra_no_inicio,
     "Falha ao carregar imagem 1.\n"},
    {"fundo_do_jogo", {FUNDO_JOGO}, {}, Cenario::encerra_ao_comecar, "Falha ao carregar imagem fundo.\n"},
    // todas as entradas apontam a mesma figura: o índice sorteado não importa
    {"figura",
     {FIGURA_F05},
     {{CATALOGO_FIGURAS, Repete(FIGURA_F05 + "\n", 28)}},
     Cenario::encerra_ao_comecar,
     FIGURA_F05},
    {"letras", TodasAsLetras(), {}, Cenario::pecas_sem_letra, ""},
    // duas peças tomadas, uma mensagem por peça
    {"fundo_da_letra", {FUNDO_LETRA}, {}, Cenario::pecas_sem_fundo, Repete("Falha ao carregar fundo da letra.\n", 2)},
    // a partida é perdida: a mensagem da figura triste, sem quebra de linha
    {"figuras_finais",
     {FIGURA_FELIZ, FIGURA_TRISTE},
     {},
     Cenario::sem_tela_final,
     "Falha ao carregar imagem final de triste"},
    // Iniciar, uma peça e o fechar da tela de jogo: três sons pedidos. Um
    // WAV cortado carrega: a Allegro completa com silêncio o que falta.
    {"sons", {SOM_LETRA, SOM_CLIQUE}, {}, Cenario::sons, Repete(SEM_SAMPLE, 3), true},
};

class ArquivoEstragado : public ConteudoRuim, public ::testing::WithParamInterface<std::tuple<Lugar, Estrago>> {};

TEST_P(ArquivoEstragado, FalhaComAMensagemCertaEOJogoSegueOndePode)
{
    const auto& [lugar, estrago] = GetParam();
    for (const auto& arquivo : lugar.arquivos)
        Estraga(*jogo, arquivo, estrago);
    for (const auto& [arquivo, conteudo] : lugar.catalogos)
        jogo->Escreve(arquivo, conteudo);
    const bool carrega = estrago == Estrago::metade && lugar.metade_carrega;
    Inicia();

    Medida medida(jogo->Pid());
    Joga(lugar.cenario, carrega);
    ResultadoJogo r = Termina(carrega ? 0 : StatusDo(lugar.cenario));
    ConfereMedida(::testing::UnitTest::GetInstance()->current_test_info()->name(), medida);
    EXPECT_EQ(r.erro, carrega ? "" : lugar.erro);
    // O que encerra o jogo também aparece numa janela, com a mesma mensagem.
    const bool encerra = lugar.cenario == Cenario::encerra_no_inicio || lugar.cenario == Cenario::encerra_ao_comecar;
    if (encerra && !carrega) {
        ASSERT_TRUE(aviso.has_value()) << "nenhuma janela de falha";
        EXPECT_EQ(aviso->detalhe, lugar.erro.substr(0, lugar.erro.find_last_not_of('\n') + 1));
    } else {
        EXPECT_FALSE(aviso.has_value()) << "janela de falha num jogo que seguiu";
    }
}

// Cada lugar com cada estrago. As figuras finais que faltam estão em
// e2e_falhas_teste.cpp, com o botão Verificar sem figura e as duas mensagens.
std::vector<std::tuple<Lugar, Estrago>> Casos()
{
    std::vector<std::tuple<Lugar, Estrago>> casos;
    for (const Lugar& lugar : LUGARES) {
        for (Estrago e : {Estrago::falta, Estrago::vazio, Estrago::metade, Estrago::ao_acaso, Estrago::pasta,
                          Estrago::fifo, Estrago::dev_zero, Estrago::enorme}) {
            if (lugar.cenario != Cenario::sem_tela_final || e != Estrago::falta)
                casos.emplace_back(lugar, e);
        }
    }
    return casos;
}

INSTANTIATE_TEST_SUITE_P(Conteudo, ArquivoEstragado, ::testing::ValuesIn(Casos()),
                         [](const auto& info) {
                             std::ostringstream nome;
                             nome << std::get<0>(info.param).nome << "_";
                             PrintTo(std::get<1>(info.param), &nome);
                             return nome.str();
                         });

// --- Figuras em PNG, BMP, TGA e PCX em cada papel ---
// O conteúdo decide o formato, como no add-on: nos caminhos fixos (que
// terminam em .jpg) a figura convertida fica no mesmo nome; nos catálogos, o
// arquivo novo tem a extensão do formato e o catálogo aponta para ele.

const char* const FORMATOS[] = {"png", "bmp", "tga", "pcx"};

// A figura `relativo` da cópia convertida para o formato (pelo Pillow);
// devolve o caminho novo, relativo à pasta do jogo.
std::string Converte(ProcessoJogo& jogo, const std::string& relativo, const std::string& formato, bool mesmo_nome)
{
    const std::string novo = mesmo_nome ? relativo : relativo.substr(0, relativo.rfind('.') + 1) + formato;
    const fs::path saida = jogo.Pasta() / novo;
    const fs::path temporario = saida.string() + ".convertido";
    std::string maiusculo = formato;
    std::transform(maiusculo.begin(), maiusculo.end(), maiusculo.begin(), [](char c) { return static_cast<char>(c - 'a' + 'A'); });
    const std::string comando = "/usr/bin/python3 '" QUELVAR_RAIZ "/tests/gera_corpus.py' --converte '" +
                                (jogo.Pasta() / relativo).string() + "' '" + temporario.string() + "' " + maiusculo;
    if (std::system(comando.c_str()) != 0)
        throw std::runtime_error("não converteu: " + comando);
    fs::rename(temporario, saida);
    if (!mesmo_nome)
        jogo.Remove(relativo);
    return novo;
}

// Converte os arquivos do lugar (o primeiro dos LUGARES com o nome) e
// devolve os caminhos novos.
std::vector<std::string> ConverteLugar(ProcessoJogo& jogo, const Lugar& lugar, const std::string& formato)
{
    const bool catalogo = lugar.nome == "figura" || lugar.nome == "letras";
    std::vector<std::string> novos;
    for (const auto& arquivo : lugar.arquivos)
        novos.push_back(Converte(jogo, arquivo, formato, !catalogo));
    if (lugar.nome == "figura") {
        // Todas as entradas com a mesma figura e a palavra dela.
        jogo.Escreve(CATALOGO_FIGURAS, Repete(novos.front() + "\n", 28));
        jogo.Escreve(CATALOGO_PALAVRAS, Repete(CatalogoDoKit(CATALOGO_PALAVRAS).at(5) + "\n", 28));
    }
    if (lugar.nome == "letras")
        jogo.Escreve(CATALOGO_ALFABETO, Junta(novos, "", "\n"));
    for (const auto& [arquivo, conteudo] : lugar.catalogos) {
        if (!(lugar.nome == "figura" && arquivo == CATALOGO_FIGURAS))
            jogo.Escreve(arquivo, conteudo);
    }
    return novos;
}

using FormatoNoLugar = std::tuple<Lugar, std::string>;

class FiguraEmOutroFormato : public ConteudoRuim, public ::testing::WithParamInterface<FormatoNoLugar> {
protected:
    // Joga até ver a figura do lugar na tela, com as cores dela.
    void JogaVendo(const Lugar& lugar)
    {
        if (lugar.nome == "tela_inicial") {
            Clica(EsperaTelaInicial(), PONTO_SAIR); // as quatro figuras conferidas
            return;
        }
        JanelaX inicio = EsperaTelaInicial();
        JanelaX w = Comeca(inicio);
        if (lugar.nome == "figura") {
            EXPECT_EQ(FiguraNaTela(w), FIGURA_F05);
        }
        if (lugar.nome == "figuras_finais") {
            Clica(VerificaEVolta(inicio, w, FIGURA_TRISTE), PONTO_SAIR);
            return;
        }
        // Letras nas peças, uma tomada, a peça apagada pelo fundo da letra.
        Partida p = LePartida(w);
        TomaPeca(w, p, PecasDaPalavra(p)[0], 0);
        Fecha(w);
    }
};

TEST_P(FiguraEmOutroFormato, CarregaEAparece)
{
    const auto& [lugar, formato] = GetParam();
    ConverteLugar(*jogo, lugar, formato);
    Inicia();
    JogaVendo(lugar);
    ResultadoJogo r = TerminaBem();
    EXPECT_EQ(r.erro, "");
}

// Só o cabeçalho do arquivo convertido (20 bytes): o desfecho de uma figura
// que não carrega, como com um JPEG estragado.
TEST_P(FiguraEmOutroFormato, SoOCabecalhoFalhaComAMensagemDoLugar)
{
    const auto& [lugar, formato] = GetParam();
    for (const auto& novo : ConverteLugar(*jogo, lugar, formato))
        jogo->Escreve(novo, LeArquivo(jogo->Pasta() / novo).substr(0, 20));
    Inicia();
    Joga(lugar.cenario, false);
    ResultadoJogo r = Termina(StatusDo(lugar.cenario));
    // A mensagem da figura do jogo é o caminho dela, agora com a extensão
    // nova.
    std::string erro = lugar.erro;
    if (lugar.nome == "figura")
        erro = PASTA_FIGURAS + std::string("f05.") + formato;
    EXPECT_EQ(r.erro, erro);
    // O que encerra o jogo também aparece numa janela, com a mesma mensagem.
    if (StatusDo(lugar.cenario) != 0) {
        ASSERT_TRUE(aviso.has_value()) << "nenhuma janela de falha";
        EXPECT_EQ(aviso->detalhe, erro.substr(0, erro.find_last_not_of('\n') + 1));
    } else {
        EXPECT_FALSE(aviso.has_value()) << "janela de falha num jogo que seguiu";
    }
}

std::vector<FormatoNoLugar> FormatosNosLugares()
{
    std::vector<FormatoNoLugar> casos;
    for (const Lugar& lugar : LUGARES) {
        if (lugar.cenario == Cenario::sons)
            continue;
        for (const char* formato : FORMATOS)
            casos.emplace_back(lugar, formato);
    }
    return casos;
}

INSTANTIATE_TEST_SUITE_P(Formatos, FiguraEmOutroFormato, ::testing::ValuesIn(FormatosNosLugares()),
                         [](const auto& info) { return std::get<0>(info.param).nome + "_" + std::get<1>(info.param); });

// --- Catálogos com que a partida abre ---

enum class Fim { fecha, perde, ganha };

struct Catalogos {
    std::string nome;
    std::function<std::map<std::string, std::string>()> arquivos; // catálogo, conteúdo novo
    Fim fim;
};

void PrintTo(const Catalogos& c, std::ostream* saida)
{
    *saida << c.nome;
}

std::map<std::string, std::string> Reformata(const std::string& antes, const std::string& depois)
{
    std::map<std::string, std::string> novos;
    for (const char* arquivo : {CATALOGO_PALAVRAS, CATALOGO_FIGURAS, CATALOGO_ALFABETO})
        novos[arquivo] = Junta(CatalogoDoKit(arquivo), antes, depois);
    return novos;
}

// Cada palavra do catálogo original passada por `troca`.
std::map<std::string, std::string> Palavras(const std::function<std::string(std::string)>& troca)
{
    std::vector<std::string> novas;
    for (const auto& p : CatalogoDoKit(CATALOGO_PALAVRAS))
        novas.push_back(troca(p));
    return {{CATALOGO_PALAVRAS, Junta(novas, "", "\n")}};
}

class CatalogoJogado : public ConteudoRuim, public ::testing::WithParamInterface<Catalogos> {};

// A figura na tela diz quais índices podem ter sido sorteados; todos têm de
// dar a mesma palavra, e o resto (aviso, peças, espaços) segue dela.
TEST_P(CatalogoJogado, APalavraDaFiguraVaiParaAsPecas)
{
    const Catalogos& linha = GetParam();
    auto novos = linha.arquivos();
    for (const auto& [arquivo, conteudo] : novos)
        jogo->Escreve(arquivo, conteudo);
    auto catalogo = [&](const std::string& arquivo) {
        return novos.count(arquivo) ? Entradas(novos[arquivo]) : CatalogoDoKit(arquivo);
    };
    const auto figuras = catalogo(CATALOGO_FIGURAS);
    const auto palavras_linha = catalogo(CATALOGO_PALAVRAS);

    Inicia();
    JanelaX inicio = EsperaTelaInicial();
    JanelaX w = Comeca(inicio);
    const std::string figura = FiguraNaTela(w);
    std::set<std::string> candidatas;
    for (int k = 0; k < 28; ++k) {
        if (Consulta(figuras, k) == figura)
            candidatas.insert(Consulta(palavras_linha, k));
    }
    ASSERT_EQ(candidatas.size(), 1u) << "a figura " << figura << " não fixa uma palavra";
    // O jogo lê a palavra em UTF-8 e a guarda com um byte por letra.
    const std::string palavra = PalavraEmLetras(*candidatas.begin());
    std::string erro = jogo->ErroAteAgora();
    EXPECT_TRUE(erro == AvisoDePalavraLonga(palavra)) << "stderr: " << Resumo(erro);

    // As peças: as dez primeiras letras da palavra e letras de enchimento
    // (de A a Z). Fora de A-Z a peça fica com o fundo da tela.
    const std::string dez = palavra.substr(0, 10);
    std::array<std::optional<char>, 10> pecas;
    std::multiset<char> mostradas, esperadas;
    int sem_letra = 0;
    for (int i = 0; i < 10; ++i) {
        pecas[static_cast<size_t>(i)] = LetraNaPeca(w, i);
        if (pecas[static_cast<size_t>(i)]) {
            mostradas.insert(*pecas[static_cast<size_t>(i)]);
        } else {
            ++sem_letra;
            EXPECT_TRUE(PixelPerto(w, CentroDaPeca(i), CorDe(FUNDO_JOGO))) << "a peça " << i << " mostra outra figura";
        }
    }
    for (char c : dez) {
        if (Maiuscula(c))
            esperadas.insert(c);
    }
    EXPECT_EQ(sem_letra, static_cast<int>(dez.size() - esperadas.size())) << "peças sem figura de letra";
    EXPECT_TRUE(std::includes(mostradas.begin(), mostradas.end(), esperadas.begin(), esperadas.end()))
        << "faltam letras de " << Resumo(palavra) << " nas peças";
    if (dez.size() == 10) {
        EXPECT_EQ(mostradas, esperadas) << "as peças não são as dez primeiras letras";
    }

    // Toma uma peça por letra, na ordem da palavra; cada uma se apaga.
    const int tamanho = static_cast<int>(palavra.size());
    std::array<bool, 10> tomada{};
    std::vector<std::pair<Ponto, std::optional<Cor>>> espacos; // ponto, cor esperada
    for (size_t k = 0; k < dez.size(); ++k) {
        char c = dez[k];
        int i = 0;
        while (i < 10
               && (tomada[static_cast<size_t>(i)]
                   || (Maiuscula(c) ? pecas[static_cast<size_t>(i)] != c : pecas[static_cast<size_t>(i)].has_value())))
            ++i;
        ASSERT_LT(i, 10) << "nenhuma peça para o byte " << k << " de " << Resumo(palavra);
        Ponto espaco = CentroDoEspaco(tamanho, static_cast<int>(k));
        // Só os espaços que cabem inteiros na janela.
        if (espaco.x - 34 >= 0 && espaco.x + 34 < 800) {
            Cor antes = x->LePixel(w, espaco.x, espaco.y).value();
            espacos.emplace_back(espaco, Maiuscula(c) ? CorDaLetra(c) : antes);
        }
        Clica(w, CentroDaPeca(i));
        ExigeCor(w, CentroDaPeca(i), CorDe(FUNDO_LETRA), "peça " + std::to_string(i) + " apagada");
        tomada[static_cast<size_t>(i)] = true;
    }
    // Palavra completa: outra peça não conta mais, mesmo que as letras
    // tomadas não tivessem figura.
    int sobra = static_cast<int>(std::find(tomada.begin(), tomada.end(), false) - tomada.begin());
    std::optional<Cor> cor_sobra;
    if (sobra < 10) {
        cor_sobra = x->LePixel(w, CentroDaPeca(sobra).x, CentroDaPeca(sobra).y);
        Clica(w, CentroDaPeca(sobra));
    }
    Assenta();
    for (const auto& [espaco, cor] : espacos)
        EXPECT_TRUE(PixelPerto(w, espaco, *cor)) << "espaço em (" << espaco.x << ", " << espaco.y << ")";
    if (cor_sobra) {
        EXPECT_TRUE(PixelPerto(w, CentroDaPeca(sobra), *cor_sobra)) << "a peça " << sobra << " contou a mais";
    }

    switch (linha.fim) {
    case Fim::fecha:
        Fecha(w);
        break;
    case Fim::perde:
        Clica(VerificaEVolta(inicio, w, FIGURA_TRISTE), PONTO_SAIR);
        break;
    case Fim::ganha:
        Clica(VerificaEVolta(inicio, w, FIGURA_FELIZ), PONTO_SAIR);
        break;
    }
    ResultadoJogo r = TerminaBem();
    erro = r.erro;
    EXPECT_TRUE(erro == AvisoDePalavraLonga(palavra)) << "stderr: " << Resumo(erro);
}

std::string Minusculas(std::string p)
{
    std::transform(p.begin(), p.end(), p.begin(), [](char c) { return static_cast<char>(c - 'A' + 'a'); });
    return p;
}

std::string VogaisEmDigitos(std::string p)
{
    static const std::map<char, char> troca = {{'A', '4'}, {'E', '3'}, {'I', '1'}, {'O', '0'}};
    for (char& c : p) {
        if (troca.count(c))
            c = troca.at(c);
    }
    return p;
}

// 28 palavras de 11 a 20 letras; as dez primeiras de cada uma são distintas.
std::string PalavrasLongas()
{
    std::string texto;
    for (int k = 0; k < 28; ++k) {
        for (int i = 0; i < 11 + k % 10; ++i)
            texto += static_cast<char>('A' + (k + i) % 26);
        texto += "\n";
    }
    return texto;
}

// Uma palavra só, de 1 MiB de letras de A a Z.
std::string PalavraDeUmMega()
{
    std::string palavra = BytesAoAcaso(1 << 20, 13);
    for (char& c : palavra)
        c = static_cast<char>('A' + static_cast<unsigned char>(c) % 26);
    return palavra + "\n";
}

// Num pacote de 26 letras, cada acentuada é uma peça sem figura.
// HIPOPÓTAMO tem dez letras e onze bytes: cabe nas dez peças.
const char* const ACENTUADAS =
    "AÇÚCAR\nCORAÇÃO\nMAMÃO\nPÃO\nLIMÃO\nMAÇÃ\nAVIÃO\nÔNIBUS\nÁRVORE\nPÊSSEGO\nABÓBORA\nCAFÉ\nJACARÉ\nSOFÁ\n"
    "BALÃO\nFOGÃO\nLEÃO\nÓCULOS\nMÚSICA\nPÁSSARO\nCÂMERA\nLÂMPADA\nCHAPÉU\nPICOLÉ\nBEBÊ\nAVÔ\nHIPOPÓTAMO\nCALÇÃO\n";

INSTANTIATE_TEST_SUITE_P(
    Catalogos, CatalogoJogado,
    ::testing::Values(
        // formatos que leem igual ao original: a partida é ganha
        Catalogos{"crlf", [] { return Reformata("", "\r\n"); }, Fim::ganha},
        Catalogos{"tabulacoes", [] { return Reformata("\t", "\t\t\n"); }, Fim::ganha},
        Catalogos{"uma_linha_sem_quebra_final", [] { return Reformata(" ", ""); }, Fim::ganha},
        // salvos como "UTF-8" no Bloco de Notas do Windows
        Catalogos{"bloco_de_notas_com_bom",
                  [] {
                      auto novos = Reformata("", "\r\n");
                      for (auto& [arquivo, texto] : novos)
                          texto = "\xEF\xBB\xBF" + texto;
                      return novos;
                  },
                  Fim::ganha},
        // cinco entradas: do índice 4 em diante vale a última, nos dois
        Catalogos{"cinco_entradas",
                  [] {
                      std::map<std::string, std::string> novos;
                      for (const char* arquivo : {CATALOGO_PALAVRAS, CATALOGO_FIGURAS}) {
                          auto e = CatalogoDoKit(arquivo);
                          novos[arquivo] = Junta({e.begin(), e.begin() + 5}, "", "\n");
                      }
                      return novos;
                  },
                  Fim::fecha},
        // sem palavra: dez peças de enchimento, nenhuma se toma, sempre perde
        Catalogos{"palavras_vazio", [] { return std::map<std::string, std::string>{{CATALOGO_PALAVRAS, ""}}; },
                  Fim::perde},
        Catalogos{"palavras_lixo",
                  [] { return std::map<std::string, std::string>{{CATALOGO_PALAVRAS, BytesAoAcaso(4096, 7)}}; },
                  Fim::fecha},
        Catalogos{"palavras_longas",
                  [] { return std::map<std::string, std::string>{{CATALOGO_PALAVRAS, PalavrasLongas()}}; }, Fim::fecha},
        // o aviso leva a palavra inteira; as peças, as dez primeiras letras
        Catalogos{"palavra_de_um_mega",
                  [] { return std::map<std::string, std::string>{{CATALOGO_PALAVRAS, PalavraDeUmMega()}}; },
                  Fim::fecha},
        Catalogos{"minusculas", [] { return Palavras(Minusculas); }, Fim::fecha},
        Catalogos{"digitos", [] { return Palavras(VogaisEmDigitos); }, Fim::fecha},
        Catalogos{"acentos_utf8",
                  [] { return std::map<std::string, std::string>{{CATALOGO_PALAVRAS, ACENTUADAS}}; }, Fim::fecha}),
    [](const auto& info) { return info.param.nome; });

// --- Catálogo de figuras que não dá figura: a tela de jogo escreve o
// caminho lido e fecha. Sem saber o índice sorteado, o stderr tem de ser a
// consulta de algum índice de 0 a 27.

struct Figuras {
    std::string nome;
    std::function<std::optional<std::string>()> conteudo; // nullopt: o catálogo falta
};

void PrintTo(const Figuras& f, std::ostream* saida)
{
    *saida << f.nome;
}

class CatalogoSemFigura : public ConteudoRuim, public ::testing::WithParamInterface<Figuras> {};

TEST_P(CatalogoSemFigura, EscreveOCaminhoLidoESai)
{
    const std::optional<std::string> conteudo = GetParam().conteudo();
    if (conteudo)
        jogo->Escreve(CATALOGO_FIGURAS, *conteudo);
    else
        jogo->Remove(CATALOGO_FIGURAS);
    const auto entradas = Entradas(conteudo.value_or(""));
    std::set<std::string> possiveis;
    for (int k = 0; k < 28; ++k)
        possiveis.insert(Consulta(entradas, k));

    Inicia();
    JanelaX inicio = EsperaTelaInicial();
    Clica(inicio, PONTO_INICIAR);
    EsperaSumir(inicio);
    ResultadoJogo r = Termina(1);
    std::string erro = r.erro;
    EXPECT_EQ(possiveis.count(erro), 1u) << "stderr: " << Resumo(erro) << "; esperado, entre "
                                         << possiveis.size() << ": " << Resumo(*possiveis.begin());
    // Sem caminho nenhum, a janela ainda diz o que faltou.
    ASSERT_TRUE(aviso.has_value()) << "nenhuma janela de falha";
    if (erro.empty()) {
        EXPECT_EQ(aviso->detalhe, "Falha ao carregar a figura da palavra.");
    }
}

// Um só token de 1 MiB, de bytes ao acaso sem brancos.
std::string TokenDeUmMega()
{
    std::string token = BytesAoAcaso(1 << 20, 11);
    for (char& c : token) {
        if (Branco(c))
            c = 'x';
    }
    return token;
}

INSTANTIATE_TEST_SUITE_P(
    Catalogos, CatalogoSemFigura,
    ::testing::Values(Figuras{"falta", [] { return std::optional<std::string>(); }},
                      Figuras{"vazio", [] { return std::optional<std::string>(""); }},
                      Figuras{"so_brancos", [] { return std::optional<std::string>(" \r\n\t\n\v\f  \n"); }},
                      Figuras{"lixo", [] { return std::optional<std::string>(BytesAoAcaso(4096, 3)); }},
                      Figuras{"token_de_um_mega", [] { return std::optional<std::string>(TokenDeUmMega()); }}),
    [](const auto& info) { return info.param.nome; });

// --- Catálogo de letras que não dá figura: as peças ficam sem desenho e o
// jogo segue, sem mensagem.

class CatalogoSemLetras : public ConteudoRuim, public ::testing::WithParamInterface<Figuras> {};

TEST_P(CatalogoSemLetras, PecasSemDesenhoEOJogoSegue)
{
    jogo->Escreve(CATALOGO_ALFABETO, GetParam().conteudo().value());
    Inicia();
    JanelaX w = Comeca(EsperaTelaInicial());
    JogaSemLetras(w);
    Fecha(w);
    ResultadoJogo r = TerminaBem();
    EXPECT_EQ(r.erro, "");
}

INSTANTIATE_TEST_SUITE_P(Catalogos, CatalogoSemLetras,
                         ::testing::Values(Figuras{"vazio", [] { return std::optional<std::string>(""); }},
                                           Figuras{"lixo",
                                                   [] { return std::optional<std::string>(BytesAoAcaso(4096, 5)); }}),
                         [](const auto& info) { return info.param.nome; });

// --- Arquivos que pacotes de verdade trazem: figuras que declaram tamanhos
// absurdos, JPEGs que todo visualizador mostra apesar de um aviso, WAVs com
// cabeçalhos que mentem, catálogos que não são arquivos ---

// Bytes soltos antes do marcador de fim: a figura inteira já foi lida.
std::string BytesAntesDoFim(std::string jpeg)
{
    return jpeg.insert(jpeg.size() - 2, "lixo de editor");
}

// JFIF 2.01, que nenhuma norma define mas câmeras e editores escrevem.
std::string Jfif201(std::string jpeg)
{
    if (jpeg.compare(6, 5, std::string("JFIF\0", 5)) != 0)
        throw std::runtime_error("JPEG sem JFIF");
    jpeg[11] = 2;
    jpeg[12] = 1;
    return jpeg;
}

std::string AmostrasDoClique()
{
    return LeOriginal(SOM_LETRA).substr(44);
}

const char* const SONS[] = {SOM_LETRA, SOM_CLIQUE};

// Os dois sons do jogo trocados pelo mesmo WAV: só ele pode soar.
void Sons(ProcessoJogo& jogo, const std::string& wav)
{
    for (const char* som : SONS)
        jogo.Escreve(som, wav);
}

// Os dois sons trocados por um WAV de `segundos` de silêncio, esparso (não
// ocupa disco).
void SonsLongos(ProcessoJogo& jogo, double segundos)
{
    const std::uint32_t bytes = static_cast<std::uint32_t>(segundos * 88200);
    Sons(jogo, Wav("", bytes + 36, bytes));
    for (const char* som : SONS)
        fs::resize_file(jogo.Pasta() / som, 44 + std::uintmax_t(bytes));
}

void Fifo(ProcessoJogo& jogo, const std::string& relativo)
{
    jogo.Remove(relativo);
    if (mkfifo((jogo.Pasta() / relativo).c_str(), 0644) != 0)
        throw std::runtime_error("mkfifo " + relativo);
}

void TodasAsFiguras(ProcessoJogo& jogo, const std::string& conteudo)
{
    jogo.Escreve(CATALOGO_FIGURAS, Repete(FIGURA_F05 + "\n", 28));
    jogo.Escreve(FIGURA_F05, conteudo);
}

struct ArquivoReal {
    std::string nome;
    std::function<void(ProcessoJogo&)> prepara;
    Cenario cenario;
    std::string erro;    // stderr exato, sem filtro nenhum
    bool audivel = false;
};

void PrintTo(const ArquivoReal& a, std::ostream* saida)
{
    *saida << a.nome;
}

class ArquivoDeVerdade : public ConteudoRuim, public ::testing::WithParamInterface<ArquivoReal> {};

TEST_P(ArquivoDeVerdade, ODesfechoEODeUmArquivoQueCarregaOuQueFalta)
{
    const ArquivoReal& a = GetParam();
    a.prepara(*jogo);
    Inicia();
    Medida medida(jogo->Pid());
    Joga(a.cenario, a.audivel);
    ResultadoJogo r = Termina(StatusDo(a.cenario));
    ConfereMedida(a.nome, medida);
    EXPECT_EQ(r.erro, a.erro);
}

INSTANTIATE_TEST_SUITE_P(
    Conteudo, ArquivoDeVerdade,
    ::testing::Values(
        // 2 KB que declaram 23000 x 23000 pixels (2 GiB de imagem)
        ArquivoReal{"jpeg_de_23000_pixels",
                    [](ProcessoJogo& j) { TodasAsFiguras(j, DeclaraTamanho(LeOriginal(FIGURA_F05), 23000, 23000)); },
                    Cenario::encerra_ao_comecar, FIGURA_F05},
        ArquivoReal{"jpeg_progressivo_de_65500_pixels",
                    [](ProcessoJogo& j) {
                        TodasAsFiguras(j, DeclaraTamanho(LeOriginal(FIGURA_F05), 65500, 65500, 0xC2));
                    },
                    Cenario::encerra_ao_comecar, FIGURA_F05},
        // um lado só além do limite, com poucos pixels no total
        ArquivoReal{"jpeg_de_9000_por_8",
                    [](ProcessoJogo& j) { TodasAsFiguras(j, DeclaraTamanho(LeOriginal(FIGURA_F05), 9000, 8)); },
                    Cenario::encerra_ao_comecar, FIGURA_F05},
        // avisos que não custam pixel: a figura aparece
        ArquivoReal{"jpeg_com_bytes_antes_do_fim",
                    [](ProcessoJogo& j) { j.Escreve(FUNDO_INICIO, BytesAntesDoFim(LeOriginal(FUNDO_INICIO))); },
                    Cenario::inicio_e_sai, ""},
        ArquivoReal{"jpeg_jfif_2_01", [](ProcessoJogo& j) { j.Escreve(FUNDO_INICIO, Jfif201(LeOriginal(FUNDO_INICIO))); },
                    Cenario::inicio_e_sai, ""},
        // tamanho RIFF negativo num WAV de 60 bytes: carrega os 16 bytes que tem
        ArquivoReal{"wav_riff_negativo",
                    [](ProcessoJogo& j) { Sons(j, Wav(std::string(16, '\0'), 0xFFFFFFF0u, 16)); },
                    Cenario::sons, ""},
        // gravado num pipe: declara 2 GiB, toca o que tem
        ArquivoReal{"wav_de_pipe",
                    [](ProcessoJogo& j) { Sons(j, Wav(AmostrasDoClique(), 0x7ffff024u, 0x7ffff000u)); },
                    Cenario::sons, "", true},
        // 31 MiB: abaixo do limite do arquivo; tocam os primeiros 4 MiB
        ArquivoReal{"wav_de_seis_minutos", [](ProcessoJogo& j) { SonsLongos(j, 369); },
                    Cenario::sons, ""},
        // 600 MiB: um som que não carrega
        // 600 MiB: sons que não carregam (Iniciar, a peça, o fechar)
        ArquivoReal{"wav_de_uma_hora", [](ProcessoJogo& j) { SonsLongos(j, 3600); }, Cenario::sons,
                    Repete(SEM_SAMPLE, 3)},
        // catálogos que não são arquivos comuns: como catálogos que faltam
        ArquivoReal{"palavras_fifo", [](ProcessoJogo& j) { Fifo(j, CATALOGO_PALAVRAS); }, Cenario::joga_e_fecha, ""},
        ArquivoReal{"path_img_fifo", [](ProcessoJogo& j) { Fifo(j, CATALOGO_FIGURAS); }, Cenario::encerra_ao_comecar, ""},
        ArquivoReal{"path_alfabeto_pasta",
                    [](ProcessoJogo& j) {
                        j.Remove(CATALOGO_ALFABETO);
                        fs::create_directory(j.Pasta() / CATALOGO_ALFABETO);
                    },
                    Cenario::pecas_sem_letra, ""}),
    [](const auto& info) { return info.param.nome; });

} // namespace
