// O jogo quando os servidores em volta somem ou param: o servidor de som
// parado antes do primeiro som ou no meio de uma partida, morto e
// reiniciado, nenhum dispositivo de som ou só o "null" da ALSA, o servidor X
// derrubado com a janela aberta; e o clique de saída, que toca inteiro.
#include "e2e_comum.h"

#include "Locales.h"

#include "GravadorSom.h"
#include "Processo.h"
#include "Relogio.h"
#include "XvfbProprio.h"

#include <sched.h>
#include <signal.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const std::string FALHA_AUDIO = "Falha ao inicializar \xe1udio.\n";

// Os prazos que o jogo promete; com os sanitizadores tudo roda umas três
// vezes mais devagar, e só um travamento é pego.
#if defined(__SANITIZE_ADDRESS__)
constexpr double LENTIDAO = 3;
#else
constexpr double LENTIDAO = 1;
#endif
constexpr double MS_TELA_DE_JOGO = 1000 * LENTIDAO;
constexpr double MS_PECA = 100 * LENTIDAO;
constexpr double MS_FECHAR = 2000 * LENTIDAO;

double MsDesde(double antes)
{
    return (Agora() - antes) * 1e3;
}

// Parado com SIGSTOP enquanto o objeto vive; SIGCONT em qualquer saída, para
// os testes seguintes terem som.
class Parado {
public:
    explicit Parado(pid_t pid) : pid_(pid)
    {
        if (kill(pid_, SIGSTOP) != 0)
            throw std::runtime_error("SIGSTOP em " + std::to_string(pid_));
    }
    ~Parado() { kill(pid_, SIGCONT); }
    Parado(const Parado&) = delete;
    Parado& operator=(const Parado&) = delete;

private:
    pid_t pid_;
};

// Um PulseAudio só do teste, com o sink nulo "cap" cujo monitor se grava;
// pode ser morto e subir de novo no mesmo soquete.
class PulseProprio {
public:
    PulseProprio() : pasta_(PastaTemporaria("quelvar_pulse"))
    {
        mkdir((pasta_ / "run").c_str(), 0700);
        mkdir((pasta_ / "home").c_str(), 0700);
        Sobe();
    }
    ~PulseProprio()
    {
        Mata();
        std::filesystem::remove_all(pasta_);
    }
    PulseProprio(const PulseProprio&) = delete;
    PulseProprio& operator=(const PulseProprio&) = delete;

    std::string Servidor() const { return "unix:" + (pasta_ / "run/pulse/native").string(); }
    pid_t Pid() const { return pulse_->Pid(); }
    void Mata()
    {
        if (pulse_)
            pulse_->Mata();
    }

    // Sobe e espera responder (pactl info).
    void Sobe()
    {
        pulse_ = std::make_unique<Processo>();
        Lancamento l;
        l.argumentos = {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
                        "-L", "module-null-sink sink_name=cap", "-L", "module-native-protocol-unix"};
        l.ambiente = Ambiente();
        l.erro = pasta_ / "pulse.log";
        l.acrescenta = true;
        pulse_->Inicia(l);
        const double fim = Agora() + 20;
        while (Agora() < fim) {
            Lancamento p;
            p.argumentos = {"pactl", "info"};
            p.ambiente = Ambiente();
            Processo pactl;
            pactl.Inicia(p);
            auto r = pactl.Espera(5);
            if (r && !r->por_sinal && r->status == 0)
                return;
            Dorme(0.1);
        }
        throw std::runtime_error("o PulseAudio do teste não respondeu: " + LeArquivo(pasta_ / "pulse.log"));
    }

private:
    std::map<std::string, std::optional<std::string>> Ambiente() const
    {
        return {{"XDG_RUNTIME_DIR", (pasta_ / "run").string()},
                {"HOME", (pasta_ / "home").string()},
                {"PULSE_SERVER", Servidor()}};
    }

    std::filesystem::path pasta_;
    std::unique_ptr<Processo> pulse_;
};

