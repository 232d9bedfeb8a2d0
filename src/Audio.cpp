// Efeitos sonoros: cada efeito lê o seu arquivo de novo na thread das telas,
// avisa quando algo falhou e entrega o som ao reprodutor, que o toca em
// segundo plano num único canal reservado.
#include "Audio.h"

#include "Aviso.h"
#include "Caminhos.h"
#include "Plataforma.h"

namespace {

// Sem dispositivo, o som nem é lido, como quando o preparo vinha antes da
// leitura na mesma thread: uma mensagem por som.
bool Carrega(const std::string& path, SomLido& som)
{
    if (const char* falha = FalhaDoDispositivo()) {
        Avisa(falha);
        return false;
    }
    if (!LeSom(path, som)) {
        Avisa("Falha ao carregar sample.\n");
        return false;
    }
    return true;
}

void Toca(const char* arquivo)
{
    SomLido som;
    if (Carrega(arquivo, som))
        Reproduz(std::move(som));
}

} // namespace

bool InicializarAudio(std::string path)
{
    SomLido som;
    return Carrega(path, som);
}

void SomClique()
{
    Toca(SOM_CLIQUE);
}

void SomLetra()
{
    Toca(SOM_LETRA);
}
