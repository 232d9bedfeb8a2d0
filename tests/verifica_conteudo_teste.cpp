// verifica-conteudo rodado como o professor roda: confere a saída e o código
// de saída do programa.
#include "ArquivosFeitos.h"
#include "Locales.h"
#include "Processo.h"
#include "Relogio.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs the checker program as a child process and compares its exit code, stdout and stderr with
// literal text. Roda is the path for these runs: it starts the program with its output going to
// files, waits, and packs what it left into a Resultado. The expected codes are 0 for valid
// content, with or without warnings, 1 for problems found and 2 for unusable arguments. Later
// tests use a fixture that copies a valid package to a temporary folder, damages the copy and
// compares the report with the expected lines.
struct Resultado {
    // It is -1 when Espera gives no result or a signal ended the process, so a hang or a crash
    // cannot pass for the expected 0, 1 or 2.
    int codigo;
    // The same bytes as saida, cut at each newline. A missing final newline does not show here, so
    // tests that care about it compare saida.
    std::vector<std::string> linhas;
    std::string erro;
    std::string saida; // bytes exatos do stdout
};

// Values in ambiente win over the defaults set here. Each call has its own output folder and
// removes it before returning.
Resultado Roda(const std::vector<std::string>& argumentos,
               const std::map<std::string, std::optional<std::string>>& ambiente = {})
{
    const std::filesystem::path pasta = PastaTemporaria("quelvar_verifica");
    Lancamento l;
    l.argumentos = {VERIFICA_CONTEUDO};
    l.argumentos.insert(l.argumentos.end(), argumentos.begin(), argumentos.end());
    // O professor roda num terminal UTF-8, como as linhas esperadas aqui.
    l.ambiente = {{"LC_ALL", "C.UTF-8"}};
    // Applied after the default, so a caller that passes LC_ALL replaces C.UTF-8.
    for (const auto& [nome, valor] : ambiente)
        l.ambiente[nome] = valor;
    l.saida = pasta / "saida";
    l.erro = pasta / "erro";
    Processo p;
    p.Inicia(l);
    std::optional<FimDoProcesso> fim = p.Espera(60);
    // The files are read after Espera and before remove_all below; in another order the result
    // would be partial or empty.
    Resultado r{fim && !fim->por_sinal ? fim->status : -1, {}, LeArquivo(l.erro), LeArquivo(l.saida)};
    std::istringstream saida(LeArquivo(l.saida));
    for (std::string linha; std::getline(saida, linha);)
        r.linhas.push_back(linha);
    std::filesystem::remove_all(pasta);
    return r;
}

namespace fs = std::filesystem;

// Joins the path to QUELVAR_RAIZ, so the fixtures are not looked up from the folder where the test
// happens to run.
std::string Pasta(const std::string& relativa)
{
    return std::string(QUELVAR_RAIZ) + "/" + relativa;
}

} // namespace

// Também sem servidor de som: a ALSA e a OpenAL não escrevem no stderr.
TEST(VerificaConteudo, AceitaOConteudoDoJogoEAFixtureDeCores)
{
    // Points PulseAudio at a socket path that does not exist. Each folder is checked with and
    // without this, and the result must be the same.
    const std::map<std::string, std::optional<std::string>> sem_som = {
        {"PULSE_SERVER", "unix:/nao/existe"}, {"ALSOFT_LOGLEVEL", std::nullopt}};
    // A fixture guarda as figuras das acentuadas fora do catálogo (ela é um
    // pacote de 26 letras) e o cores.txt dos testes: avisos, não problemas.
    std::vector<std::string> avisos_da_fixture;
    // The lines are compared in order, and these names are in byte order: A_crase comes before
    // A_til. The alphabet catalogue uses another order, seen in AvisaDoQueOsCatalogosNaoNomeiam.
    for (const char* acentuada : {"A_agudo", "A_circunflexo", "A_crase", "A_til", "C_cedilha", "E_agudo",
                                  "E_circunflexo", "I_agudo", "O_agudo", "O_circunflexo", "O_til", "U_agudo"})
        avisos_da_fixture.push_back(std::string("Aviso: Imagens/Letras/") + acentuada
                                    + ".jpg não é nomeado pelos catálogos e não vai no .deb do pacote");
    avisos_da_fixture.push_back("Aviso: cores.txt não é nomeado pelos catálogos e não vai no .deb do pacote");
    avisos_da_fixture.push_back("Conteúdo válido: 28 palavras, 26 letras.");
    const std::map<std::string, std::vector<std::string>> esperado = {
        {"jogo", {"Conteúdo válido: 28 palavras, 38 letras."}}, {"tests/fixtures/cores", avisos_da_fixture}};
    for (const auto& [pasta, linhas] : esperado) {
        for (const auto& ambiente : {std::map<std::string, std::optional<std::string>>{}, sem_som}) {
            const Resultado r = Roda({Pasta(pasta)}, ambiente);
            EXPECT_EQ(r.codigo, 0) << pasta;
            EXPECT_EQ(r.linhas, linhas) << pasta;
            // Warnings belong to stdout; one library message on stderr is enough to fail.
            EXPECT_EQ(r.erro, "") << pasta;
        }
    }
}