class Servidores : public JogoE2E {
protected:
    // A partida tem sempre a mesma figura e uma palavra de dez letras: dez
    // peças que tocam.
    void PalavraDeDezLetras()
    {
        jogo->Escreve(CATALOGO_FIGURAS, Repete(PASTA_FIGURAS + std::string("f14.jpg\n"), 28));
        jogo->Escreve(CATALOGO_PALAVRAS, Repete("PASSARINHO\n", 28));
    }

    void UsaPulse(const PulseProprio& pulse)
    {
        jogo->DefineAmbiente("PULSE_SERVER", pulse.Servidor());
    }

    // Toma a peça e escreve quanto a letra levou para aparecer.
    double TomaPecaMedindo(JanelaX w, const Partida& p, const std::vector<int>& pecas, int k, const char* rotulo)
    {
        const double antes = Agora();
        TomaPeca(w, p, pecas.at(static_cast<size_t>(k)), k);
        const double ms = MsDesde(antes);
        std::printf("[ medida   ] %s, peça %d: letra no lugar em %.0f ms\n", rotulo, k, ms);
        return ms;
    }

    // Espera o programa terminar sozinho (sem ser morto por sinal) e escreve
    // quanto levou desde `antes`; o prazo folgado só pega um travamento.
    ResultadoJogo EsperaOFim(const char* medida, double antes)
    {
        ResultadoJogo r = jogo->Espera(PRAZO_FIM);
        const double ms = MsDesde(antes);
        std::printf("[ medida   ] %s: %.0f ms\n", medida, ms);
        EXPECT_TRUE(r.terminou) << "o programa não terminou";
        EXPECT_LT(ms, 5000);
        EXPECT_FALSE(r.por_sinal) << "morto pelo sinal " << r.status;
        return r;
    }
};

// O servidor de som deste teste (test.sh passa o pid) parado depois do
// primeiro som, como um som de rede que trava numa sala de thin clients: as
// peças respondem e o botão de fechar encerra o jogo.
TEST_F(Servidores, ServidorDeSomParadoNaoPrendeCliquesNemASaida)
{
    const char* pid_pulse = std::getenv("QUELVAR_PID_PULSE");
    if (pid_pulse == nullptr || *pid_pulse == '\0')
        GTEST_SKIP() << "sem QUELVAR_PID_PULSE (o pid do PulseAudio deste teste)";
    Inicia();
    JanelaX w = Comeca(EsperaTelaInicial());
    Partida p = LePartida(w);
    const std::vector<int> pecas = PecasDaPalavra(p);
    ASSERT_GE(pecas.size(), 2u);
    {
        Parado parado(static_cast<pid_t>(std::atol(pid_pulse)));
        // A primeira peça toca com o servidor parado; depois da pausa, o
        // vigia do repouso já tentou soltar a voz, que não esvazia mais.
        for (int k = 0; k < 2; ++k) {
            const double antes = Agora();
            TomaPeca(w, p, pecas[static_cast<size_t>(k)], k);
            std::printf("[ medida   ] som parado, peça %d: letra no lugar em %.0f ms\n", k, MsDesde(antes));
            Dorme(1.2);
        }
        const double antes = Agora();
        Fecha(w);
        const ResultadoJogo r = EsperaOFim("som parado: fim do programa depois do pedido de fechar", antes);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.saida, BANNER);
        EXPECT_EQ(r.erro, "");
    }
}

// Sem servidor de som e sem placa: uma mensagem do jogo por som pedido, e
// nenhuma linha da ALSA ou da OpenAL.
TEST_F(Servidores, SemDispositivoDeSomSoAsMensagensDoJogo)
{
    jogo->DefineAmbiente("PULSE_SERVER", "unix:/nao/existe/pulse/native");
    jogo->DefineAmbiente("XDG_RUNTIME_DIR", "/nao/existe");
    jogo->DefineAmbiente("PULSE_COOKIE", std::nullopt);
    Inicia();
    Fecha(Comeca(EsperaTelaInicial()));
    ResultadoJogo r = TerminaBem();
    // Iniciar e o fechar da tela de jogo
    EXPECT_EQ(r.erro, "Falha ao inicializar \xe1udio.\nFalha ao inicializar \xe1udio.\n");
}

