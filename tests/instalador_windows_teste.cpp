// O instalador do Windows no Wine, como a escola o usa: instalação silenciosa
// (/S), os arquivos iguais aos do zip portátil (que joga descompactado em
// qualquer pasta), a chave de "Aplicativos e
// recursos", os três atalhos do menu Iniciar abrindo o jogo instalado com os
// argumentos e a pasta certos, e a desinstalação silenciosa que não deixa
// nada. Precisa do instalador e do zip de packaging/windows/monta.sh
// (QUELVAR_INSTALADOR_WINDOWS, QUELVAR_ZIP_WINDOWS) e do prefixo do Wine de
// .ci/portatil.sh (WINEPREFIX); sem eles, pula.
#include "Processo.h"
#include "TelasDoJogo.h"
#include "X11Teste.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string CHAVE = R"(HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quelvar)";
const std::string PASTA_WINDOWS = R"(C:\Program Files\Quelvar)";
const std::string MENU = "drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Quelvar";

std::string Variavel(const char* nome)
{
    const char* valor = std::getenv(nome);
    return valor == nullptr ? std::string() : std::string(valor);
}

struct Saida {
    FimDoProcesso fim;
    std::string saida;
};

// Um programa até o fim (no Wine ou não), com a saída em arquivo: o
// wineserver herdaria um pipe.
Saida Roda(const std::vector<std::string>& argumentos, const fs::path& temporaria, double prazo_s)
{
    Lancamento lancamento;
    lancamento.argumentos = argumentos;
    lancamento.saida = temporaria / "saida";
    lancamento.erro = temporaria / "erro";
    Processo processo;
    processo.Inicia(lancamento);
    auto fim = processo.Espera(prazo_s);
    if (!fim) {
        processo.Mata();
        ADD_FAILURE() << argumentos[0] << " " << argumentos[1] << " não terminou em " << prazo_s << " s";
        return {};
    }
    return {*fim, LeArquivo(lancamento.saida)};
}

// Caminhos relativos de tudo sob `raiz`, menos o que o próprio Wine muda
// sozinho (as pastas temporárias) e o registro do jogo do usuário, que é
// dele e fica (%LOCALAPPDATA%\Quelvar).
std::set<std::string> Arvore(const fs::path& raiz)
{
    std::set<std::string> nomes;
    for (const auto& item : fs::recursive_directory_iterator(raiz)) {
        const std::string relativo = fs::relative(item.path(), raiz).generic_string();
        if (relativo.find("/Temp") != std::string::npos || relativo.rfind("windows/temp", 0) == 0 ||
            relativo.find("AppData/Local/Quelvar") != std::string::npos)
            continue;
        nomes.insert(relativo);
    }
    return nomes;
}

// O que importa de um atalho .lnk (formato Shell Link): o alvo (o caminho
// local do LinkInfo), a pasta de trabalho e os argumentos.
struct Atalho {
    std::string alvo, pasta, argumentos;
};

std::optional<Atalho> LeAtalho(const fs::path& arquivo)
{
    const std::string d = LeArquivo(arquivo);
    size_t p = 0x4c;
    auto u16 = [&](size_t i) { return i + 2 <= d.size() ? static_cast<unsigned>(static_cast<unsigned char>(d[i]) | static_cast<unsigned char>(d[i + 1]) << 8) : 0u; };
    auto u32 = [&](size_t i) { return i + 4 <= d.size() ? u16(i) | u16(i + 2) << 16 : 0u; };
    if (d.size() < p || u32(0) != 0x4c)
        return std::nullopt;
    const unsigned flags = u32(0x14);
    Atalho atalho;
    if (flags & 0x1) // lista de IDs do alvo
        p += 2 + u16(p);
    if (flags & 0x2) { // LinkInfo, com o caminho local em ANSI
        const size_t inicio = p;
        const size_t local = inicio + u32(inicio + 16);
        if (local < d.size())
            atalho.alvo = d.c_str() + local;
        p += u32(inicio);
    }
    // As cadeias, nesta ordem, cada uma com a contagem na frente (UTF-16).
    const bool unicode = flags & 0x80;
    std::string* destinos[] = {nullptr, nullptr, &atalho.pasta, &atalho.argumentos, nullptr};
    const unsigned bits[] = {0x4, 0x8, 0x10, 0x20, 0x40};
    for (int i = 0; i < 5; ++i) {
        if (!(flags & bits[i]))
            continue;
        const size_t n = u16(p);
        p += 2;
        std::string texto;
        for (size_t k = 0; k < n; ++k) {
            const unsigned c = unicode ? u16(p + 2 * k) : static_cast<unsigned char>(d[p + k]);
            texto += c < 0x80 ? static_cast<char>(c) : '?';
        }
        p += unicode ? 2 * n : n;
        // O Wine conta o zero do fim; o Windows, não.
        while (!texto.empty() && texto.back() == '\0')
            texto.pop_back();
        if (p > d.size())
            return std::nullopt;
        if (destinos[i] != nullptr)
            *destinos[i] = texto;
    }
    return atalho;
}

