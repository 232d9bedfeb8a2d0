// Xvfb próprio de um teste.
#include "XvfbProprio.h"

#include "Relogio.h"

#include <fstream>
#include <stdexcept>

// Runs a private Xvfb for a test and asks command-line X tools about what is on it. The
// constructor returns only once the server has reported its display number, and throws if it exits
// or 20 seconds pass first. The window query and the optional openbox both use that display. Every
// process writes its output or log into one temporary folder, which the destructor removes after
// stopping them.
XvfbProprio::XvfbProprio(int largura, int altura, bool com_glx) : pasta_(PastaTemporaria("quelvar_xvfb"))
{
    // -displayfd 1: o número do display sai na saída, num arquivo.
    Lancamento l;
    // With -noreset the server keeps its state when its last client leaves, as each short xwininfo
    // or xprop run may do.
    l.argumentos = {"Xvfb", "-displayfd", "1", "-screen", "0",
                    std::to_string(largura) + "x" + std::to_string(altura) + "x24",
                    com_glx ? "+extension" : "-extension", "GLX", "-nolisten", "tcp", "-noreset"};
    l.saida = pasta_ / "display";
    xvfb_.Inicia(l);
    const double fim = Agora() + 20;
    while (display_.empty() && xvfb_.Rodando() && Agora() < fim) {
        const std::string lido = LeArquivo(l.saida);
        // The file can be read half written: without the newline check, "12" could be taken as
        // "1". A complete "7\n" gives ":7".
        if (!lido.empty() && lido.back() == '\n')
            display_ = ":" + lido.substr(0, lido.size() - 1);
        Dorme(0.05);
    }
    if (display_.empty())
        throw std::runtime_error("o Xvfb não informou o display");
}

XvfbProprio::~XvfbProprio()
{
    gerenciador_.Mata();
    Mata();
    std::filesystem::remove_all(pasta_);
}

bool XvfbProprio::TemJanela(const std::string& titulo, double prazo_s) const
{
    const double fim = Agora() + prazo_s;
    while (Agora() < fim) {
        Lancamento l;
        l.argumentos = {"xwininfo", "-display", display_, "-root", "-tree"};
        l.saida = pasta_ / "janelas";
        Processo xwininfo;
        xwininfo.Inicia(l);
        xwininfo.Espera(prazo_s);
        // xwininfo prints names in quotes, so searching with them rejects longer titles that
        // merely contain this one.
        if (LeArquivo(l.saida).find("\"" + titulo + "\"") != std::string::npos)
            return true;
        Dorme(0.1);
    }
    return false;
}

bool XvfbProprio::ComGerenciador()
{
    // Sem a animação de minimizar: o tempo medido é o do jogo.
    const std::filesystem::path config = pasta_ / "rc.xml";
    {
        std::ofstream rc(config);
        rc << "<?xml version=\"1.0\"?>\n<openbox_config xmlns=\"http://openbox.org/3.4/rc\">"
              "<theme><animateIconify>no</animateIconify></theme></openbox_config>\n";
    }
    Lancamento l;
    l.argumentos = {"openbox", "--sm-disable", "--config-file", config.string()};
    l.ambiente["DISPLAY"] = display_;
    l.ambiente["HOME"] = pasta_.string();
    l.erro = pasta_ / "openbox.log";
    try {
        gerenciador_.Inicia(l);
    } catch (const std::runtime_error&) {
        // An openbox that cannot be started gives false, not an exception, so the caller can
        // decide.
        return false;
    }
    // O openbox pronto põe _NET_SUPPORTING_WM_CHECK na raiz.
    const double fim = Agora() + 10;
    while (gerenciador_.Rodando() && Agora() < fim) {
        Lancamento p;
        p.argumentos = {"xprop", "-display", display_, "-root", "_NET_SUPPORTING_WM_CHECK"};
        p.saida = pasta_ / "wm";
        Processo xprop;
        xprop.Inicia(p);
        xprop.Espera(5);
        // xprop prints "window id" only when the property is set; otherwise it reports it as
        // missing.
        if (LeArquivo(p.saida).find("window id") != std::string::npos)
            return true;
        Dorme(0.1);
    }
    return false;
}