// Um servidor de som que aceita a conexão e nunca responde (como um
// PulseAudio parado): o verificador não toca som e nem chega a conectar.
TEST(VerificaConteudo, NuncaAbreODispositivoDeSom)
{
    const fs::path pasta = PastaTemporaria("quelvar_som_mudo");
    const fs::path soquete = pasta / "native";
    // Non-blocking, so that the accept at the end returns -1 at once when nobody connected,
    // instead of waiting forever. Close-on-exec keeps the child from inheriting the socket.
    const int servidor = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    ASSERT_GE(servidor, 0);
    sockaddr_un endereco{};
    endereco.sun_family = AF_UNIX;
    // sun_path is a fixed array inside the struct, so the copy is bounded and always leaves the
    // terminator.
    std::snprintf(endereco.sun_path, sizeof endereco.sun_path, "%s", soquete.c_str());
    ASSERT_EQ(bind(servidor, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco), 0);
    // After listen the kernel completes connections by itself, up to the queue limit. A client
    // would connect and then wait for an answer that never comes.
    ASSERT_EQ(listen(servidor, 8), 0);
    const double antes = Agora();
    const Resultado r = Roda({Pasta("tests/fixtures/cores")}, {{"PULSE_SERVER", "unix:" + soquete.string()}});
    const double s = Agora() - antes;
    std::printf("[ medida   ] verificador com o servidor de som mudo: %.2f s\n", s);
    // Shorter than the 60 s that Roda waits, so a checker stuck on the server fails here as well
    // as on its exit code.
    EXPECT_LT(s, 10.0);
    EXPECT_EQ(r.codigo, 0);
    // A connection made during the run would still be queued here, even with the client gone, and
    // accept would return its descriptor.
    EXPECT_EQ(accept(servidor, nullptr, nullptr), -1) << "o verificador conectou ao servidor de som";
    close(servidor);
    fs::remove_all(pasta);
}

