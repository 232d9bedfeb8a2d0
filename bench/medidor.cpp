// Benchmark do Quelvar: joga partidas de verdade (cliques pela XTest, telas
// lidas com XGetImage) e mede o mesmo num programa de referência mínimo, para
// que cada número se leia como razão desse piso. Precisa de $DISPLAY (Xvfb)
// e de um servidor de som; bench/bench.sh prepara tudo.
//
// Uso: quelvar_bench --jogo BIN --referencia BIN --kit PASTA [--rodadas N]
//                    [--ocioso SEG] [--registro ARQ] [--pid-som PID]
//                    [--ambiente NOME=valor]... [--detalhe]
//      (--detalhe: cada clique medido no stderr, com o instante da soltura no
//      relógio monotônico, para achar no rastro do jogo o que atrasou um p99)
//      (--moldura-do-wine: a área do jogo dentro da moldura que o Wine
//      desenha sem gerenciador de janelas; bench/bench_windows.sh)
//      quelvar_bench --som ARQ.raw   (conta os sons gravados com parec)
#include "Amostras.h"
#include "Caminhos.h"
#include "GravadorSom.h"
#include "Processo.h"
#include "Relogio.h"
#include "TelasDoJogo.h"

#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Opcoes {
    std::string jogo, referencia, kit, registro = "/dev/null";
    int rodadas = 15;
    double ocioso = 5.0;
    pid_t pid_som = 0;
    bool detalhe = false;
    bool tela_cheia = false; // jogo e referência com --tela-cheia
    bool moldura_do_wine = false;
    int prioridade_dos_programas = 0; // o nice com que o bench foi chamado
    std::map<std::string, std::optional<std::string>> ambiente;
};

struct Medidas {
    Amostras partida, iniciar, clique, verificar, pico, ocioso_inicio, ocioso_jogo1, ocioso_jogo, ocioso_inicio2;
    Amostras som_jogo1, som_jogo, som_inicio2; // processador do servidor de som nas esperas
    Amostras clique_som_parado; // cliques em que o servidor de som usou menos de 10 % de um núcleo
    Amostras som_no_clique;     // o processador do servidor de som durante cada clique, em %
    Amostras ref_partida, ref_pico, ref_ocioso;
    int sysv_fim = -1, fds_fim = -1, threads_fim = -1;
    int pedidos_clique = 0, pedidos_letra = 0;
    int falhas = 0;
};

void Detalha(const Opcoes& op, int rodada, const char* o_que, double solta, double t)
{
    if (op.detalhe)
        std::fprintf(stderr, "rodada %d %s: soltura %.6f, %.2f ms\n", rodada, o_que, solta, t * 1e3);
}

void Falha(Medidas& m, int rodada, const char* o_que)
{
    ++m.falhas;
    std::fprintf(stderr, "rodada %d: %s\n", rodada, o_que);
}

// As threads que gastaram mais de 2 ms entre duas leituras.
void MostraThreadsOcupadas(int rodada, const std::map<std::string, long long>& antes,
                           const std::map<std::string, long long>& depois)
{
    for (const auto& [nome, ns] : depois) {
        auto a = antes.find(nome);
        const long long gasto = ns - (a == antes.end() ? 0 : a->second);
        if (gasto > 2000000)
            std::fprintf(stderr, "rodada %d   thread %s: %.1f ms\n", rodada, nome.c_str(), gasto / 1e6);
    }
}

// Porcentagem de um núcleo usada por `pid` (todas as threads) em `segundos`.
double Ocioso(pid_t pid, double segundos, pid_t pid_som, double* som)
{
    long long a = Processo::CpuNsDe(pid), sa = pid_som ? Processo::CpuNsDe(pid_som) : 0;
    double t0 = Agora();
    Dorme(segundos);
    long long b = Processo::CpuNsDe(pid), sb = pid_som ? Processo::CpuNsDe(pid_som) : 0;
    double dt = Agora() - t0;
    if (som != nullptr)
        *som = pid_som ? static_cast<double>(sb - sa) / (dt * 1e7) : -1;
    if (a < 0 || b < 0)
        return -1;
    return static_cast<double>(b - a) / (dt * 1e7);
}