// Os valores da chave, como o reg do Wine os lista ("    Nome    TIPO    valor").
std::map<std::string, std::string> Valores(const std::string& listagem)
{
    std::map<std::string, std::string> valores;
    std::istringstream linhas(listagem);
    std::string linha;
    while (std::getline(linhas, linha)) {
        if (!linha.empty() && linha.back() == '\r')
            linha.pop_back();
        const size_t tipo = linha.find("    REG_");
        if (linha.rfind("    ", 0) != 0 || tipo == std::string::npos)
            continue;
        const size_t valor = linha.find("    ", tipo + 4);
        valores[linha.substr(4, tipo - 4)] = valor == std::string::npos ? "" : linha.substr(valor + 4);
    }
    return valores;
}

// O pixel de uma figura do jogo, pelo Pillow do sistema (JPEG de referência).
Cor PixelDaFigura(const fs::path& figura, int x, int y, const fs::path& temporaria)
{
    const Saida lida = Roda({"/usr/bin/python3", "-c",
                             "import sys; from PIL import Image; r, g, b = Image.open(sys.argv[1]).convert('RGB')"
                             ".getpixel((int(sys.argv[2]), int(sys.argv[3]))); print(r * 65536 + g * 256 + b)",
                             figura.string(), std::to_string(x), std::to_string(y)},
                            temporaria, 30);
    return static_cast<Cor>(std::stoul(lida.saida.empty() ? "0" : lida.saida));
}

class InstaladorWindows : public testing::Test {
protected:
    void SetUp() override
    {
        instalador = Variavel("QUELVAR_INSTALADOR_WINDOWS");
        zip = Variavel("QUELVAR_ZIP_WINDOWS");
        prefixo = Variavel("WINEPREFIX");
        if (instalador.empty() || zip.empty() || prefixo.empty())
            GTEST_SKIP() << "sem QUELVAR_INSTALADOR_WINDOWS, QUELVAR_ZIP_WINDOWS ou WINEPREFIX (.ci/portatil.sh)";
        temporaria = PastaTemporaria("instalador_windows");
        instalada = prefixo / "drive_c/Program Files/Quelvar";
    }
    void TearDown() override
    {
        if (!temporaria.empty())
            fs::remove_all(temporaria);
    }

    // O jogo aberto pelo atalho, como um clique no menu Iniciar: o processo
    // dele roda com os argumentos e na pasta do atalho.
    void AbrePeloAtalho(const std::string& nome, const std::vector<std::string>& argumentos)
    {
        SCOPED_TRACE(nome);
        std::vector<std::string> esperados = {PASTA_WINDOWS + R"(\quelvar.exe)"};
        esperados.insert(esperados.end(), argumentos.begin(), argumentos.end());
        Joga({"wine", "start", "/wait", "/unix", (prefixo / MENU / nome).string()}, esperados, instalada, true);
    }