// One run must report all the defects: a wrong count in a catalogue does not stop the checks on
// its entries. With 25 letters listed, entry 2 (B) is still measured.
TEST(VerificaConteudo, ApontaCadaProblemaDoConteudoQuebrado)
{
    // There are 16 problems plus the total, in the order they are printed. Entries count from 1.
    // The limits come from the layout: a title drawn at y 20 with height 260 ends at 280, so one
    // of 270 would reach 290.
    const std::vector<std::string> esperado = {
        "path_img.txt: 4 entradas, mas palavras.txt tem 5; os dois devem ter o mesmo número",
        "path_alfabeto.txt: 25 entradas; devem ser 26, de A a Z, ou 38, com ÁÂÃÀÇÉÊÍÓÔÕÚ depois do Z",
        "palavras.txt, entrada 2: \"CASA1\" tem caracteres que não são letras do jogo (A-Z e ÁÂÃÀÇÉÊÍÓÔÕÚ, em UTF-8)",
        "palavras.txt, entrada 3: \"ABCDEFGHIJK\" tem 11 caracteres; o máximo é 10",
        "palavras.txt, entrada 4: \"MAÇÃ\" tem acento ou cedilha, mas path_alfabeto.txt não tem as letras acentuadas",
        "path_img.txt, entrada 2: \"Imagens/Figuras/falta.jpg\" não encontrado",
        "path_img.txt, entrada 3: \"Imagens/Figuras/grande.jpg\" tem 300x250; o máximo é "
        "290x250 (desenhada em (255, 50))",
        "path_img.txt, entrada 4: \"Imagens/Figuras/texto.jpg\" não pôde ser lido como imagem",
        "path_alfabeto.txt, entrada 2 (B): \"Imagens/Letras/B.jpg\" tem 70x68; deve ter 68x68",
        "Imagens/Tela_Inicial/titulo.jpg: tem 700x270; o máximo é 700x260 (desenhado em "
        "(100, 20), deve terminar antes dos botões)",
        "Imagens/Tela_Inicial/botao_iniciar.jpg: tem 300x101; deve ter 301x101",
        "Imagens/Tela_Inicial/bota_sair.jpg: não encontrado",
        "Imagens/Tela_Intermediaria/fundo_palavra.jpg: tem 701x88; o máximo é 700x300 "
        "(desenhado em (100, 300), deve caber na janela)",
        "Imagens/Tela_Final_Triste/triste.jpg: não pôde ser lido como imagem",
        "Sons/button-14.wav: não encontrado",
        "Sons/button-3.wav: não pôde ser lido como som",
        "16 problemas encontrados.",
    };
    const Resultado r = Roda({Pasta("tests/fixtures/conteudo_quebrado")});
    EXPECT_EQ(r.codigo, 1);
    EXPECT_EQ(r.linhas, esperado);
}

TEST(VerificaConteudo, PastaVaziaApontaCadaArquivoQueFalta)
{
    const std::filesystem::path vazia =
        std::filesystem::path(testing::TempDir()) / "verifica_conteudo_vazia";
    // The name is fixed, so a folder left by an interrupted run must go first, or its files would
    // change the count.
    std::filesystem::remove_all(vazia);
    std::filesystem::create_directories(vazia);

    const Resultado r = Roda({vazia.string()});
    EXPECT_EQ(r.codigo, 1);
    // 3 catálogos, 10 imagens fixas e 2 sons.
    ASSERT_EQ(r.linhas.size(), 16u);
    EXPECT_EQ(r.linhas.front(), "palavras.txt: não encontrado");
    // Leaves out the last line, which is the total. Writing i + 1 < size() rather than i < size()
    // - 1 also avoids wrapping around when the size is zero.
    for (std::size_t i = 0; i + 1 < r.linhas.size(); ++i)
        EXPECT_NE(r.linhas[i].find(": não encontrado"), std::string::npos) << r.linhas[i];
    EXPECT_EQ(r.linhas.back(), "15 problemas encontrados.");
    std::filesystem::remove_all(vazia);
}

// O texto sai na codificação do locale; o caminho dado, como veio.
TEST(VerificaConteudo, MensagensNaCodificacaoDoLocale)
{
    struct Caso {
        // Both expected texts are raw bytes with the final newline: valido for stdout, sem_pasta
        // for stderr.
        std::string locale, valido, sem_pasta;
    };
    // The path holds UTF-8 bytes and must come back unchanged in every locale, even where the
    // message after it is written in Latin-1.
    const std::string pasta = "/nao/existe/ma\xc3\xa7\xc3\xa3";
    // The literals are split after \xba and \xfa because a hex escape takes every hex digit that
    // follows, and the d of "do" is one. The C locale expects the same Latin-1 bytes as
    // ISO-8859-1.
    const Caso casos[] = {
        {"C.UTF-8", "Conte\xc3\xba" "do v\xc3\xa1lido: 28 palavras, 38 letras.\n",
         pasta + ": pasta n\xc3\xa3o encontrada\n"},
        {"pt_BR.ISO-8859-1", "Conte\xfa" "do v\xe1lido: 28 palavras, 38 letras.\n", pasta + ": pasta n\xe3o encontrada\n"},
        {"C", "Conte\xfa" "do v\xe1lido: 28 palavras, 38 letras.\n", pasta + ": pasta n\xe3o encontrada\n"},
    };
    for (const Caso& c : casos) {
        const Ambiente ambiente = AmbienteDoLocale(c.locale);
        const Resultado valido = Roda({Pasta("jogo")}, ambiente);
        // Compares saida rather than linhas, so the newline counts too.
        EXPECT_EQ(valido.saida, c.valido) << c.locale;
        const Resultado sem_pasta = Roda({pasta}, ambiente);
        EXPECT_EQ(sem_pasta.codigo, 2) << c.locale;
        EXPECT_EQ(sem_pasta.erro, c.sem_pasta) << c.locale;
    }
}