Lancamento NoKit(const Opcoes& op, const std::string& programa)
{
    Lancamento l;
    l.argumentos = {programa};
    if (op.tela_cheia)
        l.argumentos.push_back("--tela-cheia");
    l.pasta = op.kit;
    l.saida = l.erro = op.registro;
    l.acrescenta = true;
    l.prioridade = op.prioridade_dos_programas;
    return l;
}

// Código de saída dentro do prazo; -1 se não saiu ou saiu por sinal.
int CodigoDeSaida(Processo& p, double prazo_s)
{
    std::optional<FimDoProcesso> fim = p.Espera(prazo_s);
    return fim && !fim->por_sinal ? fim->status : -1;
}

// Uma partida inteira num processo novo: tela inicial, jogo com todas as
// letras da palavra, verificação, tela final, segunda tela inicial e saída.
void RodadaDoJogo(const Opcoes& op, const KitDeCores& kit, X11Teste& x, Medidas& m, int r)
{
    Processo p;
    Lancamento l = NoKit(op, op.jogo);
    l.ambiente = op.ambiente;
    double t0 = Agora();
    p.Inicia(l);
    VistaDoProcesso v(x, kit, p.Pid());
    double t = Aguarda([&] { return v.InicioPronto(); }, t0, 20, 0.001);
    if (t < 0)
        return Falha(m, r, "a tela inicial não ficou pronta");
    m.partida.Poe(t * 1e3);
    Dorme(0.3);
    m.ocioso_inicio.Poe(Ocioso(p.Pid(), op.ocioso, 0, nullptr));

    Partida jogo;
    double solta = v.Clica(PONTO_INICIAR);
    t = Aguarda([&] { return v.JogoPronto(jogo); }, solta, 10, 0.0002);
    if (t < 0)
        return Falha(m, r, "a tela do jogo não ficou pronta");
    m.iniciar.Poe(t * 1e3);
    Detalha(op, r, "iniciar", solta, t);
    ++m.pedidos_clique;
    Dorme(0.3);
    // Logo depois do primeiro som do processo: no sink nulo do PulseAudio ele
    // pode demorar até 2 s para começar (ver bench/README.md).
    double som = -1;
    m.ocioso_jogo1.Poe(Ocioso(p.Pid(), op.ocioso, op.pid_som, &som));
    m.som_jogo1.Poe(som);

    int letras = std::min<int>(static_cast<int>(jogo.palavra.size()), 10);
    for (int k = 0; k < letras; ++k) {
        // O servidor de som de teste às vezes gira por 0,4 a 2 s com os dois
        // núcleos (bench/README.md): a máquina não está ociosa nesse clique.
        const long long som_antes = op.pid_som ? Processo::CpuNsDe(op.pid_som) : -1;
        const double antes = Agora();
        solta = v.Clica(CentroDaPeca(k));
        t = Aguarda([&] { return v.LetraColocada(jogo, k, k); }, solta, 3, 0.0002);
        if (t < 0)
            return Falha(m, r, "uma letra não apareceu no seu espaço");
        m.clique.Poe(t * 1e3);
        double som_no_clique = -1;
        if (som_antes >= 0) {
            som_no_clique = (Processo::CpuNsDe(op.pid_som) - som_antes) / ((Agora() - antes) * 1e7);
            m.som_no_clique.Poe(som_no_clique);
            if (som_no_clique < 10)
                m.clique_som_parado.Poe(t * 1e3);
        }
        Detalha(op, r, ("letra " + std::to_string(k)).c_str(), solta, t);
        if (op.detalhe && som_no_clique >= 0)
            std::fprintf(stderr, "rodada %d   servidor de som no clique: %.0f %%\n", r, som_no_clique);
        ++m.pedidos_letra;
        // Passado o som anterior, cada clique toca o seu (um canal só).
        Dorme(0.25);
    }

    // Esperando o próximo clique depois dos sons das letras.
    Dorme(0.05);
    const auto threads_antes = op.detalhe ? Processo::CpuNsPorThreadDe(p.Pid()) : std::map<std::string, long long>();
    m.ocioso_jogo.Poe(Ocioso(p.Pid(), op.ocioso, op.pid_som, &som));
    m.som_jogo.Poe(som);
    if (op.detalhe) {
        std::fprintf(stderr, "rodada %d ocioso depois das letras: jogo %.2f %%, servidor de som %.2f %%\n", r,
                     m.ocioso_jogo.v.empty() ? -1.0 : m.ocioso_jogo.v.back(), som);
        MostraThreadsOcupadas(r, threads_antes, Processo::CpuNsPorThreadDe(p.Pid()));
    }

    solta = v.Clica(PONTO_VERIFICAR);
    t = Aguarda([&] { return v.FinalPronto(); }, solta, 5, 0.0002);
    if (t < 0)
        return Falha(m, r, "a tela final não apareceu");
    m.verificar.Poe(t * 1e3);
    Detalha(op, r, "verificar", solta, t);
    ++m.pedidos_clique;

    if (Aguarda([&] { return v.InicioPronto(); }, Agora(), 12, 0.005) < 0)
        return Falha(m, r, "a segunda tela inicial não ficou pronta");
    Dorme(0.3);
    m.ocioso_inicio2.Poe(Ocioso(p.Pid(), op.ocioso, op.pid_som, &som));
    m.som_inicio2.Poe(som);
    m.pico.Poe(static_cast<double>(p.CampoStatus("VmHWM")) / 1024.0);
    m.sysv_fim = p.SegmentosSysV();
    m.fds_fim = p.Descritores();
    m.threads_fim = p.Threads();

    v.Clica(PONTO_SAIR);
    if (CodigoDeSaida(p, 5) != 0)
        Falha(m, r, "o jogo não saiu com 0 pelo botão sair");
}

