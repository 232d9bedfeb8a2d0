// Os locales em que as mensagens são conferidas byte a byte. O Latin-1
// (pt_BR.ISO-8859-1) raramente está gerado numa máquina: é feito uma vez,
// com o localedef, numa pasta própria que os filhos acham pelo LOCPATH.
#ifndef QUELVAR_TESTE_LOCALES_H
#define QUELVAR_TESTE_LOCALES_H

#include "Processo.h"

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

using Ambiente = std::map<std::string, std::optional<std::string>>;

// O ambiente de um filho que roda no locale dado (C.UTF-8, C ou
// pt_BR.ISO-8859-1). Lança se o Latin-1 não
// pôde ser gerado (falta o pacote locales).
inline Ambiente AmbienteDoLocale(const std::string& nome)
{
    struct PastaGerada {
        std::filesystem::path pasta;
        std::string erro;
        PastaGerada()
        {
            pasta = PastaTemporaria("quelvar_locales");
            Lancamento l;
            l.argumentos = {"localedef", "-i", "pt_BR", "-f", "ISO-8859-1",
                            (pasta / "pt_BR.ISO-8859-1").string()};
            l.erro = pasta / "localedef.log";
            Processo p;
            p.Inicia(l);
            std::optional<FimDoProcesso> fim = p.Espera(120);
            if (!fim || fim->por_sinal || fim->status != 0)
                erro = "localedef falhou: " + LeArquivo(l.erro);
        }
        ~PastaGerada() { std::filesystem::remove_all(pasta); }
    };
    // Pelo LANG, como numa sessão: nada de LC_* por cima dele.
    Ambiente ambiente = {{"LANG", nome}, {"LC_ALL", std::nullopt}, {"LC_CTYPE", std::nullopt}};
    if (nome == "pt_BR.ISO-8859-1") {
        static PastaGerada gerada;
        if (!gerada.erro.empty())
            throw std::runtime_error(gerada.erro);
        ambiente["LOCPATH"] = gerada.pasta.string();
    }
    return ambiente;
}

#endif