// With no argument, a missing folder or two arguments the program leaves with 2 and an empty
// stdout, which separates wrong use from a package with problems, code 1.
TEST(VerificaConteudo, SemPastaValidaNaoConfereNada)
{
    const std::vector<std::vector<std::string>> casos = {{}, {"/pasta/que/nao/existe"}, {"a", "b"}};
    for (const auto& argumentos : casos) {
        const Resultado r = Roda(argumentos);
        EXPECT_EQ(r.codigo, 2) << argumentos.size() << " argumentos";
        EXPECT_TRUE(r.linhas.empty()) << argumentos.size() << " argumentos";
    }
}

namespace {

void Escreve(const fs::path& caminho, const std::string& conteudo)
{
    // The temporary stream closes at the end of the statement, so the whole content is in the file
    // before the checker starts. Binary mode keeps the bytes as given. The parent folder must
    // already exist.
    std::ofstream(caminho, std::ios::binary | std::ios::trunc) << conteudo;
}

// Uma cópia da pasta de cores (conteúdo válido) que cada caso estraga.
class PacoteEstragado : public testing::Test {
public:
    void SetUp() override
    {
        // The pid keeps test processes running at the same time apart. Within one process the path
        // repeats, so the old copy is removed before the new one is made.
        pasta = fs::path(testing::TempDir()) / ("verifica_conteudo_" + std::to_string(getpid()));
        fs::remove_all(pasta);
        fs::copy(fs::path(QUELVAR_RAIZ) / "tests/fixtures/cores", pasta, fs::copy_options::recursive);
        // Um pacote de 26 letras sem nada a mais: só o defeito de cada caso aparece.
        fs::remove(pasta / "cores.txt");
        for (const auto& letra : fs::directory_iterator(pasta / "Imagens/Letras")) {
            // The accented figures are the ones with an underscore, such as A_agudo.jpg; B.jpg and
            // the other plain letters stay.
            if (letra.path().filename().string().find('_') != std::string::npos)
                fs::remove(letra.path());
        }
    }
    // remove_all deletes a symbolic link itself and does not follow it, so the links that some
    // cases create do not cost the files they point to.
    void TearDown() override { fs::remove_all(pasta); }

    // Troca a entrada k de um catálogo.
    void TrocaEntrada(const std::string& catalogo, size_t k, const std::string& valor)
    {
        // Here k counts from 0 while the report counts from 1: changing k = 3 shows up as "entrada
        // 4". The catalogue is read whole, then written back with one entry per line.
        std::vector<std::string> entradas;
        std::ifstream entrada(pasta / catalogo);
        // Reading with >> splits at whitespace, so a valor with a space in it would turn into two
        // entries.
        for (std::string e; entrada >> e;)
            entradas.push_back(e);
        // at throws when k is past the end, which fails the test instead of writing outside the
        // vector.
        entradas.at(k) = valor;
        std::string texto;
        for (const auto& e : entradas)
            texto += e + "\n";
        Escreve(pasta / catalogo, texto);
    }

    Resultado Verifica() { return Roda({pasta.string()}); }

    // Has to be public: the lambdas in the table reach it through a PacoteEstragado reference, and
    // protected access would not allow that from the class TEST_F generates.
    fs::path pasta;
};

struct Caso {
    const char* nome;
    // Receives the fixture after SetUp, with the copy still intact, and makes the damage.
    std::function<void(PacoteEstragado&)> estraga;
    std::vector<std::string> linhas; // o relatório inteiro; {pasta} é a pasta do pacote
};

// Fills in what is known only at run time. With pid 1234, "../verifica_conteudo_{pid}/Imagens"
// becomes "../verifica_conteudo_1234/Imagens", the folder name built in SetUp. Only the first
// occurrence of each mark is replaced.
std::string TrocaPasta(std::string linha, const fs::path& pasta)
{
    for (const auto& [marca, valor] : {std::pair<std::string, std::string>{"{pasta}", pasta.string()},
                                       {"{pid}", std::to_string(getpid())}}) {
        const size_t i = linha.find(marca);
        if (i != std::string::npos)
            linha.replace(i, marca.size(), valor);
    }
    return linha;
}

} // namespace