void RodadaDaReferencia(const Opcoes& op, const KitDeCores& kit, X11Teste& x, Medidas& m, int r)
{
    Processo p;
    double t0 = Agora();
    p.Inicia(NoKit(op, op.referencia));
    VistaDoProcesso v(x, kit, p.Pid());
    // Uma figura só, o fundo da tela inicial, inteira na janela.
    auto pronta = [&] { return v.Mostra({50, 590}, FUNDO_INICIO) && v.Mostra(PONTO_INICIAR, FUNDO_INICIO); };
    double t = Aguarda(pronta, t0, 20, 0.001);
    if (t < 0)
        return Falha(m, r, "a janela da referência não ficou pronta");
    m.ref_partida.Poe(t * 1e3);
    Dorme(0.3);
    m.ref_ocioso.Poe(Ocioso(p.Pid(), op.ocioso, 0, nullptr));
    m.ref_pico.Poe(static_cast<double>(p.CampoStatus("VmHWM")) / 1024.0);
    v.Clica({400, 300});
    if (CodigoDeSaida(p, 5) != 0)
        Falha(m, r, "a referência não saiu com 0");
}

// Texto alinhado à esquerda em `largura` colunas (conta letras, não bytes UTF-8).
std::string Coluna(const std::string& texto, size_t largura)
{
    size_t letras = 0;
    for (unsigned char c : texto)
        letras += (c & 0xC0) != 0x80;
    return texto + std::string(letras < largura ? largura - letras : 0, ' ');
}

void Linha(const char* nome, const Amostras& a, double ref, const char* meta, int ok)
{
    std::printf("%s %9.2f %9.2f", Coluna(nome, 46).c_str(), a.Mediana(), a.P99());
    if (std::isnan(ref))
        std::printf(" %10s %7s", "-", "-");
    else
        std::printf(" %10.2f %6.2fx", ref, a.Mediana() / ref);
    std::printf("  %s %s\n", Coluna(meta, 26).c_str(), ok < 0 ? "" : ok ? "ok" : "FORA");
}