// Sem OpenGL a janela do jogo não abre, mas a tela funciona: quem abriu o
// jogo pelo menu vê o aviso da falha, e o jogo termina quando ele é fechado.
TEST_F(Servidores, SemOpenGLOAvisoApareceNaTela)
{
    XvfbProprio servidor(800, 600, false);
    jogo->DefineAmbiente("DISPLAY", servidor.Display());
    // A conexão com esse servidor fecha antes que ele morra: fechada depois,
    // a Xlib encerraria o teste.
    struct Desconecta {
        std::unique_ptr<X11Teste>& x;
        ~Desconecta() { x.reset(); }
    } desconecta{x};
    x = std::make_unique<X11Teste>(servidor.Display());
    Inicia();
    ResultadoJogo r = Termina(1);
    EXPECT_EQ(r.erro, "Falha ao carregar o display.\n");
    ASSERT_TRUE(aviso.has_value()) << "nenhuma janela de falha";
    EXPECT_EQ(aviso->detalhe, "Falha ao carregar o display.");
}

// O servidor de som parado antes do primeiro som, como um servidor de rede
// que não responde: o preparo do áudio fica preso na Allegro por minutos,
// mas a tela de jogo abre, as peças respondem e o fechar encerra. Cada som
// que não tocou por falta de dispositivo dá a sua mensagem.
TEST_F(Servidores, ServidorDeSomParadoAntesDoPrimeiroSomNaoPrendeNada)
{
    PulseProprio pulse;
    UsaPulse(pulse);
    PalavraDeDezLetras();
    Inicia();
    JanelaX inicio = EsperaTelaInicial();
    Parado parado(pulse.Pid());
    double antes = Agora();
    x->Clica(inicio, PONTO_INICIAR.x, PONTO_INICIAR.y);
    EsperaSumir(inicio);
    JanelaX w = EsperaTelaJogo(inicio);
    const double ms_tela = MsDesde(antes);
    std::printf("[ medida   ] som parado: tela de jogo em %.0f ms depois de Iniciar\n", ms_tela);
    EXPECT_LT(ms_tela, MS_TELA_DE_JOGO);
    Partida p = LePartida(w);
    const std::vector<int> pecas = PecasDaPalavra(p);
    for (int k = 0; k < 3; ++k)
        EXPECT_LT(TomaPecaMedindo(w, p, pecas, k, "som parado antes do primeiro som"), MS_PECA);
    antes = Agora();
    Fecha(w);
    const ResultadoJogo r = EsperaOFim("som parado antes do primeiro som: fim depois do pedido de fechar", antes);
    EXPECT_LT(MsDesde(antes), MS_FECHAR);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.saida, BANNER);
    // Iniciar, três peças e o fechar.
    EXPECT_EQ(r.erro, Repete(FALHA_AUDIO, 5));
}

