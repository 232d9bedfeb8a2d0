// O jogo quando os servidores em volta somem ou param: o servidor de som
// parado no meio de uma partida, nenhum dispositivo de som, o servidor X
// derrubado com a janela aberta.
#include "e2e_comum.h"

#include "Locales.h"

#include "Processo.h"
#include "Relogio.h"
#include "XvfbProprio.h"

#include <signal.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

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

class Servidores : public JogoE2E {
protected:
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
    Janela w = Comeca(EsperaTelaInicial());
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
