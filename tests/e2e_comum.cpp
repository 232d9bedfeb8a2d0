// Base dos testes de ponta a ponta.
#include "e2e_comum.h"

#include "Relogio.h"

#include <algorithm>
#include <stdexcept>

namespace {

// The kit, the game's working copy and CatalogoDoKit share this folder, so expected colours and
// the files the game starts with have one source.
const std::string PASTA = QUELVAR_FIXTURE_CORES;

} // namespace

// Reads the source folder, not the game's copy, so a test that rewrites a catalogue in the copy
// can still get the original entries.
std::vector<std::string> CatalogoDoKit(const std::string& arquivo)
{
    return LeEntradas(PASTA + "/" + arquivo);
}

std::string Repete(const std::string& texto, int vezes)
{
    std::string r;
    for (int i = 0; i < vezes; ++i)
        r += texto;
    return r;
}

// Only prepares the game: the process starts in Inicia, which leaves a test room to change files
// in the copy first.
void JogoE2E::SetUp()
{
    kit = KitDeCores::Carrega(PASTA);
    x = std::make_unique<X11Teste>();
    // No Wine sem gerenciador, a moldura do Windows vem dentro da janela X.
    if (PastaDoWindows())
        x->UsaMolduraDentro();
    jogo = std::make_unique<ProcessoJogo>(QUELVAR_PROGRAMA, PASTA);
}

// Throwing also works inside helpers that return a value, where gtest's ASSERT macros do not
// compile.
void JogoE2E::Falha(const std::string& mensagem)
{
    throw std::runtime_error(mensagem);
}

void JogoE2E::Assenta()
{
    Dorme(0.3);
}

void JogoE2E::Inicia()
{
    jogo->Inicia();
}

// Reads once, without waiting. False means either another colour or a pixel that could not be
// read.
bool JogoE2E::PixelPerto(JanelaX janela, Ponto p, Cor cor)
{
    auto lida = x->LePixel(janela, p.x, p.y);
    return lida && CoresProximas(*lida, cor);
}

void JogoE2E::ExigeCor(JanelaX janela, Ponto p, Cor cor, const std::string& oque)
{
    if (x->EsperaCor(janela, p.x, p.y, cor, TOLERANCIA_COR, PRAZO_DESENHO))
        return;
    // Checked before the pixel, so that a closed window is reported as such and not as a wrong
    // colour.
    if (!x->Visivel(janela))
        Falha(oque + ": a janela fechou antes");
    // A fresh reading, used just for the message.
    auto lida = x->LePixel(janela, p.x, p.y);
    Falha(oque + ": pixel (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") é "
          + (lida ? TextoCor(*lida) : std::string("ilegível")) + ", esperado " + TextoCor(cor));
}

void JogoE2E::ExigeUmaJanelaSo()
{
    // Both titles are added up, so a game window still open beside the final one counts as two.
    // Zero windows pass.
    size_t n = x->ProcuraJanelas(TITULO, jogo->Pid()).size() + x->ProcuraJanelas(TITULO_FINAL, jogo->Pid()).size();
    if (n > 1)
        Falha(std::to_string(n) + " janelas do jogo abertas ao mesmo tempo");
}

JanelaX JogoE2E::EsperaTelaInicial(JanelaX anterior)
{
    // The initial and game screens share TITULO; `anterior` keeps the window just left from being
    // taken for the new one.
    JanelaX w = x->EsperaJanela(TITULO, PRAZO_JANELA, jogo->Pid(), anterior);
    if (w == NENHUMA_JANELA)
        Falha("a tela inicial não abriu; stderr: " + jogo->ErroAteAgora());
    ExigeUmaJanelaSo();
    for (const Prova& prova : PROVAS_INICIO)
        ExigeCor(w, prova.ponto, CorDe(prova.figura), prova.oque);
    // Matching pixels prove the drawing, not that the screen already takes events; a click sent
    // without this pause could be lost.
    Assenta();
    return w;
}

JanelaX JogoE2E::EsperaTelaJogo(JanelaX anterior, bool com_botao_verificar)
{
    JanelaX w = x->EsperaJanela(TITULO, PRAZO_JANELA, jogo->Pid(), anterior);
    if (w == NENHUMA_JANELA)
        Falha("a tela de jogo não abriu; stderr: " + jogo->ErroAteAgora());
    ExigeUmaJanelaSo();
    for (const Prova& prova : PROVAS_JOGO) {
        // With the flag false, the probes of the Verificar button are skipped, for a game screen
        // expected to open without that figure.
        if (com_botao_verificar || prova.figura != BOTAO_VERIFICAR)
            ExigeCor(w, prova.ponto, CorDe(prova.figura), prova.oque);
    }
    Assenta();
    return w;
}