    // O jogo aberto por `comando` mostra a tela inicial com as figuras de
    // `pasta`, com a linha de comando esperada (se dada) e, se `comecou_nela`,
    // aberto já nela (o Wine só põe a pasta de trabalho do processo no /proc
    // quando o cria); o fechar da janela o encerra com 0.
    void Joga(const std::vector<std::string>& comando, const std::optional<std::vector<std::string>>& esperados,
              const fs::path& pasta, bool comecou_nela)
    {
        Lancamento lancamento;
        lancamento.argumentos = comando;
        lancamento.pasta = temporaria;
        lancamento.saida = temporaria / "jogo_saida";
        lancamento.erro = temporaria / "jogo_erro";
        Processo jogo;
        jogo.Inicia(lancamento);
        X11Teste x;
        const auto janela = x.EsperaJanela(TITULO, 60);
        ASSERT_NE(janela, NENHUMA_JANELA) << "a janela do jogo não apareceu";
        const pid_t pid = x.PidDa(janela);
        // O Wine reescreve a linha de comando no lugar da sua e completa o
        // resto com cadeias vazias.
        std::vector<std::string> lidos = Processo::ArgumentosDe(pid);
        while (!lidos.empty() && lidos.back().empty())
            lidos.pop_back();
        if (esperados) {
            EXPECT_EQ(lidos, *esperados);
        }
        std::error_code erro;
        if (comecou_nela) {
            EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(pid) + "/cwd", erro), pasta);
        }
        const bool cheia = std::count(lidos.begin(), lidos.end(), "--tela-cheia") > 0;
        const bool sem_sair = std::count(lidos.begin(), lidos.end(), "--sem-sair") > 0;

        // Na janela, a moldura que o Wine desenha sem gerenciador de janelas
        // fica em volta: o jogo começa depois da borda e da barra de título.
        if (cheia) {
            x.UsaTelaCheia(x.LarguraDaTela(), x.AlturaDaTela());
        } else {
            x.UsaMolduraDentro();
        }
        const fs::path figuras = pasta / "Imagens/Tela_Inicial";
        struct {
            Ponto ponto;
            fs::path figura;
            Ponto na_figura;
        } provas[] = {
            {{5, 5}, figuras / "fundo_tela_inicial.jpg", {5, 5}},
            {{790, 590}, figuras / "fundo_tela_inicial.jpg", {790, 590}},
            {PONTO_INICIAR, figuras / "botao_iniciar.jpg", {150, 50}},
            // Sem o Sair, o fundo fica no lugar dele.
            {PONTO_SAIR, sem_sair ? figuras / "fundo_tela_inicial.jpg" : figuras / "bota_sair.jpg",
             sem_sair ? PONTO_SAIR : Ponto{150, 50}},
        };
        // A primeira figura espera o primeiro uso do WIC num prefixo novo (~10 s).
        double prazo = 30;
        for (const auto& prova : provas) {
            const Cor esperada = PixelDaFigura(prova.figura, prova.na_figura.x, prova.na_figura.y, temporaria);
            EXPECT_TRUE(x.EsperaCor(janela, prova.ponto.x, prova.ponto.y, esperada, 24, std::exchange(prazo, 2)))
                << prova.figura.filename() << " em (" << prova.ponto.x << ", " << prova.ponto.y << "): esperada "
                << TextoCor(esperada) << ", lida "
                << TextoCor(x.LePixel(janela, prova.ponto.x, prova.ponto.y).value_or(0));
        }
        x.PedeFechar(janela);
        EXPECT_TRUE(x.EsperaSumir(janela, 30));
        const auto fim = jogo.Espera(30);
        ASSERT_TRUE(fim) << "o jogo não fechou";
        EXPECT_EQ(fim->status, 0);
    }

    fs::path instalador, zip, prefixo, temporaria, instalada;
};

