// O jogo quando os servidores em volta somem ou param: o servidor de som
// parado no meio de uma partida, nenhum dispositivo de som, o servidor X
// derrubado com a janela aberta.
#include "e2e_comum.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using Relogio = std::chrono::steady_clock;

double MsDesde(Relogio::time_point antes)
{
    return std::chrono::duration<double, std::milli>(Relogio::now() - antes).count();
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

class Servidores : public JogoE2E {};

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
            const auto antes = Relogio::now();
            TomaPeca(w, p, pecas[static_cast<size_t>(k)], k);
            std::printf("[ medida   ] som parado, peça %d: letra no lugar em %.0f ms\n", k, MsDesde(antes));
            std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        }
        const auto antes = Relogio::now();
        Fecha(w);
        ResultadoJogo r = jogo->Espera(PRAZO_FIM);
        const double ms = MsDesde(antes);
        std::printf("[ medida   ] som parado: fim do programa %.0f ms depois do pedido de fechar\n", ms);
        ASSERT_TRUE(r.terminou) << "o programa não terminou com o servidor de som parado";
        EXPECT_LT(ms, 5000);
        EXPECT_FALSE(r.por_sinal) << "morto pelo sinal " << r.status;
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

// Um Xvfb só deste teste, derrubado com o jogo aberto nele.
class XvfbProprio {
public:
    XvfbProprio()
    {
        int canal[2];
        if (pipe(canal) != 0)
            throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            close(canal[0]);
            const int nulo = open("/dev/null", O_WRONLY);
            dup2(nulo, STDOUT_FILENO);
            dup2(nulo, STDERR_FILENO);
            const std::string fd = std::to_string(canal[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "+extension", "GLX",
                   "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(canal[1]);
        std::string numero;
        char c;
        while (read(canal[0], &c, 1) == 1 && c != '\n')
            numero += c;
        close(canal[0]);
        if (numero.empty())
            throw std::runtime_error("o Xvfb não informou o display");
        display_ = ":" + numero;
    }
    ~XvfbProprio() { Mata(); }
    XvfbProprio(const XvfbProprio&) = delete;
    XvfbProprio& operator=(const XvfbProprio&) = delete;

    const std::string& Display() const { return display_; }
    void Mata()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

    // Uma janela com o título no servidor, vista por um cliente à parte
    // (xwininfo): quando o servidor cair, só ele e o jogo perdem a conexão.
    bool TemJanela(const std::string& titulo, double prazo_s) const
    {
        const std::string comando = "xwininfo -display " + display_ + " -root -tree 2>/dev/null";
        const auto fim = Relogio::now() + std::chrono::duration<double>(prazo_s);
        while (Relogio::now() < fim) {
            std::string saida;
            if (FILE* f = popen(comando.c_str(), "r")) {
                char bloco[4096];
                size_t n;
                while ((n = std::fread(bloco, 1, sizeof bloco, f)) > 0)
                    saida.append(bloco, n);
                pclose(f);
            }
            if (saida.find("\"" + titulo + "\"") != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

private:
    pid_t pid_ = -1;
    std::string display_;
};

TEST_F(Servidores, ServidorXDerrubadoEncerraOJogo)
{
    XvfbProprio servidor;
    jogo->DefineAmbiente("DISPLAY", servidor.Display());
    Inicia();
    ASSERT_TRUE(servidor.TemJanela(TITULO, PRAZO_JANELA)) << "a tela inicial não abriu em " << servidor.Display();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto antes = Relogio::now();
    servidor.Mata();
    ResultadoJogo r = jogo->Espera(PRAZO_FIM);
    const double ms = MsDesde(antes);
    std::printf("[ medida   ] servidor X derrubado: fim do programa em %.0f ms\n", ms);
    ASSERT_TRUE(r.terminou) << "o programa não terminou sem o servidor X";
    EXPECT_LT(ms, 5000);
    EXPECT_FALSE(r.por_sinal) << "morto pelo sinal " << r.status;
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.erro, "Conex\xe3o com o servidor gr\xe1" "fico perdida.\n");
}

} // namespace
