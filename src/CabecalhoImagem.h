// Formato e tamanho de uma figura lidos dos primeiros bytes, sem decodificar
// nada: em C++ puro, para cada plataforma conferir os limites antes de
// entregar os bytes ao seu decodificador.
#ifndef CABECALHO_IMAGEM_H
#define CABECALHO_IMAGEM_H

#include "Arquivo.h"

#include <string>

// Limites de uma figura: os pixels que o cabeçalho declara.
constexpr int MAX_LADO_IMAGEM = 8192;
constexpr long MAX_PIXELS_IMAGEM = 16L * 1024 * 1024;

enum class FormatoImagem { desconhecido, pcx, bmp, tga, dds, png, jpeg, webp };

struct CabecalhoImagem {
    FormatoImagem formato = FormatoImagem::desconhecido;
    bool lido = false;          // largura e altura valem
    int largura = 0;
    int altura = 0;
    bool grande_demais = false; // pixels além dos limites acima
};

// O formato pelo conteúdo, como o add-on de imagens o reconhece (na mesma
// ordem de tentativas); sem reconhecer, pela extensão do caminho.
FormatoImagem FormatoDe(const std::string& dados, const std::string& caminho);

// Extensão que o add-on de imagens associa ao formato (".png"...).
const char* ExtensaoDe(FormatoImagem formato);

// Formato e tamanho declarado; `lido` false quando o cabeçalho não chega a
// dizer o tamanho (arquivo curto, formato desconhecido).
CabecalhoImagem LeCabecalhoImagem(const std::string& dados, const std::string& caminho);

constexpr std::size_t MAX_ARQUIVO_IMAGEM = 64 * MIB;

// O que a leitura de uma figura encontrou, para quem precisa dizer por que
// ela não carrega.
struct ExameImagem {
    Leitura leitura = Leitura::falta;
    CabecalhoImagem cabecalho;
    int orientacao = 1; // orientação EXIF de um JPEG; 1 é a normal
};

// Os formatos que o jogo carrega: JPEG, PNG, BMP, TGA e PCX.
bool FormatoDoJogo(FormatoImagem formato);

// Lê o cabeçalho dos bytes de um arquivo lido e diz se eles vão ao
// decodificador: lidos, dentro dos limites e num formato do jogo.
bool ExaminaImagem(const std::string& dados, const std::string& caminho, ExameImagem& exame);

// Lê o arquivo, com limite, e o examina; `dados` fica com os bytes.
bool LeFigura(const std::string& caminho, std::string& dados, ExameImagem& exame);

#endif
