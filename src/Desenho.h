// Figuras lidas do disco e mostradas na janela aberta, iguais em toda
// plataforma: o arquivo é lido com limite, o cabeçalho conferido e só então
// os bytes vão ao decodificador da plataforma.
#ifndef DESENHO_H
#define DESENHO_H

#include "Plataforma.h"

#include <string>

// Carrega uma figura; caminho vazio não é tentado. Nula quando o arquivo
// falta, passa de um limite ou não dá uma figura.
Imagem CarregaImagem(const std::string& caminho);

// Carrega, mostra e libera. Mostra mesmo quando a imagem não carrega e então
// devolve false.
bool MostraArquivo(const std::string& caminho, int x, int y);

#endif
