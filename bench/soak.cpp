// Soak do Quelvar: muitas partidas inteiras num único processo, com cliques
// de verdade (XTest), medindo a cada partida a memória residente, os
// descritores abertos, os segmentos de memória compartilhada e (pela
// biblioteca quelvar_contador em LD_PRELOAD) as figuras, sons e janelas vivos.
//
// Uso: quelvar_soak --jogo BIN --kit PASTA --contador LIB.so [--partidas N]
//                   [--registro ARQ] [--pilha KIB]
#include "Contagem.h"
#include "Processo.h"
#include "Relogio.h"
#include "TelasDoJogo.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Observacao {
    long rss_kb, pilha_kb;
    int fds, sysv, threads;
    long imagens, sons, janelas, tocados, soltas;
};

Observacao Observa(const Processo& p, const Contagem& c)
{
    Observacao o;
    o.rss_kb = p.CampoStatus("VmRSS");
    o.pilha_kb = p.CampoStatus("VmStk");
    o.fds = p.Descritores();
    o.sysv = p.SegmentosSysV();
    o.threads = p.Threads();
    // O fundo (backbuffer) de cada janela nasce dentro da Allegro sem passar
    // por al_create_bitmap, mas sai por al_destroy_bitmap quando ela fecha.
    o.imagens = c.imagens_criadas - c.imagens_liberadas + c.janelas_liberadas;
    o.sons = c.sons_carregados - c.sons_liberados;
    o.janelas = c.janelas_criadas - c.janelas_liberadas;
    o.tocados = c.sons_tocados;
    o.soltas = c.vozes_soltas;
    return o;
}

// Clica e espera a reação; repete o clique se ele se perdeu (o laço da tela
// ainda não escutava o mouse).
template <class F>
bool ClicaAte(VistaDoProcesso& v, Ponto p, F pronto, double limite)
{
    for (int tentativa = 0; tentativa < 3; ++tentativa) {
        double solta = v.Clica(p);
        if (solta >= 0 && Aguarda(pronto, solta, limite, 0.001) >= 0)
            return true;
    }
    return false;
}

// Inclinação da reta de mínimos quadrados de y sobre o índice.
double Inclinacao(const std::vector<double>& y)
{
    double n = static_cast<double>(y.size()), sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t i = 0; i < y.size(); ++i) {
        double xi = static_cast<double>(i);
        sx += xi;
        sy += y[i];
        sxx += xi * xi;
        sxy += xi * y[i];
    }
    double d = n * sxx - sx * sx;
    return d == 0 ? 0 : (n * sxy - sx * sy) / d;
}

