// Tela final.
#include "InterfaceFinal.h"

#include "Abertura.h"
#include "Aviso.h"
#include "Caminhos.h"
#include "Eventos.h"
#include "Tela.h"


namespace {

// Temporizador e fila da contagem; novos a cada tela final.
ALLEGRO_TIMER* contador = nullptr;
ALLEGRO_EVENT_QUEUE* fila_contador = nullptr;

constexpr int SEGUNDOS = 5;

// Espera cinco batidas do temporizador; sem ele, cinco segundos de relógio.
void Espera()
{
    if (contador == nullptr || fila_contador == nullptr) {
        al_rest(SEGUNDOS);
        return;
    }
    int seg = 0;
    while (seg < SEGUNDOS) {
        al_start_timer(contador);
        ALLEGRO_EVENT evento;
        al_wait_for_event(fila_contador, &evento);
        // Da janela, só o redesenho vale: o fechar não encerra a contagem.
        if (evento.type == ALLEGRO_EVENT_TIMER)
            ++seg;
        else
            TrataEventoDaJanela(evento);
    }
}

void LiberaTempo()
{
    if (fila_contador != nullptr)
        al_destroy_event_queue(fila_contador);
    if (contador != nullptr)
        al_destroy_timer(contador);
    fila_contador = nullptr;
    contador = nullptr;
}

} // namespace

bool InicializarTempo()
{
    InstalaAllegro();
    contador = al_create_timer(1.0);
    if (contador == nullptr) {
        Avisa("Falha ao criar timer.\n");
        return false;
    }
    fila_contador = al_create_event_queue();
    if (fila_contador == nullptr) {
        Avisa("Falha ao criar fila do contador.\n");
        al_destroy_timer(contador);
        contador = nullptr;
        return false;
    }
    al_register_event_source(fila_contador, al_get_timer_event_source(contador));
    return true;
}

InterfaceFinal::InterfaceFinal() : janela(nullptr), imagem(nullptr) {}

ProximaTela InterfaceFinal::Cria(bool ganhou)
{
    // Sem relógio, janela ou figura a tela segue mesmo assim: a contagem
    // acontece e a tela inicial volta.
    InicializarTempo();
    InstalaAllegro();
    janela = AbreTela(800, 600, TITULO_FINAL);

    imagem = CarregaImagem(ganhou ? FIGURA_FELIZ : FIGURA_TRISTE).release();
    if (imagem == nullptr)
        FalhaNaTela(ganhou ? "Falha ao carregar imagem final de sorriso" : "Falha ao carregar imagem final de triste",
                    janela);
    if (janela != nullptr && imagem != nullptr) {
        MostraImagem(imagem, 0, 0);
        // A janela descoberta durante a contagem é redesenhada.
        if (fila_contador != nullptr)
            al_register_event_source(fila_contador, al_get_display_event_source(janela));
    }
    // Mostrada, a figura não serve mais.
    if (imagem != nullptr) {
        al_destroy_bitmap(imagem);
        imagem = nullptr;
    }

    Espera();
    LiberaTempo();
    Destroi();
    return ProximaTela::Tela(ProximaTela::inicio);
}

void InterfaceFinal::Destroi()
{
    if (janela == nullptr)
        return;
    FechaJanela(janela);
    janela = nullptr;
}

InterfaceFinal::~InterfaceFinal() {}