// Cada defeito que um pacote de verdade traz vira uma linha do relatório, com
// os bytes de fora escapados, e a saída 1; nada derruba nem trava o
// verificador.
TEST_F(PacoteEstragado, CadaDefeitoViraUmaLinhaSegura)
{
    // The beginning shared by the cases that damage the file and leave the catalogue alone. Entry
    // 4 is index 3, since the figures start at f00.
    const std::string f03 = "path_img.txt, entrada 4: \"Imagens/Figuras/f03.jpg\"";
    // Each row lists the full report. When a case points entry 4 at another path, f03.jpg is left
    // without a name in the catalogues and a warning for it comes before the total.
    const Caso casos[] = {
        {"códigos de terminal",
         [](PacoteEstragado& p) { p.TrocaEntrada("palavras.txt", 0, "SOL\x1b[2J\x1b[H"); },
         {"palavras.txt, entrada 1: \"SOL\\x1b[2J\\x1b[H\" tem caracteres que não são letras do jogo (A-Z e ÁÂÃÀÇÉÊÍÓÔÕÚ, em UTF-8)",
          "1 problema encontrado."}},
        {"Latin-1 em vez de UTF-8",
         [](PacoteEstragado& p) { p.TrocaEntrada("palavras.txt", 1, "MA\xC7\xC3"); },
         {"palavras.txt, entrada 2: \"MA\\xc7\\xc3\" tem caracteres que não são letras do jogo (A-Z e ÁÂÃÀÇÉÊÍÓÔÕÚ, em UTF-8)",
          "1 problema encontrado."}},
        {"três palavras",
         [](PacoteEstragado& p) {
             // path_img.txt keeps its 28 entries, so the short list brings a second problem, the
             // mismatch between the two catalogues.
             Escreve(p.pasta / "palavras.txt", "SOL\nUVA\nCASA\n");
         },
         {"palavras.txt: 3 entradas; o jogo precisa de pelo menos 4",
          "path_img.txt: 28 entradas, mas palavras.txt tem 3; os dois devem ter o mesmo número",
          "2 problemas encontrados."}},
        {"acento sem as letras acentuadas",
         [](PacoteEstragado& p) { p.TrocaEntrada("palavras.txt", 0, "MA\xC3\x87\xC3\x83"); },
         {"palavras.txt, entrada 1: \"MAÇÃ\" tem acento ou cedilha, mas path_alfabeto.txt não tem as letras acentuadas",
          "1 problema encontrado."}},
        {"caminho absoluto",
         [](PacoteEstragado& p) { p.TrocaEntrada("path_img.txt", 3, (p.pasta / "Imagens/Figuras/f03.jpg").string()); },
         {"path_img.txt, entrada 4: \"{pasta}/Imagens/Figuras/f03.jpg\" é um caminho absoluto; não vale em outra máquina",
          "Aviso: Imagens/Figuras/f03.jpg não é nomeado pelos catálogos e não vai no .deb do pacote", "1 problema encontrado."}},
        {"caminho que sai da pasta",
         [](PacoteEstragado& p) { p.TrocaEntrada("path_img.txt", 3, "../" + p.pasta.filename().string() + "/Imagens/Figuras/f03.jpg"); },
         {"path_img.txt, entrada 4: \"../verifica_conteudo_{pid}/Imagens/Figuras/f03.jpg\" sai da pasta do jogo (..); "
          "não vale em outra máquina",
          "Aviso: Imagens/Figuras/f03.jpg não é nomeado pelos catálogos e não vai no .deb do pacote", "1 problema encontrado."}},
        {"BOM do Bloco de Notas",
         [](PacoteEstragado& p) { Escreve(p.pasta / "palavras.txt", "\xEF\xBB\xBF" + LeArquivo(p.pasta / "palavras.txt")); },
         {"palavras.txt: começa com a marca de ordem de bytes (BOM); salve como UTF-8 sem BOM", "1 problema encontrado."}},
        {"foto deitada",
         [](PacoteEstragado& p) {
             Escreve(p.pasta / "Imagens/Figuras/f03.jpg", ComOrientacao(LeArquivo(p.pasta / "Imagens/Figuras/f03.jpg"), 6));
         },
         {f03 + " tem orientação EXIF 6; o jogo a mostra sem girar (gire os pixels e tire a orientação)",
          "1 problema encontrado."}},
        {"figura que declara 23000x23000",
         [](PacoteEstragado& p) {
             // Only the declared size changes; the file stays small, so the refusal has to come
             // from the header.
             Escreve(p.pasta / "Imagens/Figuras/f03.jpg", DeclaraTamanho(LeArquivo(p.pasta / "Imagens/Figuras/f03.jpg"), 23000, 23000));
         },
         {f03 + " tem 23000x23000; o jogo não carrega figuras de mais de 8192 pixels de lado ou 16 megapixels",
          "1 problema encontrado."}},
        {"figura num formato que o jogo não lê",
         [](PacoteEstragado& p) {
             // A new file name is used, so the catalogue entry must change as well, and the old
             // f03.jpg becomes a warning.
             Escreve(p.pasta / "Imagens/Figuras/f03.gif", "GIF89a" + std::string(100, '\0'));
             p.TrocaEntrada("path_img.txt", 3, "Imagens/Figuras/f03.gif");
         },
         {"path_img.txt, entrada 4: \"Imagens/Figuras/f03.gif\" não é uma figura em JPEG, PNG, BMP, TGA ou PCX",
          "Aviso: Imagens/Figuras/f03.jpg não é nomeado pelos catálogos e não vai no .deb do pacote",
          "1 problema encontrado."}},
        // Só a assinatura e o cabeçalho IHDR: o tamanho é recusado antes de
        // qualquer pixel, como num JPEG.
        {"PNG que declara 23000x23000",
         [](PacoteEstragado& p) {
             // The length is explicit because the literal has zero bytes that would end it early:
             // 8 of signature, 4 of chunk length, 4 of type and 13 of IHDR data make 29. The size
             // bytes 0x59d8 are 23000.
             Escreve(p.pasta / "Imagens/Figuras/f03.jpg",
                     std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x59\xd8\0\0\x59\xd8\x08\x02\0\0\0", 29));
         },
         {f03 + " tem 23000x23000; o jogo não carrega figuras de mais de 8192 pixels de lado ou 16 megapixels",
          "1 problema encontrado."}},
        {"figura maior que 64 MiB",
         [](PacoteEstragado& p) { fs::resize_file(p.pasta / "Imagens/Figuras/f03.jpg", (64u << 20) + 1); },
         {f03 + " passa de 64 MiB; o jogo não o carrega", "1 problema encontrado."}},
        {"pasta no lugar da figura",
         [](PacoteEstragado& p) {
             // The name must be free first: create_directory does not replace a file.
             fs::remove(p.pasta / "Imagens/Figuras/f03.jpg");
             fs::create_directory(p.pasta / "Imagens/Figuras/f03.jpg");
         },
         {f03 + " não é um arquivo comum", "1 problema encontrado."}},
        {"figura que é um link para /dev/zero",
         [](PacoteEstragado& p) {
             // /dev/zero never reaches an end, so reading it whole would not finish. The expected
             // line refuses it by file type.
             fs::remove(p.pasta / "Imagens/Figuras/f03.jpg");
             fs::create_symlink("/dev/zero", p.pasta / "Imagens/Figuras/f03.jpg");
         },
         {f03 + " não é um arquivo comum", "1 problema encontrado."}},
        {"laço de links",
         [](PacoteEstragado& p) {
             // The link points to its own name, so resolving it fails. That is why the report says
             // the file was not found, and not that it is of the wrong type.
             fs::remove(p.pasta / "Imagens/Figuras/f03.jpg");
             fs::create_symlink("f03.jpg", p.pasta / "Imagens/Figuras/f03.jpg");
         },
         {f03 + " não encontrado", "1 problema encontrado."}},
        {"caminho longo demais",
         [](PacoteEstragado& p) { p.TrocaEntrada("path_img.txt", 3, std::string(5000, 'a') + ".jpg"); },
         {"path_img.txt, entrada 4: \"" + std::string(5000, 'a') + ".jpg\" não encontrado",
          "Aviso: Imagens/Figuras/f03.jpg não é nomeado pelos catálogos e não vai no .deb do pacote", "1 problema encontrado."}},
        {"FIFO no lugar do som",
         [](PacoteEstragado& p) {
             // Opening a FIFO for reading normally blocks until someone opens it for writing, and
             // nobody does here. The type has to be checked before such an open, or the run would
             // last until the limit in Roda.
             fs::remove(p.pasta / "Sons/button-3.wav");
             mkfifo((p.pasta / "Sons/button-3.wav").c_str(), 0644);
         },
         {"Sons/button-3.wav: não é um arquivo comum", "1 problema encontrado."}},
        {"WAV gravado num pipe",
         [](PacoteEstragado& p) {
             // Drops the first 44 bytes, the size of a plain WAV header, and puts the samples
             // under a header that declares far more. 0x7ffff000 is the 2147479552 of the message;
             // the file really has 13230.
             Escreve(p.pasta / "Sons/button-3.wav", Wav(LeArquivo(p.pasta / "Sons/button-3.wav").substr(44), 0x7ffff024u, 0x7ffff000u));
         },
         {"Sons/button-3.wav: declara 2147479552 bytes de som, mas o jogo toca 13230 (o que o arquivo tem, até 4 MiB)",
          "1 problema encontrado."}},
        {"WAV com tamanho RIFF negativo",
         [](PacoteEstragado& p) { Escreve(p.pasta / "Sons/button-3.wav", Wav(std::string(16, '\0'), 0xFFFFFFF0u, 16)); },
         {"Sons/button-3.wav: tem um tamanho RIFF que passa do fim do arquivo", "1 problema encontrado."}},
        {"som maior que 32 MiB",
         [](PacoteEstragado& p) { fs::resize_file(p.pasta / "Sons/button-3.wav", (32u << 20) + 1); },
         {"Sons/button-3.wav: passa de 32 MiB; o jogo não o carrega", "1 problema encontrado."}},
    };
    for (const Caso& caso : casos) {
        // gtest calls SetUp and TearDown once per test, not per row. Doing it by hand gives each
        // case a new copy, so defects do not pile up.
        TearDown();
        SetUp();
        caso.estraga(*this);
        const Resultado r = Verifica();
        EXPECT_EQ(r.codigo, 1) << caso.nome;
        for (const auto& linha : r.linhas) {
            // The cast matters where char is signed: the first byte of an accented letter, 0xC3,
            // would be -61 and count as a control character.
            EXPECT_EQ(std::count_if(linha.begin(), linha.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }), 0)
                << caso.nome << ": " << linha;
        }
        std::vector<std::string> esperadas;
        for (const auto& linha : caso.linhas)
            esperadas.push_back(TrocaPasta(linha, pasta));
        // Compares the complete report, so an extra line or a different order fails as well.
        EXPECT_EQ(r.linhas, esperadas) << caso.nome;
    }
}