void Tabela(const Opcoes& op, const Medidas& m)
{
    std::printf("\nQuelvar: %zu rodadas do jogo, %zu da referência, %zu cliques em peças; %d falhas\n",
                m.partida.v.size(), m.ref_partida.v.size(), m.clique.v.size(), m.falhas);
    std::printf("%s %9s %9s %s %s  %s\n", Coluna("medida", 46).c_str(), "mediana", "p99",
                Coluna(" referência", 11).c_str(), Coluna(" razão", 7).c_str(), "meta");
    double rp = m.ref_partida.Mediana();
    Linha("partida até a tela inicial pronta (ms)", m.partida, rp, "mediana <= 1,2x referência",
          m.partida.Mediana() <= 1.2 * rp);
    Linha("soltar 'iniciar' até o jogo pronto (ms)", m.iniciar, NAN, "mediana < 120 ms", m.iniciar.Mediana() < 120);
    // O p99 do clique só vale com a máquina ociosa (ver bench/README.md).
    Linha("soltar a peça até a letra visível (ms)", m.clique, NAN, "p99 <= 8 ms", m.clique.P99() <= 8);
    if (op.pid_som != 0) {
        char nome_clique[96];
        std::snprintf(nome_clique, sizeof nome_clique, "  só com o servidor de som parado (%zu de %zu)",
                      m.clique_som_parado.v.size(), m.clique.v.size());
        Linha(nome_clique, m.clique_som_parado, NAN, "p99 <= 8 ms", m.clique_som_parado.P99() <= 8);
        Linha("  servidor de som durante o clique (%)", m.som_no_clique, NAN, "", -1);
    }
    Linha("soltar 'verificar' até a tela final (ms)", m.verificar, NAN, "mediana < 60 ms",
          m.verificar.Mediana() < 60);
    double rm = m.ref_pico.Mediana();
    char meta[64];
    std::snprintf(meta, sizeof meta, "<= referência + 10 MiB");
    Linha("pico de memória residente, VmHWM (MiB)", m.pico, rm, meta, m.pico.Mediana() <= rm + 10);
    double ro = m.ref_ocioso.Mediana();
    char nome[80];
    std::snprintf(nome, sizeof nome, "ocioso, tela inicial antes dos sons (%%)");
    Linha(nome, m.ocioso_inicio, ro, "p99 < 0,5 %", m.ocioso_inicio.P99() < 0.5);
    std::snprintf(nome, sizeof nome, "ocioso, jogo logo após o 1o som (%%)");
    Linha(nome, m.ocioso_jogo1, ro, "", -1);
    std::snprintf(nome, sizeof nome, "ocioso, jogo depois dos sons das letras (%%)");
    Linha(nome, m.ocioso_jogo, ro, "p99 < 0,5 %", m.ocioso_jogo.P99() < 0.5);
    std::snprintf(nome, sizeof nome, "ocioso, 2a tela inicial depois dos sons (%%)");
    Linha(nome, m.ocioso_inicio2, ro, "p99 < 0,5 %", m.ocioso_inicio2.P99() < 0.5);
    if (op.pid_som != 0) {
        Linha("  servidor de som logo após o 1o som (%)", m.som_jogo1, NAN, "", -1);
        Linha("  servidor de som depois das letras (%)", m.som_jogo, NAN, "", -1);
        Linha("  servidor de som na 2a tela inicial (%)", m.som_inicio2, NAN, "", -1);
    }
    std::printf("ocioso em %.0f s de espera; referência: mediana %.2f ms de partida, %.1f MiB, %.3f %% ocioso\n",
                op.ocioso, rp, rm, ro);
    std::printf("no fim da rodada (4 janelas abertas e fechadas): %d segmentos SysV, %d descritores, %d threads\n",
                m.sysv_fim, m.fds_fim, m.threads_fim);
    std::printf("sons pedidos: %d cliques de botão (sem contar o sair), %d de letra\n", m.pedidos_clique,
                m.pedidos_letra);
}