// O servidor de som morto no meio da partida e reiniciado: as peças seguem
// respondendo, e o som volta sem reiniciar o jogo.
TEST_F(Servidores, ServidorDeSomMortoEReiniciadoOSomVolta)
{
    PulseProprio pulse;
    UsaPulse(pulse);
    PalavraDeDezLetras();
    Inicia();
    JanelaX w = Comeca(EsperaTelaInicial());
    Partida p = LePartida(w);
    const std::vector<int> pecas = PecasDaPalavra(p);
    int k = 0;
    {
        GravadorSom som("cap.monitor", pulse.Servidor());
        som.Inicia();
        TomaPecaMedindo(w, p, pecas, k++, "servidor vivo");
        Dorme(0.8);
        som.Para();
        ASSERT_TRUE(som.TemSom()) << "a peça não tocou antes de o servidor morrer";
    }
    pulse.Mata();
    EXPECT_LT(TomaPecaMedindo(w, p, pecas, k++, "servidor morto"), MS_PECA);
    Dorme(1.0);
    pulse.Sobe();
    const double volta = Agora();
    GravadorSom som("cap.monitor", pulse.Servidor());
    som.Inicia();
    // Uma peça por segundo até o som voltar.
    bool ouviu = false;
    while (!ouviu && k < 10 && Agora() - volta < 6) {
        TomaPecaMedindo(w, p, pecas, k++, "servidor de volta");
        Dorme(0.8);
        ouviu = som.TemSom();
    }
    const double s_volta = Agora() - volta;
    som.Para();
    std::printf("[ medida   ] servidor reiniciado: som de volta em %.1f s (%d peças depois da volta)\n", s_volta,
                k - 2);
    EXPECT_TRUE(ouviu) << "o som não voltou";
    EXPECT_LT(s_volta, 5.0);
    Fecha(w);
    const ResultadoJogo r = TerminaBem();
    // Só a mensagem de som sem dispositivo, no máximo uma por som pedido
    // com o servidor fora.
    const int falhas = static_cast<int>(r.erro.size() / FALHA_AUDIO.size());
    EXPECT_EQ(r.erro, Repete(FALHA_AUDIO, falhas));
    EXPECT_LE(falhas, k - 1);
}

// Só o processador em que este processo está; o que for lançado até o
// destrutor herda a restrição.
class UmNucleoSo {
public:
    UmNucleoSo()
    {
        sched_getaffinity(0, sizeof antes_, &antes_);
        cpu_set_t um;
        CPU_ZERO(&um);
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &antes_)) {
                CPU_SET(c, &um);
                break;
            }
        sched_setaffinity(0, sizeof um, &um);
    }
    ~UmNucleoSo() { sched_setaffinity(0, sizeof antes_, &antes_); }
    UmNucleoSo(const UmNucleoSo&) = delete;
    UmNucleoSo& operator=(const UmNucleoSo&) = delete;

private:
    cpu_set_t antes_;
};

enum class Maquina { livre, carregada };

class SoOAlsaNulo : public Servidores, public ::testing::WithParamInterface<Maquina> {
protected:
    // Processador do jogo em `segundos`, em % de um núcleo. Uma thread que
    // termina no meio leva consigo o que gastou: a medida não vale.
    double ProcessadorParado(double segundos)
    {
        const auto antes = Processo::CpuNsPorThreadDe(jogo->Pid());
        const double inicio = Agora();
        Dorme(segundos);
        const auto depois = Processo::CpuNsPorThreadDe(jogo->Pid());
        long long ns = 0;
        for (const auto& [thread, agora] : depois) {
            const auto a = antes.find(thread);
            ns += agora - (a == antes.end() ? 0 : a->second);
        }
        for (const auto& [thread, ns_antes] : antes)
            if (depois.count(thread) == 0)
                return 100;
        return ns / 1e9 / (Agora() - inicio) * 100;
    }
};