// Com as 38 letras, MAÇÃ vale; o que nada nomeia (anotações escondidas,
// outras pastas, links, figuras velhas) é só avisado, e a conferência passa.
TEST_F(PacoteEstragado, AvisaDoQueOsCatalogosNaoNomeiam)
{
    std::string alfabeto = LeArquivo(pasta / "path_alfabeto.txt");
    // This is the order the catalogue requires, ÁÂÃÀÇÉÊÍÓÔÕÚ after the Z, which is why A_til comes
    // before A_crase. The names are appended to the end of the text, so that text must already end
    // in a newline.
    for (const char* acentuada : {"A_agudo", "A_circunflexo", "A_til", "A_crase", "C_cedilha", "E_agudo",
                                  "E_circunflexo", "I_agudo", "O_agudo", "O_circunflexo", "O_til", "U_agudo"}) {
        const std::string nome = std::string("Imagens/Letras/") + acentuada + ".jpg";
        // Brings back the figures that SetUp removed; listing them without the files would give
        // problems instead of a valid package.
        fs::copy_file(fs::path(QUELVAR_RAIZ) / "tests/fixtures/cores" / nome, pasta / nome);
        alfabeto += nome + "\n";
    }
    Escreve(pasta / "path_alfabeto.txt", alfabeto);
    TrocaEntrada("palavras.txt", 0, "MA\xC3\x87\xC3\x83");
    Escreve(pasta / ".notas-da-professora.txt", "particular\n");
    // Two levels deep, yet the report has one line, "originais/", and does not name the file
    // inside.
    fs::create_directories(pasta / "originais/turma");
    Escreve(pasta / "originais/turma/aluno.jpg", "foto\n");
    // The link leads out of the package. It gets one line with its own name, and nothing from
    // behind it is listed.
    fs::create_symlink(fs::temp_directory_path(), pasta / "Imagens/de-fora");
    fs::copy_file(pasta / "Imagens/Figuras/f00.jpg", pasta / "Imagens/Figuras/velha.jpg");
    // This file and IDENTIDADE.txt are in no catalogue either, but the expected report has no
    // warning for them.
    Escreve(pasta / "CREDITOS.txt", "créditos\n");
    Escreve(pasta / "IDENTIDADE.txt", "0123abcd\n");
    const Resultado r = Verifica();
    EXPECT_EQ(r.codigo, 0);
    const std::string fim = " não é nomeado pelos catálogos e não vai no .deb do pacote";
    // The warnings come in byte order: the dot before capitals, capitals before small letters. So
    // Imagens/Figuras precedes Imagens/de-fora, and originais/ comes last.
    EXPECT_EQ(r.linhas, (std::vector<std::string>{"Aviso: .notas-da-professora.txt" + fim, "Aviso: Imagens/Figuras/velha.jpg" + fim,
                                                  "Aviso: Imagens/de-fora" + fim, "Aviso: originais/" + fim,
                                                  "Conteúdo válido: 28 palavras, 38 letras."}));
}