// Conta os trechos com som de uma gravação do parec e separa, pela
// frequência, os 880 Hz do clique dos 440 Hz da letra (os sons do kit de
// cores).
int AnalisaSom(const char* arquivo)
{
    if (GravadorSom::DuracaoDe(arquivo) <= 0) {
        std::fprintf(stderr, "sem gravação: %s\n", arquivo);
        return 1;
    }
    const auto trechos = GravadorSom::TrechosDe(arquivo, 1000, 0.03);
    int agudos = 0, graves = 0, outros = 0;
    for (const auto& t : trechos) {
        if (std::fabs(t.frequencia - 880) < 80)
            ++agudos;
        else if (std::fabs(t.frequencia - 440) < 40)
            ++graves;
        else
            ++outros;
    }
    std::printf("gravação: %.1f s, %zu trechos com som: %d de 880 Hz (clique), %d de 440 Hz (letra), %d outros\n",
                GravadorSom::DuracaoDe(arquivo), trechos.size(), agudos, graves, outros);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Opcoes op;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto valor = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--som")
            return AnalisaSom(valor().c_str());
        if (a == "--jogo")
            op.jogo = valor();
        else if (a == "--referencia")
            op.referencia = valor();
        else if (a == "--kit")
            op.kit = valor();
        else if (a == "--rodadas")
            op.rodadas = std::atoi(valor().c_str());
        else if (a == "--ocioso")
            op.ocioso = std::atof(valor().c_str());
        else if (a == "--registro")
            op.registro = valor();
        else if (a == "--pid-som")
            op.pid_som = std::atoi(valor().c_str());
        else if (a == "--detalhe")
            op.detalhe = true;
        else if (a == "--tela-cheia")
            op.tela_cheia = true;
        else if (a == "--moldura-do-wine")
            op.moldura_do_wine = true;
        else if (a == "--ambiente") {
            std::string v = valor();
            op.ambiente[v.substr(0, v.find('='))] = v.substr(v.find('=') + 1);
        }
        else {
            std::fprintf(stderr, "opção desconhecida: %s\n", a.c_str());
            return 2;
        }
    }
    if (op.jogo.empty() || op.referencia.empty() || op.kit.empty() || op.rodadas < 1) {
        std::fprintf(stderr, "uso: quelvar_bench --jogo BIN --referencia BIN --kit PASTA [--rodadas N]\n");
        return 2;
    }
    // O observador na frente na fila do processador, o jogo e a referência
    // com a prioridade de quem chamou: numa máquina de 2 núcleos a leitura da
    // tela chegava a atrasar 12-18 ms depois de o jogo já ter mostrado a
    // letra (o flip do Mesa só volta depois que o servidor X recebeu a
    // figura), e esse atraso do bench entrava na medida do jogo.
    errno = 0;
    op.prioridade_dos_programas = getpriority(PRIO_PROCESS, 0);
    if (errno != 0)
        op.prioridade_dos_programas = 0;
    if (setpriority(PRIO_PROCESS, 0, op.prioridade_dos_programas - 10) != 0)
        std::fprintf(stderr, "aviso: sem permissão para adiantar o bench (nice -10); as leituras da tela "
                             "podem atrasar com a máquina ocupada\n");
    try {
        KitDeCores kit = KitDeCores::Carrega(op.kit);
        X11Teste x;
        // Pontos do jogo lidos e clicados onde a tela cheia os mostra.
        if (op.tela_cheia)
            x.UsaTelaCheia(x.LarguraDaTela(), x.AlturaDaTela());
        else if (op.moldura_do_wine)
            x.UsaMolduraDentro();
        Medidas m;
        // Alternadas, para que uma deriva da máquina pese igual nas duas.
        for (int r = 1; r <= op.rodadas; ++r) {
            RodadaDaReferencia(op, kit, x, m, r);
            RodadaDoJogo(op, kit, x, m, r);
            std::fprintf(stderr, "rodada %d/%d feita\n", r, op.rodadas);
        }
        Tabela(op, m);
        return m.falhas == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quelvar_bench: %s\n", e.what());
        return 2;
    }
}