// Só a ALSA, com o dispositivo "null" (descarta tudo na hora) e nenhum
// servidor de som: a voz que mistura sem parar é desfeita, o jogo parado
// não gasta processador, e cada som que não tocou dá a sua mensagem. Também
// com o jogo num núcleo só, disputado por dois processos que não param: a
// thread que gira em falso pega então uma fração pequena do núcleo.
TEST_P(SoOAlsaNulo, SemServidorNaoGiraEmFalso)
{
    // Só esta configuração da ALSA, no lugar da do sistema.
    const std::filesystem::path alsa = jogo->Pasta() / "alsa.conf";
    std::ofstream(alsa) << "pcm.!default { type null }\nctl.!default { type null }\n";
    jogo->DefineAmbiente("ALSA_CONFIG_PATH", alsa.string());
    jogo->DefineAmbiente("PULSE_SERVER", "unix:/nao/existe/pulse/native");
    jogo->DefineAmbiente("XDG_RUNTIME_DIR", "/nao/existe");
    jogo->DefineAmbiente("PULSE_COOKIE", std::nullopt);
    Processo carga[2];
    {
        std::optional<UmNucleoSo> nucleo;
        if (GetParam() == Maquina::carregada) {
            nucleo.emplace();
            for (Processo& c : carga) {
                Lancamento l;
                l.argumentos = {"sh", "-c", "while :; do :; done"};
                c.Inicia(l);
            }
        }
        Inicia();
    }
    JanelaX w = Comeca(EsperaTelaInicial());
    const double iniciar = Agora();
    // O som de Iniciar já passou; a vigia teve tempo de olhar a voz e de
    // desfazê-la (a desinstalação disputa com a thread que gira a trava do
    // dispositivo, e já levou segundos).
    Dorme(1.5);
    double ocioso = 100;
    while (ocioso >= 5 && Agora() - iniciar < 15)
        ocioso = ProcessadorParado(0.5);
    const double quieto = Agora() - iniciar;
    std::printf("[ medida   ] só a ALSA nula: jogo quieto %.1f s depois de Iniciar\n", quieto);
    EXPECT_LT(quieto, 3.0 * LENTIDAO);
    ocioso = ProcessadorParado(3.0);
    std::printf("[ medida   ] só a ALSA nula: processador do jogo parado, %.2f %% de um núcleo\n", ocioso);
    EXPECT_LT(ocioso, 0.5 * LENTIDAO);
    for (Processo& c : carga)
        c.Mata();
    const double fecha = Agora();
    Fecha(w);
    const ResultadoJogo r = EsperaOFim("só a ALSA nula: fim depois do pedido de fechar", fecha);
    EXPECT_EQ(r.status, 0);
    // Iniciar e o fechar.
    EXPECT_EQ(r.erro, Repete(FALHA_AUDIO, 2));
}

INSTANTIATE_TEST_SUITE_P(Maquinas, SoOAlsaNulo, ::testing::Values(Maquina::livre, Maquina::carregada),
                         [](const ::testing::TestParamInfo<Maquina>& i) {
                             return i.param == Maquina::livre ? "livre" : "carregada";
                         });

// Os trechos com som do próprio arquivo do clique (WAV PCM mono de 16 bits a
// 44,1 kHz), medidos como os gravados: o mono vai aos dois canais.
std::vector<GravadorSom::Trecho> TrechosDoArquivo(const std::filesystem::path& wav, int limiar)
{
    const std::string dados = LeArquivo(wav);
    const std::filesystem::path bruto = PastaTemporaria("quelvar_clique") / "clique.raw";
    {
        std::ofstream saida(bruto, std::ios::binary);
        for (size_t i = 44; i + 1 < dados.size(); i += 2)
            saida.write(&dados[i], 2).write(&dados[i], 2);
    }
    auto trechos = GravadorSom::TrechosDe(bruto, limiar);
    std::filesystem::remove_all(bruto.parent_path());
    return trechos;
}

enum class Saida { sair, fechar_inicio, fechar_jogo };

class CliqueDeSaida : public Servidores, public ::testing::WithParamInterface<Saida> {};

