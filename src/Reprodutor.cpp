// Reprodução e repouso da voz numa thread própria.
#include "Reprodutor.h"

#include <allegro5/allegro.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using Relogio = std::chrono::steady_clock;

// Ligada à mistura padrão, a voz da Allegro manda silêncio ao servidor de som
// sem parar, e o jogo parado gastava ~1,5 % de um núcleo. A mistura é
// desligada da voz meio segundo depois que o último som foi todo misturado e
// religada antes do som seguinte. Desligar espera a voz esvaziar o que já
// mandou, então nenhum som é cortado.
constexpr auto REPOUSO = std::chrono::milliseconds(500);
constexpr auto PRAZO_DE_SAIDA = std::chrono::seconds(1);

// A trava guarda só estes campos; nenhuma chamada da Allegro é feita com ela.
std::mutex trava;
std::condition_variable aviso;
ALLEGRO_SAMPLE* pedido = nullptr; // entregue e ainda não tocado
bool acordar = false;             // um botão foi apertado: o som vem na soltura
bool adiado = false;              // a tela está desenhando: pedido e acordar esperam
bool encerrando = false;
bool encerrada = false;
std::thread fio;

// Quadros que ainda faltam misturar do último som; só a thread de áudio da
// Allegro desconta.
std::atomic<long long> pendentes{0};

void Misturou(void*, unsigned int quadros, void*)
{
    pendentes.fetch_sub(quadros, std::memory_order_relaxed);
}

// Estado da thread do reprodutor, que só ela usa.
struct Voz {
    bool preparada = false; // a contagem de quadros está ligada à mistura
    bool ligada = true;     // a mistura padrão está ligada à voz
    ALLEGRO_SAMPLE* soando = nullptr;
    Relogio::time_point ultimo_som = Relogio::now();

    void Toca(ALLEGRO_SAMPLE* som)
    {
        ALLEGRO_MIXER* mistura = al_get_default_mixer();
        if (!preparada) {
            al_set_mixer_postprocess_callback(mistura, Misturou, nullptr);
            preparada = true;
        }
        if (!ligada)
            ligada = al_attach_mixer_to_voice(mistura, al_get_default_voice());
        if (!al_play_sample(som, 1.0, 0.0, 1.0, ALLEGRO_PLAYMODE_ONCE, nullptr)) {
            al_destroy_sample(som);
            return;
        }
        // Com um canal só, o som anterior já acabou se este conseguiu tocar.
        al_destroy_sample(soando);
        soando = som;
        // Na taxa da mistura, que pode não ser a do arquivo.
        const long long quadros = static_cast<long long>(al_get_sample_length(som)) *
                                  al_get_mixer_frequency(mistura) / al_get_sample_frequency(som);
        pendentes.store(quadros + 1, std::memory_order_relaxed);
        ultimo_som = Relogio::now();
    }

    // Religa a voz antes do som: religar leva alguns milissegundos de
    // processador (aqui e no servidor de som), que assim não caem entre a
    // soltura do botão e a letra na tela. Sem som nenhum até aqui o áudio
    // nem está instalado, e nada é feito.
    void Acorda()
    {
        if (!preparada || ligada)
            return;
        ligada = al_attach_mixer_to_voice(al_get_default_mixer(), al_get_default_voice());
        ultimo_som = Relogio::now();
    }

    // Solta a voz quando o último som já foi misturado há REPOUSO. Devolve
    // true quando não há mais o que vigiar até o próximo som.
    bool Repousa()
    {
        if (!ligada || !preparada)
            return true;
        if (pendentes.load(std::memory_order_relaxed) > 0)
            ultimo_som = Relogio::now();
        else if (Relogio::now() - ultimo_som >= REPOUSO) {
            al_detach_mixer(al_get_default_mixer());
            ligada = false;
        }
        return !ligada;
    }
};

void Laco()
{
    Voz voz;
    std::unique_lock<std::mutex> l(trava);
    while (!encerrando) {
        if (pedido != nullptr && !adiado) {
            ALLEGRO_SAMPLE* som = pedido;
            pedido = nullptr;
            l.unlock();
            voz.Toca(som);
            l.lock();
            continue;
        }
        if (acordar && !adiado) {
            acordar = false;
            l.unlock();
            voz.Acorda();
            l.lock();
            continue;
        }
        if (pedido != nullptr || acordar) {
            aviso.wait(l); // até a tela terminar de desenhar
            continue;
        }
        l.unlock();
        const bool repousando = voz.Repousa();
        l.lock();
        if (encerrando || pedido != nullptr || acordar)
            continue;
        if (repousando)
            aviso.wait(l);
        else
            aviso.wait_for(l, std::chrono::milliseconds(100));
    }
    // Um pedido que chegou junto com o fim não toca mais. O som que está
    // soando fica para o desligamento da Allegro, que o libera.
    ALLEGRO_SAMPLE* sobra = pedido;
    pedido = nullptr;
    l.unlock();
    al_destroy_sample(sobra);
    // A voz para aqui, dentro do prazo de EncerraReprodutor: o desligamento
    // da Allegro também a pararia, mas sem prazo nenhum.
    if (voz.ligada && al_is_audio_installed() && al_get_default_mixer() != nullptr)
        al_detach_mixer(al_get_default_mixer());
    l.lock();
    encerrada = true;
    aviso.notify_all();
}

} // namespace

void IniciaReprodutor()
{
    fio = std::thread(Laco);
}

void Reproduz(ALLEGRO_SAMPLE* som)
{
    ALLEGRO_SAMPLE* substituido = nullptr;
    {
        std::lock_guard<std::mutex> l(trava);
        substituido = pedido;
        pedido = som;
    }
    aviso.notify_all();
    // Nunca entregue à Allegro para tocar: liberá-lo não toca a mistura.
    al_destroy_sample(substituido);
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
    aviso.notify_all();
    if (!aviso.wait_for(l, PRAZO_DE_SAIDA, [] { return encerrada; })) {
        l.unlock();
        fio.detach();
        return false;
    }
    l.unlock();
    fio.join();
    return true;
}