TEST_F(InstaladorWindows, InstalaSemPerguntarJogaPelosAtalhosERemoveTudo)
{
    const std::set<std::string> antes = Arvore(prefixo / "drive_c");

    // Instala em silêncio, com os mesmos arquivos do zip portátil.
    ASSERT_EQ(Roda({"wine", instalador.string(), "/S"}, temporaria, 120).fim.status, 0);
    ASSERT_EQ(Roda({"unzip", "-q", zip.string(), "-d", (temporaria / "zip").string()}, temporaria, 60).fim.status, 0);
    std::set<std::string> esperados = Arvore(temporaria / "zip/Quelvar");
    esperados.insert("desinstalar.exe");
    EXPECT_EQ(Arvore(instalada), esperados);
    uintmax_t bytes = 0;
    for (const auto& item : fs::recursive_directory_iterator(temporaria / "zip/Quelvar")) {
        if (!item.is_regular_file())
            continue;
        bytes += item.file_size();
        const fs::path relativo = fs::relative(item.path(), temporaria / "zip/Quelvar");
        EXPECT_EQ(LeArquivo(instalada / relativo), LeArquivo(item.path())) << relativo;
    }

    // O zip joga onde for descompactado, mesmo aberto de outra pasta: o
    // jogo acha as figuras ao lado do .exe.
    {
        SCOPED_TRACE("zip");
        const fs::path pasta = temporaria / "zip/Quelvar";
        Joga({"wine", (pasta / "quelvar.exe").string()}, std::nullopt, pasta, false);
    }

    // "Aplicativos e recursos".
    const Saida chave = Roda({"wine", "reg", "query", CHAVE, "/reg:64"}, temporaria, 60);
    ASSERT_EQ(chave.fim.status, 0) << "a chave de desinstalação não foi criada";
    auto valores = Valores(chave.saida);
    EXPECT_EQ(valores["DisplayName"], "Quelvar");
    EXPECT_EQ(valores["DisplayVersion"], QUELVAR_VERSAO);
    EXPECT_EQ(valores["Publisher"], "Equipe do Quelvar");
    EXPECT_EQ(valores["DisplayIcon"], PASTA_WINDOWS + R"(\quelvar.exe,0)");
    EXPECT_EQ(valores["UninstallString"], "\"" + PASTA_WINDOWS + R"(\desinstalar.exe")");
    EXPECT_EQ(valores["QuietUninstallString"], "\"" + PASTA_WINDOWS + R"(\desinstalar.exe" /S)");
    // Em KiB: o tamanho dos arquivos, arredondado por arquivo.
    const double kib = static_cast<double>(std::strtoul(valores["EstimatedSize"].c_str(), nullptr, 16));
    EXPECT_GT(kib, 0.95 * bytes / 1024);
    EXPECT_LT(kib, 1.10 * bytes / 1024 + 100);

    // Os atalhos do menu Iniciar: os nomes da entrada do menu do Linux.
    const struct {
        const char* nome;
        std::vector<std::string> argumentos;
    } atalhos[] = {
        {"Quelvar.lnk", {}},
        {"Quelvar - Tela cheia.lnk", {"--tela-cheia"}},
        {"Quelvar - Tela cheia sem o bot\xc3\xa3o Sair.lnk", {"--tela-cheia", "--sem-sair"}},
    };
    for (const auto& esperado : atalhos) {
        const auto atalho = LeAtalho(prefixo / MENU / esperado.nome);
        ASSERT_TRUE(atalho) << esperado.nome;
        std::string argumentos;
        for (const auto& a : esperado.argumentos)
            argumentos += (argumentos.empty() ? "" : " ") + a;
        EXPECT_EQ(atalho->alvo, PASTA_WINDOWS + R"(\quelvar.exe)") << esperado.nome;
        EXPECT_EQ(atalho->pasta, PASTA_WINDOWS) << esperado.nome;
        EXPECT_EQ(atalho->argumentos, argumentos) << esperado.nome;
    }
    for (const auto& atalho : atalhos)
        AbrePeloAtalho(atalho.nome, atalho.argumentos);

    // A desinstalação silenciosa: o desinstalador se copia para a pasta
    // temporária e segue de lá; a volta dele não é o fim.
    ASSERT_EQ(Roda({"wine", PASTA_WINDOWS + R"(\desinstalar.exe)", "/S"}, temporaria, 120).fim.status, 0);
    for (int i = 0; i < 300 && fs::exists(instalada); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fs::exists(instalada));
    EXPECT_NE(Roda({"wine", "reg", "query", CHAVE, "/reg:64"}, temporaria, 60).fim.status, 0)
        << "a chave de desinstalação ficou";
    const std::set<std::string> depois = Arvore(prefixo / "drive_c");
    std::vector<std::string> sobras, sumidos;
    std::set_difference(depois.begin(), depois.end(), antes.begin(), antes.end(), std::back_inserter(sobras));
    std::set_difference(antes.begin(), antes.end(), depois.begin(), depois.end(), std::back_inserter(sumidos));
    EXPECT_TRUE(sobras.empty()) << "ficou: " << testing::PrintToString(sobras);
    EXPECT_TRUE(sumidos.empty()) << "sumiu: " << testing::PrintToString(sumidos);
}

} // namespace
