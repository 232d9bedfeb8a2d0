// O som no Linux: o dono do dispositivo é uma thread que prepara o áudio,
// toca os sons do jogo, põe a voz em repouso quando não há som e refaz o
// preparo quando o dispositivo some. É a única parte do jogo que chama a
// Allegro para o áudio: essas chamadas podem esperar pelo dispositivo por
// minutos (um servidor de som parado), e nenhuma tela pode esperar com elas.
#include "Aviso.h"
#include "LeitorWav.h"
#include "Plataforma.h"
#include "PlataformaAllegro.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_acodec.h>
#include <allegro5/allegro_audio.h>

#include <dirent.h>
#include <dlfcn.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

namespace {

using Relogio = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Ligada à mistura padrão, a voz da Allegro manda silêncio ao servidor de som
// sem parar, e o jogo parado gastava ~1,5 % de um núcleo. A mistura é
// desligada da voz meio segundo depois que o último som foi todo misturado e
// religada antes do som seguinte. Desligar espera a voz esvaziar o que já
// mandou, então nenhum som é cortado.
constexpr auto REPOUSO = milliseconds(500);
constexpr auto PRAZO_DE_SAIDA = milliseconds(1000);
// Misturado e entregue, o som ainda passa pelos buffers da OpenAL e do
// servidor de som, que descarta o que não tocou quando o jogo se desconecta.
// Na saída, o clique tem este tempo a mais, além da duração dele, para sair
// inteiro: com os dois núcleos ocupados, o servidor atrasa o som em pedaços
// e o fim do clique se perdia.
constexpr auto MARGEM_DO_SERVIDOR = milliseconds(300);
// Um preparo em andamento (o primeiro som, ou o que refaz o dispositivo)
// costuma levar menos de 100 ms. Um servidor de som parado ou inalcançável o
// prende por até 90 s dentro da Allegro, sem como interromper: o som que
// espera por ele mais que isto conta como som sem dispositivo e é avisado
// como tal. Tocado mais tarde, já não responderia ao clique.
constexpr auto PRAZO_DO_PREPARO = milliseconds(1000);
// Depois de um preparo que falhou, os sons pedidos logo em seguida são
// avisados sem nova tentativa; o seguinte a este prazo tenta de novo. Assim
// um servidor de som que volta tem som no primeiro clique depois de 2 s, e um
// dispositivo que não existe não custa um preparo a cada clique.
constexpr auto ESPERA_ENTRE_PREPAROS = milliseconds(2000);
// Uma voz que mistura muito mais depressa que o tempo real não está tocando:
// o servidor de som morreu (a Allegro reescreve sem parar num soquete
// fechado) ou o dispositivo descarta tudo na hora (o "null" da ALSA, pela
// OpenAL). Nos dois casos uma thread gira a 100 % de um núcleo; a voz é
// desfeita.
constexpr auto JANELA_DA_VIGIA = milliseconds(500);
constexpr long long VEZES_O_TEMPO_REAL = 8;
// Tocando de verdade, as threads do dispositivo querem ~1,5 % de um núcleo;
// a que gira em falso, a janela inteira.
constexpr double FRACAO_GIRANDO = 0.75;
constexpr auto PASSO_DA_VIGIA = milliseconds(100);

enum class Estado { sem_preparo, preparando, pronto, ausente };

struct Pedido {
    SomLido som;
    Relogio::time_point quando;
};

// A trava guarda só estes campos; nenhuma chamada da Allegro é feita com ela.
std::mutex trava;
std::condition_variable aviso;
std::unique_ptr<Pedido> pedido; // entregue e ainda não tocado
bool acordar = false;           // um botão foi apertado: o som vem na soltura
bool adiado = false;            // a tela está desenhando: pedido e acordar esperam
bool encerrando = false;
bool encerrada = false;
Relogio::time_point fim_da_saida;
Estado estado = Estado::sem_preparo;
const char* falha_do_preparo = nullptr; // o passo que falhou no último preparo
Relogio::time_point fim_do_preparo;
// Depois do primeiro preparo inteiro, refazer o dispositivo é só criar uma
// voz nova: desinstalar e reinstalar o áudio derruba o programa (o driver do
// PulseAudio da Allegro 5.2.8 libera a lista de dispositivos ao fechar e a
// usa de novo ao abrir).
bool instalado = false;
bool voz_refeita = false;
// Um dispositivo que nunca tocou em tempo real (o "null" da ALSA) não passa
// a tocar: o áudio é desinstalado e não se tenta mais nesta execução.
bool desistiu = false;
std::thread fio;
// As threads que o preparo criou (a da mistura da Allegro e as da biblioteca
// do dispositivo), para a vigia ver quanto processador elas gastam.
std::set<long> threads_do_som;

// Quadros misturados desde o preparo; só a thread de áudio da Allegro soma.
std::atomic<long long> misturados{0};

void Misturou(void*, unsigned int quadros, void*)
{
    misturados.fetch_add(quadros, std::memory_order_relaxed);
}

void Cala(const char*, int, const char*, int, const char*, ...) {}

// Sem dispositivo de som, a ALSA e a OpenAL escrevem uma dezena de linhas no
// stderr do jogo a cada tentativa. Só as mensagens delas são caladas: a ALSA
// continua servindo de saída de som onde é a única. (A da OpenAL, pelo
// ambiente, em PreparaAmbienteDoSom.)
void CalaBibliotecasDeSom()
{
    // Procurada em tempo de execução: a ALSA é carregada pela Allegro, e o
    // jogo não precisa dela para compilar.
    using Tratador = void (*)(const char*, int, const char*, int, const char*, ...);
    using DefineTratador = int (*)(Tratador);
    if (void* define = dlsym(RTLD_DEFAULT, "snd_lib_error_set_handler"))
        reinterpret_cast<DefineTratador>(define)(Cala);
}

// As threads do processo, pelo número que o sistema dá a cada uma.
std::set<long> Threads()
{
    std::set<long> threads;
#ifdef __linux__
    if (DIR* d = opendir("/proc/self/task")) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.')
                threads.insert(std::atol(e->d_name));
        closedir(d);
    }
#endif
    return threads;
}