// O clique de saída é gravado inteiro, do mesmo tamanho que o do arquivo, e o
// programa termina logo depois dele.
TEST_P(CliqueDeSaida, TocaInteiroAntesDeOProgramaTerminar)
{
    // Silêncio tocando com latência curta: o sink nulo ocioso trabalha com
    // 2 s de latência, e o fluxo novo do jogo o faz voltar atrás, o que às
    // vezes tira uns milissegundos do monitor gravado (não do som).
    Processo silencio;
    Lancamento l;
    l.argumentos = {"pacat", "--raw", "--latency-msec=20", "/dev/zero"};
    silencio.Inicia(l);
    Inicia();
    JanelaX inicio = EsperaTelaInicial();
    GravadorSom som;
    som.Inicia();
    JanelaX jogo_w = NENHUMA_JANELA;
    if (GetParam() == Saida::fechar_jogo) {
        jogo_w = Comeca(inicio);
        // O clique de Iniciar ouvido e acabado (o primeiro som chega a
        // demorar no servidor de teste).
        const double limite = Agora() + 5;
        while (!som.TemSom() && Agora() < limite)
            Dorme(0.1);
        Dorme(0.5);
    }
    const double marca = som.Duracao();
    const double antes = Agora();
    switch (GetParam()) {
    case Saida::sair:
        x->Clica(inicio, PONTO_SAIR.x, PONTO_SAIR.y);
        break;
    case Saida::fechar_inicio:
        Fecha(inicio);
        break;
    case Saida::fechar_jogo:
        Fecha(jogo_w);
        break;
    }
    const ResultadoJogo r = EsperaOFim("clique de saída: fim do programa depois do clique", antes);
    Dorme(0.3);
    som.Para();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.erro, "");
    std::vector<GravadorSom::Trecho> gravados;
    for (const auto& t : som.Trechos()) {
        if (t.inicio >= marca)
            gravados.push_back(t);
    }
    ASSERT_FALSE(gravados.empty()) << "o clique de saída não tocou";
    EXPECT_EQ(gravados.size(), 1u) << "o clique de saída saiu em pedaços";
    const auto arquivo = TrechosDoArquivo(jogo->Pasta() / SOM_CLIQUE, 1414);
    ASSERT_FALSE(arquivo.empty());
    const double gravado_s = gravados.back().fim - gravados.back().inicio;
    const double arquivo_s = arquivo.back().fim - arquivo.front().inicio;
    std::printf("[ medida   ] clique de saída: %.0f amostras gravadas, %.0f no arquivo\n", gravado_s * 44100,
                arquivo_s * 44100);
    EXPECT_NEAR(gravado_s, arquivo_s, 0.005) << "o clique gravado não tem o tamanho do arquivo";
    EXPECT_NEAR(gravados.back().frequencia, arquivo.front().frequencia, arquivo.front().frequencia * 0.1);
}

std::string NomeDaSaida(const ::testing::TestParamInfo<Saida>& info)
{
    static const char* const nomes[] = {"sair", "fechar_inicio", "fechar_jogo"};
    return nomes[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Saidas, CliqueDeSaida,
                         ::testing::Values(Saida::sair, Saida::fechar_inicio, Saida::fechar_jogo), NomeDaSaida);


// A mensagem sai na codificação do locale de quem joga.
struct LocaleDoJogo {
    std::string locale;
    std::string erro;
};

void PrintTo(const LocaleDoJogo& l, std::ostream* saida)
{
    *saida << l.locale;
}

class ServidorXDerrubado : public Servidores, public ::testing::WithParamInterface<LocaleDoJogo> {};

TEST_P(ServidorXDerrubado, EncerraOJogo)
{
    for (const auto& [nome, valor] : AmbienteDoLocale(GetParam().locale))
        jogo->DefineAmbiente(nome, valor);
    XvfbProprio servidor;
    jogo->DefineAmbiente("DISPLAY", servidor.Display());
    Inicia();
    ASSERT_TRUE(servidor.TemJanela(TITULO, PRAZO_JANELA)) << "a tela inicial não abriu em " << servidor.Display();
    Dorme(0.5);
    const double antes = Agora();
    servidor.Mata();
    const ResultadoJogo r = EsperaOFim("servidor X derrubado: fim do programa", antes);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.erro, GetParam().erro);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, ServidorXDerrubado,
    ::testing::Values(LocaleDoJogo{"C.UTF-8", "Conex\xc3\xa3o com o servidor gr\xc3\xa1" "fico perdida.\n"},
                      LocaleDoJogo{"pt_BR.ISO-8859-1", "Conex\xe3o com o servidor gr\xe1" "fico perdida.\n"},
                      LocaleDoJogo{"C", "Conex\xe3o com o servidor gr\xe1" "fico perdida.\n"}),
    [](const auto& info) {
        std::string nome = info.param.locale;
        for (char& c : nome)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return nome;
    });

} // namespace
