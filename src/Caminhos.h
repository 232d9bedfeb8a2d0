// Caminhos de todos os arquivos do jogo, relativos à pasta de execução.
// Ferramentas, testes e bench usam estes nomes; os scripts em Python têm
// uma cópia em tools/caminhos.py, conferida por tests/caminhos_teste.cpp.
#ifndef CAMINHOS_H
#define CAMINHOS_H

// Catálogos: a entrada k de cada um é a figura k, a palavra k e a letra k.
inline constexpr const char* CATALOGO_FIGURAS = "path_img.txt";
inline constexpr const char* CATALOGO_PALAVRAS = "palavras.txt";
inline constexpr const char* CATALOGO_ALFABETO = "path_alfabeto.txt";

// Onde moram as figuras e as letras que os catálogos nomeiam.
inline constexpr const char* PASTA_FIGURAS = "Imagens/Figuras/";
inline constexpr const char* PASTA_LETRAS = "Imagens/Letras/";

inline constexpr const char* FUNDO_INICIO = "Imagens/Tela_Inicial/fundo_tela_inicial.jpg";
inline constexpr const char* TITULO_INICIO = "Imagens/Tela_Inicial/titulo.jpg";
inline constexpr const char* BOTAO_INICIAR = "Imagens/Tela_Inicial/botao_iniciar.jpg";
inline constexpr const char* BOTAO_SAIR = "Imagens/Tela_Inicial/bota_sair.jpg";

inline constexpr const char* FUNDO_JOGO = "Imagens/Tela_Intermediaria/fundo_tela_inter.jpg";
inline constexpr const char* BOTAO_VERIFICAR = "Imagens/Tela_Intermediaria/botao_verificar.jpg";
inline constexpr const char* FUNDO_LETRA = "Imagens/Tela_Intermediaria/fundo_letra.jpg";
inline constexpr const char* FUNDO_PALAVRA = "Imagens/Tela_Intermediaria/fundo_palavra.jpg";

inline constexpr const char* FIGURA_FELIZ = "Imagens/Tela_Final_Feliz/sorriso.jpg";
inline constexpr const char* FIGURA_TRISTE = "Imagens/Tela_Final_Triste/triste.jpg";

inline constexpr const char* SOM_CLIQUE = "Sons/button-14.wav";
inline constexpr const char* SOM_LETRA = "Sons/button-3.wav";

// Tudo o que o jogo abre por caminho fixo, fora dos catálogos.
inline constexpr const char* const ARQUIVOS_FIXOS[] = {
    FUNDO_INICIO, TITULO_INICIO,   BOTAO_INICIAR, BOTAO_SAIR,    FUNDO_JOGO, BOTAO_VERIFICAR,
    FUNDO_LETRA,  FUNDO_PALAVRA,   FIGURA_FELIZ,  FIGURA_TRISTE, SOM_CLIQUE, SOM_LETRA,
};

#endif