// Quanto cada thread dada quis o processador, em nanossegundos: o tempo
// rodando mais o tempo na fila esperando a vez. Numa máquina carregada uma
// thread que gira em falso roda pouco, mas nunca sai da fila. Num kernel sem
// o schedstat, só o tempo rodando, em tiques.
std::map<long, long long> DemandaDe(const std::set<long>& threads)
{
    std::map<long, long long> demanda;
#ifdef __linux__
    static const long long ns_por_tique = 1000000000LL / sysconf(_SC_CLK_TCK);
    for (long t : threads) {
        char caminho[64];
        std::snprintf(caminho, sizeof caminho, "/proc/self/task/%ld/schedstat", t);
        if (FILE* f = std::fopen(caminho, "r")) {
            long long rodando = 0, na_fila = 0;
            const bool leu = std::fscanf(f, "%lld %lld", &rodando, &na_fila) == 2;
            std::fclose(f);
            if (leu) {
                demanda[t] = rodando + na_fila;
                continue;
            }
        }
        std::snprintf(caminho, sizeof caminho, "/proc/self/task/%ld/stat", t);
        FILE* f = std::fopen(caminho, "r");
        if (f == nullptr)
            continue;
        char linha[1024];
        const bool leu = std::fgets(linha, sizeof linha, f) != nullptr;
        std::fclose(f);
        // Depois do nome entre parênteses: estado e mais onze campos antes de
        // utime e stime.
        const char* fim_do_nome = leu ? std::strrchr(linha, ')') : nullptr;
        unsigned long long usuario = 0, sistema = 0;
        if (fim_do_nome != nullptr
            && std::sscanf(fim_do_nome + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &usuario,
                           &sistema)
                   == 2)
            demanda[t] = static_cast<long long>(usuario + sistema) * ns_por_tique;
    }
#else
    (void)threads;
#endif
    return demanda;
}

// A voz da Allegro tem threads próprias (a que mistura e a da biblioteca do
// servidor de som) que, ligadas, mandam som aos pedaços o tempo todo. Num
// computador de dois núcleos elas disputavam o processador com a thread de
// eventos e a tela bem na hora de um clique. Dez degraus de nice abaixo do
// jogo, elas cedem a vez e voltam logo: cada pedaço leva décimos de
// milissegundo, e o servidor guarda dezenas de milissegundos de som.
constexpr int DEGRAUS_DO_SOM = 10;