// Cinco mil entradas, todas figuras de verdade ou todas a mesma bomba que
// declara 23000x23000: cada arquivo é examinado uma vez. O tempo sai no
// relatório do teste; o prazo só pega um travamento.
TEST_F(PacoteEstragado, CincoMilEntradas)
{
    const int n = 5000;
    // The file exists in both rounds. In the first no catalogue names it, which gives a warning
    // but not a problem.
    Escreve(pasta / "Imagens/Figuras/bomba.jpg",
            DeclaraTamanho(LeArquivo(pasta / "Imagens/Figuras/f00.jpg"), 23000, 23000));
    for (const bool bomba : {false, true}) {
        std::string palavras, figuras;
        for (int i = 0; i < n; ++i) {
            palavras += "SOL\n";
            // The conditional takes everything after the colon as one string. The remainder by 28
            // cycles through f00 to f27, with a zero in front of single digits: i = 37 gives 9, so
            // f09.jpg.
            figuras += bomba ? "Imagens/Figuras/bomba.jpg\n" : "Imagens/Figuras/f" + std::string(i % 28 < 10 ? "0" : "")
                                                                  + std::to_string(i % 28) + ".jpg\n";
        }
        Escreve(pasta / "palavras.txt", palavras);
        Escreve(pasta / "path_img.txt", figuras);
        const double antes = Agora();
        const Resultado r = Verifica();
        const double s = Agora() - antes;
        std::printf("[ medida   ] %d entradas%s: %.2f s\n", n, bomba ? " (todas a mesma bomba)" : "", s);
        EXPECT_LT(s, 10.0);
        // Repeated words and figures are accepted, so the first round is valid with 5000 times
        // SOL.
        EXPECT_EQ(r.codigo, bomba ? 1 : 0);
        ASSERT_FALSE(r.linhas.empty());
        // Only the last line is compared, because the figures left unnamed in each round add
        // warnings before it. The bomb is one file, but its problem counts once per entry: 5000.
        EXPECT_EQ(r.linhas.back(), bomba ? std::to_string(n) + " problemas encontrados."
                                         : "Conteúdo válido: " + std::to_string(n) + " palavras, 26 letras.");
    }
}