int Soak(const std::string& jogo, const KitDeCores& kit, const std::string& contador, const std::string& registro,
         int partidas, int pilha_kib)
{
    char modelo[] = "/tmp/quelvar_contagem_XXXXXX";
    int fd = mkstemp(modelo);
    if (fd < 0 || ftruncate(fd, sizeof(Contagem)) != 0)
        return 2;
    auto* c = static_cast<Contagem*>(mmap(nullptr, sizeof(Contagem), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
    close(fd);
    if (c == MAP_FAILED)
        return 2;

    X11Teste x;
    Processo p;
    Lancamento l;
    l.argumentos = {jogo};
    // O limite de pilha só para o jogo: o shell o põe e dá lugar a ele (o
    // mesmo processo, o mesmo pid).
    if (pilha_kib > 0)
        l.argumentos = {"/bin/sh", "-c", "ulimit -s " + std::to_string(pilha_kib) + " && exec \"$0\"", jogo};
    l.pasta = kit.pasta;
    l.saida = l.erro = registro;
    l.acrescenta = true;
    l.ambiente = {{"LD_PRELOAD", contador}, {"QUELVAR_CONTADOR", std::string(modelo)}};
    p.Inicia(l);
    VistaDoProcesso v(x, kit, p.Pid());

    if (pilha_kib > 0)
        std::printf("jogo com a pilha limitada a %d KiB (ulimit -s)\n", pilha_kib);
    std::printf("%7s %9s %8s %7s %4s %5s %8s %8s %5s %8s %7s %7s %7s\n", "partida", "RSS kB", "delta", "pilha", "fds", "SysV",
                "threads", "imagens", "sons", "janelas", "tocados", "soltas", "cliques");
    std::vector<Observacao> pontos;
    long cliques = 0, letras = 0;
    int falhas = 0;
    for (int g = 1; g <= partidas + 1 && falhas == 0; ++g) {
        if (Aguarda([&] { return v.InicioPronto(); }, Agora(), 15, 0.005) < 0) {
            std::fprintf(stderr, "partida %d: a tela inicial não ficou pronta\n", g);
            ++falhas;
            break;
        }
        // O laço chega à espera do mouse e o som anterior termina.
        Dorme(1.0);
        Observacao o = Observa(p, *c);
        pontos.push_back(o);
        long delta = pontos.size() > 1 ? o.rss_kb - pontos[pontos.size() - 2].rss_kb : 0;
        std::printf("%7d %9ld %+8ld %7ld %4d %5d %8d %8ld %5ld %8ld %7ld %7ld %7ld\n", g - 1, o.rss_kb, delta, o.pilha_kb, o.fds, o.sysv,
                    o.threads, o.imagens, o.sons, o.janelas, o.tocados, o.soltas, cliques);
        std::fflush(stdout);
        if (g == partidas + 1)
            break;

        Partida jogo_atual;
        if (!ClicaAte(v, PONTO_INICIAR, [&] { return v.JogoPronto(jogo_atual); }, 5)) {
            std::fprintf(stderr, "partida %d: a tela do jogo não ficou pronta\n", g);
            ++falhas;
            break;
        }
        int tamanho = static_cast<int>(jogo_atual.palavra.size());
        // Todas as dez peças: as que passam do tamanho da palavra não fazem nada.
        for (int k = 0; k < 10; ++k) {
            double solta = v.Clica(CentroDaPeca(k), 0.02);
            ++cliques;
            if (k < tamanho) {
                ++letras;
                if (Aguarda([&] { return v.LetraColocada(jogo_atual, k, k); }, solta, 3, 0.001) < 0) {
                    std::fprintf(stderr, "partida %d: a letra %d não apareceu\n", g, k);
                    ++falhas;
                    break;
                }
            }
            Dorme(0.03);
        }
        if (falhas == 0 && !ClicaAte(v, PONTO_VERIFICAR, [&] { return v.FinalPronto(); }, 5)) {
            std::fprintf(stderr, "partida %d: a tela final não apareceu\n", g);
            ++falhas;
        }
    }

    Observacao ultimo = pontos.empty() ? Observacao{} : pontos.back();
    v.Clica(PONTO_SAIR);
    std::optional<FimDoProcesso> fim = p.Espera(10);
    if (!fim || fim->por_sinal || fim->status != 0) {
        p.Mata();
        std::fprintf(stderr, "o jogo não saiu com 0 (%s %d)\n", fim && fim->por_sinal ? "sinal" : "código",
                     fim ? fim->status : -1);
        ++falhas;
    }
    unlink(modelo);

    int jogadas = static_cast<int>(pontos.size()) - 1;
    std::printf("\n%d partidas num processo, %ld cliques em peças (%ld puseram letra), %d falhas\n", jogadas, cliques,
                letras, falhas);
    if (jogadas >= 4) {
        // Depois do aquecimento (3 partidas): crescimento por partida.
        std::vector<double> rss;
        for (size_t i = 3; i < pontos.size(); ++i)
            rss.push_back(static_cast<double>(pontos[i].rss_kb));
        double media = static_cast<double>(pontos.back().rss_kb - pontos[3].rss_kb) / (jogadas - 3);
        double reta = Inclinacao(rss);
        int fmin = pontos[3].fds, fmax = pontos[3].fds, smin = pontos[3].sysv, smax = pontos[3].sysv;
        long pmin = pontos[3].pilha_kb, pmax = pontos[3].pilha_kb;
        long imax = 0, somax = 0;
        for (size_t i = 3; i < pontos.size(); ++i) {
            fmin = std::min(fmin, pontos[i].fds);
            fmax = std::max(fmax, pontos[i].fds);
            smin = std::min(smin, pontos[i].sysv);
            smax = std::max(smax, pontos[i].sysv);
            pmin = std::min(pmin, pontos[i].pilha_kb);
            pmax = std::max(pmax, pontos[i].pilha_kb);
            imax = std::max(imax, pontos[i].imagens);
            somax = std::max(somax, pontos[i].sons);
        }
        std::printf("RSS depois do aquecimento (3 partidas): %ld kB; no fim: %ld kB\n", pontos[3].rss_kb,
                    ultimo.rss_kb);
        std::printf("crescimento por partida: %.1f KiB (ponta a ponta), %.1f KiB (reta)   meta < 64 KiB  %s\n",
                    media, reta, std::max(media, reta) < 64 ? "ok" : "FORA");
        std::printf("descritores: %d a %d   %s\n", fmin, fmax, fmin == fmax ? "constante, ok" : "VARIAM");
        std::printf("segmentos SysV: %d a %d   %s\n", smin, smax, smin == smax ? "constante, ok" : "VARIAM");
        std::printf("pilha (VmStk): %ld a %ld kB   %s\n", pmin, pmax, pmin == pmax ? "constante, ok" : "VARIA");
        // Memória ou pilha que crescem com as partidas reprovam o soak (o
        // test.sh roda uma versão curta dele).
        if (std::max(media, reta) >= 64 || pmin != pmax)
            ++falhas;
        std::printf("vivos na tela inicial: até %ld imagens (na apresentação inteira o quadro da janela conta 1), "
                    "até %ld sons\n",
                    imax, somax);
    }
    return falhas == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    std::string jogo, kit, contador, registro = "/dev/null";
    int partidas = 50;
    int pilha_kib = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        std::string v = i + 1 < argc ? argv[i + 1] : "";
        if (a == "--jogo")
            jogo = v;
        else if (a == "--kit")
            kit = v;
        else if (a == "--contador")
            contador = v;
        else if (a == "--partidas")
            partidas = std::atoi(v.c_str());
        else if (a == "--registro")
            registro = v;
        else if (a == "--pilha")
            pilha_kib = std::atoi(v.c_str());
        else {
            std::fprintf(stderr, "opção desconhecida: %s\n", a.c_str());
            return 2;
        }
        ++i;
    }
    if (jogo.empty() || kit.empty() || contador.empty() || partidas < 4) {
        std::fprintf(stderr, "uso: quelvar_soak --jogo BIN --kit PASTA --contador LIB.so [--partidas N>=4] "
                             "[--pilha KIB]\n");
        return 2;
    }
    try {
        return Soak(jogo, KitDeCores::Carrega(kit), contador, registro, partidas, pilha_kib);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quelvar_soak: %s\n", e.what());
        return 2;
    }
}