void CedemAVez(const std::set<long>& antes)
{
#ifdef __linux__
    for (long t : Threads()) {
        if (antes.count(t) != 0)
            continue;
        const id_t thread = static_cast<id_t>(t);
        errno = 0;
        const int nice = getpriority(PRIO_PROCESS, thread);
        if (errno == 0)
            setpriority(PRIO_PROCESS, thread, std::min(nice + DEGRAUS_DO_SOM, 19));
    }
#else
    (void)antes;
#endif
}

// Numa thread própria, solta: pode ficar presa no servidor de som enquanto
// o reprodutor segue avisando os sons que não esperam mais. Depois de
// instalado o áudio, só a voz é refeita (ver `instalado`).
void Prepara(bool so_a_voz)
{
    const char* falha = nullptr;
    const std::set<long> antes_do_preparo = Threads();
    if (so_a_voz) {
        ALLEGRO_MIXER* mistura = al_get_default_mixer();
        const std::set<long> antes = Threads();
        ALLEGRO_VOICE* voz = al_create_voice(al_get_mixer_frequency(mistura), ALLEGRO_AUDIO_DEPTH_INT16,
                                             ALLEGRO_CHANNEL_CONF_2);
        // A voz padrão nova não leva a mistura sozinha.
        if (voz == nullptr) {
            falha = FALHA_AUDIO;
        } else {
            al_set_default_voice(voz);
            if (!al_attach_mixer_to_voice(mistura, voz))
                falha = FALHA_AUDIO;
            CedemAVez(antes);
        }
    } else {
        CalaBibliotecasDeSom();
        if (!al_install_audio()) {
            falha = FALHA_AUDIO;
        } else if (!al_init_acodec_addon()) {
            falha = "Falha ao inicializar codecs de \xe1udio.\n";
        } else {
            // A primeira reserva cria a voz e as threads dela.
            const bool cria_voz = al_get_default_mixer() == nullptr;
            const std::set<long> antes = cria_voz ? Threads() : std::set<long>();
            if (!al_reserve_samples(1))
                falha = "Falha ao alocar canais de \xe1udio.\n";
            else if (cria_voz)
                CedemAVez(antes);
        }
    }
    std::set<long> novas;
    for (long t : Threads())
        if (antes_do_preparo.count(t) == 0)
            novas.insert(t);
    std::lock_guard<std::mutex> l(trava);
    threads_do_som.insert(novas.begin(), novas.end());
    estado = falha == nullptr ? Estado::pronto : Estado::ausente;
    instalado = instalado || falha == nullptr;
    voz_refeita = so_a_voz && falha == nullptr;
    falha_do_preparo = falha;
    fim_do_preparo = Relogio::now();
    aviso.notify_all();
}

// Estado da voz, que só a thread do reprodutor usa.
struct Voz {
    bool preparada = false; // a contagem de quadros está ligada à mistura
    bool ligada = true;     // a mistura padrão está ligada à voz
    bool confirmada = false; // já tocou em tempo real depois do preparo
    int sem_confirmar = 0;   // sons tocados antes de a voz se confirmar
    ALLEGRO_SAMPLE* soando = nullptr;
    std::unique_ptr<Pedido> ultimo; // o som de `soando`, para tocar de novo
    long long fim_do_som = 0;       // em quadros misturados
    Relogio::time_point fim_audivel = Relogio::now(); // fim do som no relógio
    Relogio::time_point ultimo_som = Relogio::now();
    Relogio::time_point inicio_da_janela = Relogio::now();
    long long misturados_na_janela = 0;
    std::set<long> threads;          // as do dispositivo (threads_do_som)
    std::map<long, long long> demanda_na_janela; // a delas no começo da janela

    void RecomecaJanela()
    {
        inicio_da_janela = Relogio::now();
        misturados_na_janela = misturados.load(std::memory_order_relaxed);
        demanda_na_janela = DemandaDe(threads);
    }

    // Logo depois do preparo: a voz nova já corre, ligada à mistura.
    void Comeca()
    {
        if (!preparada)
            al_set_mixer_postprocess_callback(al_get_default_mixer(), Misturou, nullptr);
        preparada = true;
        ligada = true;
        confirmada = false;
        sem_confirmar = 0;
        ultimo_som = Relogio::now();
        RecomecaJanela();
    }

    bool Religa()
    {
        if (!ligada) {
            ligada = al_attach_mixer_to_voice(al_get_default_mixer(), al_get_default_voice());
            RecomecaJanela();
        }
        return ligada;
    }

