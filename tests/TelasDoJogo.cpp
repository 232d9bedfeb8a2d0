// Telas do jogo lidas do servidor X.
#include "TelasDoJogo.h"

#include "Alfabeto.h"
#include "Caminhos.h"

#include <algorithm>
#include <stdexcept>

// InicioPronto requires all four points to match and stops at the first that does not, so the
// order affects only how soon a wrong screen is rejected.
const std::array<Prova, 4> PROVAS_INICIO = {{
    {{5, 5}, FUNDO_INICIO, "fundo da tela inicial"},
    {{400, 120}, TITULO_INICIO, "título"},
    {PONTO_INICIAR, BOTAO_INICIAR, "botão iniciar"},
    {PONTO_SAIR, BOTAO_SAIR, "botão sair"},
}};

// The word area must stay last, because JogoPronto walks this array backwards to test it first.
const std::array<Prova, 3> PROVAS_JOGO = {{
    {{5, 5}, FUNDO_JOGO, "fundo da tela de jogo"},
    {PONTO_VERIFICAR, BOTAO_VERIFICAR, "botão verificar"},
    {{102, 302}, FUNDO_PALAVRA, "área da palavra"},
}};

std::optional<Partida> LePartida(X11Teste& x, JanelaX w, const KitDeCores& kit, std::string* problema)
{
    // Writes the reason only when the caller passed a string; the returned nullopt converts to the
    // empty Partida result.
    auto falha = [&](const std::string& porque) {
        if (problema != nullptr)
            *problema = porque;
        return std::nullopt;
    };
    auto cor = x.LePixel(w, PONTO_FIGURA.x, PONTO_FIGURA.y);
    if (!cor)
        return falha("a tela de jogo sumiu");
    auto indice = kit.FiguraDaCor(*cor);
    if (!indice)
        return falha("nenhuma figura tem a cor " + TextoCor(*cor));
    Partida partida;
    partida.indice = *indice;
    partida.figura = kit.figuras[static_cast<size_t>(*indice)];
    partida.palavra = PalavraEmLetras(kit.palavras[static_cast<size_t>(*indice)]);
    for (int i = 0; i < 10; ++i) {
        Ponto p = CentroDaPeca(i);
        auto c = x.LePixel(w, p.x, p.y);
        auto letra = c ? kit.LetraDaCor(*c) : std::nullopt;
        // One unreadable piece rejects the whole reading, so this works only while all ten pieces
        // still show their letters.
        if (!letra)
            return falha("a peça " + std::to_string(i) + " não mostra letra: " + (c ? TextoCor(*c) : "?"));
        partida.letras[static_cast<size_t>(i)] = *letra;
    }
    return partida;
}

JanelaX VistaDoProcesso::Atual()
{
    // The window id is kept between calls and looked up again only when there is none or it is no
    // longer visible.
    if (janela == NENHUMA_JANELA || !x.Visivel(janela))
        janela = x.JanelaDe(pid);
    return janela;
}

std::optional<Cor> VistaDoProcesso::Pixel(Ponto p)
{
    // The first round trusts the kept window; if its pixel cannot be read, the second looks the
    // window up again, since the game may have opened another. A lookup that finds nothing ends at
    // once.
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
        if (janela == NENHUMA_JANELA || tentativa > 0)
            janela = x.JanelaDe(pid);
        if (janela == NENHUMA_JANELA)
            return std::nullopt;
        if (auto cor = x.LePixel(janela, p.x, p.y))
            return cor;
    }
    return std::nullopt;
}

bool VistaDoProcesso::Mostra(Ponto p, const std::string& figura)
{
    auto lida = Pixel(p);
    return lida && CoresProximas(*lida, kit.CorDe(figura));
}

double VistaDoProcesso::Clica(Ponto p, double apertado_s)
{
    JanelaX w = Atual();
    if (w == NENHUMA_JANELA)
        return -1;
    try {
        return x.Clica(w, p.x, p.y, 1, apertado_s);
    } catch (const std::runtime_error&) {
        // Forgetting the window makes the next call search for it again instead of clicking a dead
        // id.
        janela = NENHUMA_JANELA;
        return -1;
    }
}

bool VistaDoProcesso::InicioPronto()
{
    return std::all_of(PROVAS_INICIO.begin(), PROVAS_INICIO.end(),
                       [&](const Prova& prova) { return Mostra(prova.ponto, prova.figura); });
}

bool VistaDoProcesso::JogoPronto(Partida& partida)
{
    // A área da palavra é desenhada por último: sem ela, o resto nem se olha.
    if (!std::all_of(PROVAS_JOGO.rbegin(), PROVAS_JOGO.rend(),
                     [&](const Prova& prova) { return Mostra(prova.ponto, prova.figura); }))
        return false;
    // Uses the window that the checks above left in janela. The caller's partida changes only when
    // the whole reading succeeds.
    std::optional<Partida> lida = LePartida(x, janela, kit);
    if (lida)
        partida = *lida;
    return lida.has_value();
}

bool VistaDoProcesso::FinalPronto()
{
    return Mostra(PONTO_FINAL, FIGURA_FELIZ) || Mostra(PONTO_FINAL, FIGURA_TRISTE);
}

bool VistaDoProcesso::LetraColocada(const Partida& partida, int k, int peca)
{
    // The slot position depends on the word length as well as on k. The slot's colour alone would
    // also match if another piece with the same letter had filled it, so the piece's own place
    // must show FUNDO_LETRA too.
    auto espaco = Pixel(CentroDoEspaco(static_cast<int>(partida.palavra.size()), k));
    return espaco && CoresProximas(*espaco, kit.CorDaLetra(partida.letras[static_cast<size_t>(peca)]))
           && Mostra(CentroDaPeca(peca), FUNDO_LETRA);
}
