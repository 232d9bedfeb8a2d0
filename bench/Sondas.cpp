// Pontos de prova das telas com o kit de cores.
#include "Sondas.h"

#include "Geometria.h"

#include <fstream>

namespace {

// Splits on any whitespace, so a path cannot contain spaces. A file that does not open gives an
// empty list, which Carrega rejects through its minimum sizes.
std::vector<std::string> Tokens(const std::string& arquivo)
{
    std::ifstream f(arquivo);
    std::vector<std::string> v;
    std::string s;
    while (f >> s)
        v.push_back(s);
    return v;
}

// Centros das figuras (posição + metade do tamanho no kit), longe das
// bordas e dos espaços onde as letras entram.
constexpr int FUNDO_X = 50, FUNDO_Y = 590;   // fora de todas as figuras
// 255 + 290 / 2 = 400 and 50 + 250 / 2 = 175.
constexpr int FIGURA_X = 400, FIGURA_Y = 175; // figura 290 x 250 em (255, 50)
constexpr int BOTAO_X = 400, BOTAO_Y = 445;  // verificar 201 x 51 em (300, 420)
constexpr int PALAVRA_X = 400, PALAVRA_Y = 304; // faixa de cima do espaço da palavra

} // namespace

// The lists are matched by position: figuras[k] goes with palavras[k], and alfabeto[l] is the
// letter 'A' + l. The minimum sizes checked at the end are what lets JogoPronto index 28 figures
// and 26 letters without testing bounds.
bool Sondas::Carrega(const std::string& pasta)
{
    std::ifstream f(pasta + "/cores.txt");
    std::string caminho;
    Cor c;
    while (f >> caminho >> c.r >> c.g >> c.b)
        cores[caminho] = c;
    figuras = Tokens(pasta + "/path_img.txt");
    palavras = Tokens(pasta + "/palavras.txt");
    alfabeto = Tokens(pasta + "/path_alfabeto.txt");
    return !cores.empty() && figuras.size() >= 28 && palavras.size() >= 28 && alfabeto.size() >= 26;
}

Cor Sondas::CorDe(const std::string& caminho) const
{
    auto it = cores.find(caminho);
    // An unknown path gives -100 in each channel, at least 100 away from any real pixel and far
    // beyond the default tolerance of 12, so it matches nothing on screen.
    return it == cores.end() ? Cor{-100, -100, -100} : it->second;
}

bool Sondas::Confere(ControleX& x, int px, int py, Cor esperada) const
{
    Cor c;
    return x.Pixel(px, py, c) && Parecida(c, esperada);
}

bool Sondas::InicioPronto(ControleX& x) const
{
    return Confere(x, FUNDO_X, FUNDO_Y, CorDe("Imagens/Tela_Inicial/fundo_tela_inicial.jpg")) &&
           Confere(x, 400, 120, CorDe("Imagens/Tela_Inicial/titulo.jpg")) &&
           Confere(x, 400, 330, CorDe("Imagens/Tela_Inicial/botao_iniciar.jpg")) &&
           Confere(x, 400, 450, CorDe("Imagens/Tela_Inicial/bota_sair.jpg"));
}

// Meant to be polled: a false return may leave p partly filled, and only a true one makes it
// usable.
bool Sondas::JogoPronto(ControleX& x, Partida& p) const
{
    // O espaço da palavra é desenhado por último: se ele está lá, o resto também.
    if (!Confere(x, PALAVRA_X, PALAVRA_Y, CorDe("Imagens/Tela_Intermediaria/fundo_palavra.jpg")))
        return false;
    if (!Confere(x, FUNDO_X, FUNDO_Y, CorDe("Imagens/Tela_Intermediaria/fundo_tela_inter.jpg")) ||
        !Confere(x, BOTAO_X, BOTAO_Y, CorDe("Imagens/Tela_Intermediaria/botao_verificar.jpg")))
        return false;
    Cor c;
    if (!x.Pixel(FIGURA_X, FIGURA_Y, c))
        return false;
    p.figura = -1;
    // There is no early exit, so if two figures fall within the tolerance the last one wins.
    for (size_t k = 0; k < 28; ++k) {
        if (Parecida(c, CorDe(figuras[k])))
            p.figura = static_cast<int>(k);
    }
    if (p.figura < 0)
        return false;
    p.palavra = palavras[p.figura];
    for (int i = 0; i < NUM_LETRAS; ++i) {
        if (!x.Pixel(XDaLetra(i) + LADO_LETRA / 2, Y_LETRAS + LADO_LETRA / 2, p.pecas[i]))
            return false;
        // 0 marks a piece whose colour matches no letter, such as one not drawn yet.
        p.letras[i] = 0;
        for (int l = 0; l < 26; ++l) {
            if (Parecida(p.pecas[i], CorDe(alfabeto[l])))
                p.letras[i] = static_cast<char>('A' + l);
        }
        if (p.letras[i] == 0)
            return false;
    }
    return true;
}

// One read is compared with both colours, so the two outcomes are judged on the same pixel.
bool Sondas::FinalPronto(ControleX& x) const
{
    Cor c;
    if (!x.Pixel(400, 300, c))
        return false;
    return Parecida(c, CorDe("Imagens/Tela_Final_Feliz/sorriso.jpg")) ||
           Parecida(c, CorDe("Imagens/Tela_Final_Triste/triste.jpg"));
}

// Needs a p filled by a successful JogoPronto: the word's length sets where space k lies, and the
// piece's colour read then is the one expected there now. The second probe checks that the piece's
// old place shows the empty background.
bool Sondas::LetraColocada(ControleX& x, const Partida& p, int k, int peca) const
{
    int tamanho = static_cast<int>(p.palavra.size());
    return Confere(x, XNaPalavra(tamanho, k) + LADO_LETRA / 2, Y_PALAVRA + LADO_LETRA / 2, p.pecas[peca]) &&
           Confere(x, XDaLetra(peca) + LADO_LETRA / 2, Y_LETRAS + LADO_LETRA / 2,
                   CorDe("Imagens/Tela_Intermediaria/fundo_letra.jpg"));
}