    void Toca(std::unique_ptr<Pedido> p)
    {
        ALLEGRO_SAMPLE* som = CriaAmostra(p->som);
        if (som == nullptr)
            return;
        Religa();
        if (!al_play_sample(som, 1.0, 0.0, 1.0, ALLEGRO_PLAYMODE_ONCE, nullptr)) {
            al_destroy_sample(som);
            return;
        }
        // Com um canal só, o som anterior já acabou se este conseguiu tocar.
        al_destroy_sample(soando);
        soando = som;
        ultimo = std::move(p);
        sem_confirmar += confirmada ? 0 : 1;
        // Na taxa da mistura, que pode não ser a do arquivo.
        const long long frequencia = al_get_mixer_frequency(al_get_default_mixer());
        const long long quadros =
            static_cast<long long>(al_get_sample_length(som)) * frequencia / al_get_sample_frequency(som);
        fim_do_som = misturados.load(std::memory_order_relaxed) + quadros + 1;
        ultimo_som = Relogio::now();
        fim_audivel = ultimo_som + milliseconds(1000 * quadros / std::max(frequencia, 1LL));
    }

    bool Terminou() const { return misturados.load(std::memory_order_relaxed) >= fim_do_som; }

    // Religa a voz antes do som: religar leva alguns milissegundos de
    // processador (aqui e no servidor de som), que assim não caem entre a
    // soltura do botão e a letra na tela.
    void Acorda()
    {
        if (!ligada) {
            Religa();
            ultimo_som = Relogio::now();
        }
    }

    // Solta a voz quando o último som já foi misturado há REPOUSO. Devolve
    // true quando não há mais o que vigiar até o próximo som.
    bool Repousa()
    {
        if (!ligada)
            return true;
        if (!Terminou())
            ultimo_som = Relogio::now();
        else if (Relogio::now() - ultimo_som >= REPOUSO) {
            al_detach_mixer(al_get_default_mixer());
            ligada = false;
        }
        return !ligada;
    }

    // Quadros misturados na janela atual além do tempo real, ou as threads do
    // dispositivo girando: a OpenAL sobre o "null" da ALSA pode girar sem
    // puxar a mistura mais depressa.
    bool Adiantada(Relogio::duration passou) const
    {
        const long long quadros = misturados.load(std::memory_order_relaxed) - misturados_na_janela;
        const long long ms = std::chrono::duration_cast<milliseconds>(passou).count();
        if (quadros > VEZES_O_TEMPO_REAL * al_get_mixer_frequency(al_get_default_mixer()) * ms / 1000)
            return true;
        for (const auto& [t, ns] : DemandaDe(threads)) {
            const auto antes = demanda_na_janela.find(t);
            if (antes != demanda_na_janela.end() && ns - antes->second > FRACAO_GIRANDO * ms * 1e6)
                return true;
        }
        return false;
    }

    // True quando a voz ligada misturou, na última janela, muito mais que o
    // tempo real; uma janela sã confirma a voz.
    bool Disparou()
    {
        if (!ligada)
            return false;
        const auto passou = Relogio::now() - inicio_da_janela;
        if (passou < JANELA_DA_VIGIA)
            return false;
        const bool adiantada = Adiantada(passou);
        RecomecaJanela();
        confirmada = confirmada || !adiantada;
        return adiantada;
    }
};

// Girando, a thread da OpenAL segura a trava do dispositivo quase o tempo
// todo e só a solta por um instante. Quem espera essa trava noutro
// processador acorda tarde quase sempre, e a desinstalação levava de 0,3 a
// mais de 8 s, com a thread girando todo esse tempo. Com as threads do som e
// esta num processador só, quem espera roda logo que a trava é solta: 5 ms.
void DesinstalaAudio(const std::set<long>& threads)
{
#ifdef __linux__
    cpu_set_t antes;
    const int cpu = sched_getcpu();
    const bool junta = cpu >= 0 && sched_getaffinity(0, sizeof antes, &antes) == 0;
    if (junta) {
        cpu_set_t um;
        CPU_ZERO(&um);
        CPU_SET(cpu, &um);
        sched_setaffinity(0, sizeof um, &um);
        // Só as que ainda são deste processo: o número de uma que já acabou
        // pode ser de outro programa.
        for (long t : Threads())
            if (threads.count(t) != 0)
                sched_setaffinity(static_cast<pid_t>(t), sizeof um, &um);
    }
    al_uninstall_audio();
    if (junta)
        sched_setaffinity(0, sizeof antes, &antes);
#else
    (void)threads;
    al_uninstall_audio();
#endif
}