JanelaX JogoE2E::Comeca(JanelaX inicio)
{
    x->Clica(inicio, PONTO_INICIAR.x, PONTO_INICIAR.y);
    // The old window must be gone first, or ExigeUmaJanelaSo could count both during the change of
    // screens.
    EsperaSumir(inicio);
    return EsperaTelaJogo(inicio);
}

void JogoE2E::EsperaSumir(JanelaX janela)
{
    if (!x->EsperaSumir(janela, PRAZO_JANELA))
        Falha("a janela não fechou; stderr: " + jogo->ErroAteAgora());
}

void JogoE2E::Fecha(JanelaX janela)
{
    x->PedeFechar(janela);
    EsperaSumir(janela);
}

ResultadoJogo JogoE2E::TerminaBem()
{
    return Termina(0);
}

// Polls until the process ends or PRAZO_FIM passes, closing a failure window on the way. The final
// checks are EXPECTs, so a mismatch is recorded and the caller still gets the result to compare
// stderr.
ResultadoJogo JogoE2E::Termina(int status)
{
    const double fim = Agora() + PRAZO_FIM;
    while (jogo->Rodando() && Agora() < fim) {
        // Once `aviso` is filled the search stops: one failure window is read and closed per test.
        if (auto achado = aviso ? std::nullopt : AvisoDoJogo()) {
            aviso = achado->first;
            // Fechar o aviso, como quem está diante da tela, é o que deixa o
            // jogo sair.
            x->PedeFechar(achado->second);
        }
        Dorme(0.02);
    }
    if (jogo->Rodando()) {
        // O que ficou aberto costuma dizer qual clique foi parar onde não devia.
        std::string abertas;
        for (const std::string& titulo : {TITULO, TITULO_FINAL})
            abertas += " [" + titulo + "] x" + std::to_string(x->ProcuraJanelas(titulo, jogo->Pid()).size());
        ResultadoJogo r = jogo->Espera(0);
        Falha("o programa não terminou; janelas:" + abertas + "; stderr: " + r.erro);
    }
    ResultadoJogo r = jogo->Espera(0);
    EXPECT_FALSE(r.por_sinal) << "morto pelo sinal " << r.status;
    EXPECT_EQ(r.status, status);
    EXPECT_EQ(r.saida, BANNER);
    return r;
}

namespace {

// No Windows a janela de falha é do próprio jogo (uma caixa de mensagem), e
// os textos dela só se leem de dentro do Wine: pelo programa `le_aviso`, que
// os escreve separados por NUL (título, texto, botão).
std::optional<AvisoNaTela> LeAvisoDoWindows(const std::filesystem::path& windows)
{
    const std::filesystem::path pasta = PastaTemporaria("quelvar_aviso");
    Lancamento l;
    l.argumentos = {"wine", (windows / "le_aviso.exe").string()};
    l.saida = pasta / "saida";
    Processo p;
    p.Inicia(l);
    std::optional<FimDoProcesso> fim = p.Espera(PRAZO_JANELA);
    const std::string lido = LeArquivo(l.saida);
    // The folder goes before the checks below, so their early return and throws do not leave it
    // behind; the error_code form keeps a failed removal from throwing.
    std::error_code ignorado;
    std::filesystem::remove_all(pasta, ignorado);
    // No reading is not a failure here: Termina searches again on its next turn while the game
    // runs.
    if (!fim || fim->por_sinal || fim->status != 0)
        return std::nullopt;
    std::vector<std::string> partes;
    // The `<=` keeps an empty last part. "a\0b\0c" has size 5: i goes 0, 2, 4 and gives three
    // parts, then 6 ends the loop. One more NUL at the end would give a fourth, empty part and
    // fail the count below.
    for (std::size_t i = 0, fim_parte; i <= lido.size(); i = fim_parte + 1) {
        fim_parte = std::min(lido.find('\0', i), lido.size());
        partes.push_back(lido.substr(i, fim_parte - i));
    }
    if (partes.size() != 3)
        throw std::runtime_error("le_aviso deu " + std::to_string(partes.size()) + " partes");
    // A caixa de mensagem tem um texto só: o cabeçalho, uma linha em branco
    // e o detalhe, com as quebras do Windows (\r\n).
    partes[1].erase(std::remove(partes[1].begin(), partes[1].end(), '\r'), partes[1].end());
    // Splits at the first blank line only: "A\n\nB\n\nC" gives header "A" and detail "B\n\nC".
    const std::size_t divisa = partes[1].find("\n\n");
    if (divisa == std::string::npos)
        throw std::runtime_error("aviso sem cabeçalho: " + partes[1]);
    return AvisoNaTela{partes[0], partes[1].substr(0, divisa), partes[1].substr(divisa + 2), partes[2]};
}

} // namespace

