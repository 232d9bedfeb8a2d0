// Os arquivos feitos dos testes de conteúdo ruim (ArquivosFeitos.h) gravados
// numa pasta, para quem não é C++: os testes da página no navegador.
// Uso: conteudo_hostil PASTA_DE_CORES SAIDA
#include "ArquivosFeitos.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string Le(const std::string& caminho)
{
    std::ifstream entrada(caminho, std::ios::binary);
    if (!entrada)
        throw std::runtime_error("não lê " + caminho);
    return {std::istreambuf_iterator<char>(entrada), std::istreambuf_iterator<char>()};
}

void Grava(const std::string& caminho, const std::string& bytes)
{
    std::ofstream saida(caminho, std::ios::binary);
    saida << bytes;
    if (!saida.flush())
        throw std::runtime_error("não grava " + caminho);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "uso: %s PASTA_DE_CORES SAIDA\n", argv[0]);
        return 2;
    }
    try {
        const std::string cores = argv[1], saida = std::string(argv[2]) + "/";
        const std::string figura = Le(cores + "/Imagens/Figuras/f05.jpg");
        const std::string clique = Le(cores + "/Sons/button-3.wav").substr(44);
        // 2 KB que declaram 2 GiB de imagem, progressivo ou não, e um lado só
        // além do limite
        Grava(saida + "jpeg_de_23000_pixels.jpg", DeclaraTamanho(figura, 23000, 23000));
        Grava(saida + "jpeg_progressivo_de_65500_pixels.jpg", DeclaraTamanho(figura, 65500, 65500, 0xC2));
        Grava(saida + "jpeg_de_9000_por_8.jpg", DeclaraTamanho(figura, 9000, 8));
        // a foto de celular deitada: a orientação EXIF 6 não gira a figura
        Grava(saida + "jpeg_orientacao_6.jpg", ComOrientacao(figura, 6));
        // tamanho RIFF negativo num WAV de 60 bytes
        Grava(saida + "wav_riff_negativo.wav", Wav(std::string(16, '\0'), 0xFFFFFFF0u, 16));
        // gravado num pipe: declara 2 GiB e tem o clique
        Grava(saida + "wav_de_pipe.wav", Wav(clique, 0x7ffff024u, 0x7ffff000u));
        // o cabeçalho de uma hora de silêncio (o resto, esparso, fica com quem usa)
        Grava(saida + "wav_de_uma_hora.wav", Wav("", 3600u * 88200u + 36u, 3600u * 88200u));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