// Desfaz uma voz que disparou. Numa voz que já tinha tocado em tempo real,
// o servidor de som caiu: a voz sai, o som recente volta a ser pedido, e
// uma voz nova o toca. Numa voz que nunca tocou, o dispositivo não serve: o
// áudio é desinstalado (a thread da OpenAL só para assim) e cada som tocado
// nela conta como som sem dispositivo. Devolve quantos avisar.
int Desfaz(Voz& voz, std::unique_ptr<Pedido>& sobra)
{
    const bool confirmada = voz.confirmada;
    int perdidos = 0;
    if (confirmada) {
        al_set_default_voice(nullptr);
        voz.ligada = false;
        if (voz.ultimo && Relogio::now() - voz.ultimo->quando < PRAZO_DO_PREPARO)
            sobra = std::move(voz.ultimo);
    } else {
        perdidos = voz.sem_confirmar;
        DesinstalaAudio(voz.threads);
        // O desligamento liberou a amostra.
        voz.soando = nullptr;
        voz = Voz();
    }
    std::lock_guard<std::mutex> l(trava);
    if (confirmada) {
        estado = Estado::sem_preparo;
    } else {
        estado = Estado::ausente;
        desistiu = true;
        falha_do_preparo = FALHA_AUDIO;
        fim_do_preparo = Relogio::now();
    }
    return perdidos;
}

// Decide o destino do pedido com a trava na mão; devolve o pedido quando
// ele deve tocar já, e escreve em `falha` a mensagem de um pedido perdido.
std::unique_ptr<Pedido> Destino(Relogio::time_point agora, const char*& falha)
{
    switch (estado) {
    case Estado::pronto:
        return std::move(pedido);
    case Estado::preparando: {
        auto prazo = pedido->quando + PRAZO_DO_PREPARO;
        if (encerrando)
            prazo = std::min(prazo, fim_da_saida);
        if (agora >= prazo) {
            pedido.reset();
            falha = FALHA_AUDIO;
        }
        return nullptr;
    }
    case Estado::ausente:
        // Na saída não se tenta de novo: um preparo que acabou de falhar
        // falharia outra vez dentro do prazo curto da saída.
        if (desistiu || encerrando || agora - fim_do_preparo < ESPERA_ENTRE_PREPAROS) {
            pedido.reset();
            falha = falha_do_preparo;
            return nullptr;
        }
        [[fallthrough]];
    case Estado::sem_preparo:
        estado = Estado::preparando;
        std::thread(Prepara, instalado).detach();
        return nullptr;
    }
    return nullptr;
}

// O clique de saída toca inteiro: espera-se a mistura dele (a duração dele
// mais o que o servidor leva para começar a pedir, nunca além do prazo de
// saída), e então a voz solta, o que espera o servidor tocar o que já
// recebeu. Numa voz ainda não confirmada, os sons
// que ela misturou além do tempo real não tocaram: são avisados como sons
// sem dispositivo, como a vigia faria.
void Despede(Voz& voz, bool pronto)
{
    if (!pronto)
        return;
    if (voz.soando != nullptr) {
        // A medida do tempo real precisa de alguns pedaços da voz.
        const auto medida = std::min(fim_da_saida, voz.inicio_da_janela + milliseconds(200));
        const auto audivel = voz.fim_audivel + MARGEM_DO_SERVIDOR;
        while ((!voz.Terminou() || Relogio::now() < medida || Relogio::now() < audivel) &&
               Relogio::now() < fim_da_saida)
            std::this_thread::sleep_for(milliseconds(5));
        if (!voz.confirmada && voz.ligada && voz.Adiantada(Relogio::now() - voz.inicio_da_janela)) {
            for (int n = voz.sem_confirmar; n > 0; --n)
                Avisa(FALHA_AUDIO);
        }
    }
    if (voz.ligada && voz.preparada)
        al_detach_mixer(al_get_default_mixer());
}

