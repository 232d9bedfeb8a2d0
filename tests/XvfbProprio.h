// Um servidor X (Xvfb) só de um teste, do tamanho de tela pedido: para as
// telas de netbook e de quadro que o Xvfb comum não tem, para pôr um
// gerenciador de janelas sem mexer nos outros testes e para ser derrubado.
#ifndef QUELVAR_TESTE_XVFB_PROPRIO_H
#define QUELVAR_TESTE_XVFB_PROPRIO_H

#include "Processo.h"

#include <filesystem>
#include <string>

class XvfbProprio {
public:
    // Lança std::runtime_error se o servidor não informa o display. Sem GLX,
    // é como uma máquina sem OpenGL: o jogo não abre janela nenhuma.
    explicit XvfbProprio(int largura = 800, int altura = 600, bool com_glx = true);
    ~XvfbProprio();
    XvfbProprio(const XvfbProprio&) = delete;
    XvfbProprio& operator=(const XvfbProprio&) = delete;

    // ":N", para DISPLAY.
    const std::string& Display() const { return display_; }
    void Mata() { xvfb_.Mata(); }

    // Uma janela com o título no servidor, vista por um cliente à parte
    // (xwininfo): quando o servidor cair, só ele e o jogo perdem a conexão.
    bool TemJanela(const std::string& titulo, double prazo_s) const;

    // Roda um gerenciador de janelas (openbox) neste servidor até o fim do
    // objeto; false se ele não está instalado ou não sobe.
    bool ComGerenciador();

private:
    std::filesystem::path pasta_;
    Processo xvfb_;
    Processo gerenciador_;
    std::string display_;
};

#endif