std::optional<std::pair<AvisoNaTela, JanelaX>> JogoE2E::AvisoDoJogo()
{
    if (std::optional<std::filesystem::path> windows = PastaDoWindows()) {
        for (JanelaX w : x->ProcuraJanelas("Quelvar", jogo->Pid())) {
            if (std::optional<AvisoNaTela> lido = LeAvisoDoWindows(*windows))
                return std::make_pair(*lido, w);
        }
        return std::nullopt;
    }
    // Here the window belongs to a child process of the game, so the search has no pid filter and
    // the owner's parent is compared instead.
    for (JanelaX w : x->ProcuraJanelas("Quelvar")) {
        const pid_t dono = x->PidDa(w);
        if (dono <= 0 || Processo::PaiDe(dono) != jogo->Pid())
            continue;
        // Os textos chegam ao programa do aviso pela linha de comando, e é
        // deles que a janela é feita.
        std::vector<std::string> a = Processo::ArgumentosDe(dono);
        // Saindo, o processo já não tem linha de comando, e a janela some logo.
        if (a.empty())
            continue;
        // The program name plus title, header, detail and button make five.
        if (a.size() != 5)
            Falha("o aviso de falha tem " + std::to_string(a.size()) + " argumentos");
        // Ties the arguments to the window really on screen, since the other three texts are taken
        // from the command line alone.
        if (a[1] != x->Titulo(w))
            Falha("o título da janela de falha não é o pedido: " + x->Titulo(w));
        return std::make_pair(AvisoNaTela{a[1], a[2], a[3], a[4]}, w);
    }
    return std::nullopt;
}

Partida JogoE2E::LePartida(JanelaX w)
{
    std::string problema;
    // The `::` picks the free function; without it the name would resolve to this member, which
    // takes only the window.
    std::optional<Partida> partida = ::LePartida(*x, w, kit, &problema);
    if (!partida)
        Falha(problema);
    return *partida;
}

// For each letter takes the lowest-numbered unused piece that shows it. With pieces B, A, C, A and
// the word "ABA", the result is 1, 0, 3; `usada` is what stops the second A from taking piece 1
// again.
std::vector<int> JogoE2E::PecasDaPalavra(const Partida& partida)
{
    std::vector<int> pecas;
    std::array<bool, 10> usada{};
    for (char letra : partida.palavra) {
        int achada = -1;
        for (int i = 0; i < 10 && achada < 0; ++i) {
            if (!usada[static_cast<size_t>(i)] && partida.letras[static_cast<size_t>(i)] == letra)
                achada = i;
        }
        if (achada < 0)
            Falha("a letra " + std::string(1, letra) + " de " + partida.palavra + " não está nas peças");
        usada[static_cast<size_t>(achada)] = true;
        pecas.push_back(achada);
    }
    return pecas;
}

// The click names only the piece; the game chooses the space. So `k` must be the number of letters
// already taken, or the wait for the letter's colour fails.
void JogoE2E::TomaPeca(JanelaX w, const Partida& partida, int i, int k, int botao)
{
    Ponto p = CentroDaPeca(i);
    x->Clica(w, p.x, p.y, botao);
    int tamanho = static_cast<int>(partida.palavra.size());
    char letra = partida.letras[static_cast<size_t>(i)];
    ExigeCor(w, CentroDoEspaco(tamanho, k), CorDaLetra(letra),
             std::string("letra ") + letra + " no espaço " + std::to_string(k));
    ExigeCor(w, p, CorDe(FUNDO_LETRA), "peça " + std::to_string(i) + " apagada");
}

void JogoE2E::Ganha(JanelaX w)
{
    Partida p = LePartida(w);
    std::vector<int> pecas = PecasDaPalavra(p);
    // PecasDaPalavra follows the word's order, so the position in the list is also the space the
    // letter lands in.
    for (size_t k = 0; k < pecas.size(); ++k)
        TomaPeca(w, p, pecas[k], static_cast<int>(k));
    x->Clica(w, PONTO_VERIFICAR.x, PONTO_VERIFICAR.y);
    EsperaSumir(w);
}

JanelaX JogoE2E::EsperaTelaFinal(const std::string& figura)
{
    JanelaX w = x->EsperaJanela(TITULO_FINAL, PRAZO_JANELA, jogo->Pid());
    if (w == NENHUMA_JANELA)
        Falha("a tela final não abriu; stderr: " + jogo->ErroAteAgora());
    ExigeUmaJanelaSo();
    Cor cor = CorDe(figura);
    // Waiting for one pixel first lets the drawing arrive before the whole image is read just
    // once.
    ExigeCor(w, PONTO_FINAL, cor, figura);
    auto imagem = x->LeImagem(w);
    if (!imagem)
        Falha("a tela final sumiu antes de ser lida");
    EXPECT_EQ(imagem->largura, 800);
    EXPECT_EQ(imagem->altura, 600);
    // Counts mismatches instead of stopping at the first, so the message shows how much of the
    // screen is wrong.
    int fora = 0;
    for (Cor c : imagem->pixels)
        fora += CoresProximas(c, cor) ? 0 : 1;
    EXPECT_EQ(fora, 0) << "pixels da tela final fora da cor de " << figura;
    return w;
}