void Laco()
{
    Voz voz;
    std::unique_lock<std::mutex> l(trava);
    while (true) {
        const auto agora = Relogio::now();
        if (estado == Estado::pronto && (!voz.preparada || voz_refeita)) {
            voz_refeita = false;
            voz.threads = threads_do_som;
            l.unlock();
            voz.Comeca();
            l.lock();
            continue;
        }
        if (pedido != nullptr && (!adiado || encerrando)) {
            const char* falha = nullptr;
            std::unique_ptr<Pedido> toca = Destino(agora, falha);
            if (toca != nullptr || falha != nullptr) {
                l.unlock();
                if (toca != nullptr)
                    voz.Toca(std::move(toca));
                if (falha != nullptr)
                    Avisa(falha);
                l.lock();
                continue;
            }
            if (estado == Estado::preparando) {
                aviso.wait_until(l, encerrando ? std::min(fim_da_saida, pedido->quando + PRAZO_DO_PREPARO)
                                               : pedido->quando + PRAZO_DO_PREPARO);
                continue;
            }
        }
        if (acordar && !adiado) {
            acordar = false;
            if (estado == Estado::pronto) {
                l.unlock();
                voz.Acorda();
                l.lock();
            }
            continue;
        }
        if (encerrando && pedido == nullptr)
            break;
        if (pedido != nullptr || acordar) {
            aviso.wait(l); // até a tela terminar de desenhar
            continue;
        }
        bool repousando = true;
        if (estado == Estado::pronto) {
            l.unlock();
            std::unique_ptr<Pedido> sobra;
            if (voz.Disparou()) {
                for (int n = Desfaz(voz, sobra); n > 0; --n)
                    Avisa(FALHA_AUDIO);
            } else {
                repousando = voz.Repousa();
            }
            l.lock();
            if (sobra != nullptr && pedido == nullptr)
                pedido = std::move(sobra);
            if (estado != Estado::pronto || pedido != nullptr || encerrando || acordar)
                continue;
        }
        if (repousando)
            aviso.wait(l);
        else
            aviso.wait_for(l, PASSO_DA_VIGIA);
    }
    const bool pronto = estado == Estado::pronto;
    l.unlock();
    // A voz para aqui, dentro do prazo de EncerraReprodutor: o desligamento
    // da Allegro também a pararia, mas sem prazo nenhum.
    Despede(voz, pronto);
    l.lock();
    encerrada = true;
    aviso.notify_all();
}

} // namespace

void PreparaAmbienteDoSom()
{
    setenv("ALSOFT_LOGLEVEL", "0", 0);
}

void IniciaReprodutor()
{
    fio = std::thread(Laco);
}

const char* FalhaDoDispositivo()
{
    std::lock_guard<std::mutex> l(trava);
    if (estado == Estado::ausente && (desistiu || Relogio::now() - fim_do_preparo < ESPERA_ENTRE_PREPAROS))
        return falha_do_preparo;
    return nullptr;
}

void Reproduz(SomLido som)
{
    auto novo = std::make_unique<Pedido>();
    novo->som = std::move(som);
    novo->quando = Relogio::now();
    std::unique_ptr<Pedido> substituido;
    bool sem_dispositivo = false;
    {
        std::lock_guard<std::mutex> l(trava);
        substituido = std::move(pedido);
        pedido = std::move(novo);
        sem_dispositivo = substituido != nullptr && estado != Estado::pronto;
    }
    aviso.notify_all();
    // O som substituído esperava o dispositivo, e não toca mais por falta
    // dele.
    if (sem_dispositivo)
        Avisa(FALHA_AUDIO);
}

AdiamentoDoSom::AdiamentoDoSom()
{
    std::lock_guard<std::mutex> l(trava);
    adiado = true;
}

AdiamentoDoSom::~AdiamentoDoSom()
{
    {
        std::lock_guard<std::mutex> l(trava);
        adiado = false;
    }
    aviso.notify_all();
}

void AcordaVoz()
{
    {
        std::lock_guard<std::mutex> l(trava);
        acordar = true;
    }
    aviso.notify_all();
}

bool EncerraReprodutor()
{
    if (!fio.joinable())
        return true;
    std::unique_lock<std::mutex> l(trava);
    encerrando = true;
    fim_da_saida = Relogio::now() + PRAZO_DE_SAIDA - milliseconds(50);
    aviso.notify_all();
    if (!aviso.wait_for(l, PRAZO_DE_SAIDA, [] { return encerrada; }) || estado == Estado::preparando) {
        l.unlock();
        fio.detach();
        return false;
    }
    l.unlock();
    fio.join();
    return true;
}
