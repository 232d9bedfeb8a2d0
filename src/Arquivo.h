// Leitura de arquivos de fora (catálogos, figuras, sons): nunca bloqueia ao
// abrir, só aceita arquivos comuns e nunca lê mais que um limite.
#ifndef ARQUIVO_H
#define ARQUIVO_H

#include <cstddef>
#include <string>

constexpr std::size_t MIB = std::size_t(1) << 20;

enum class Leitura {
    lido,
    falta,          // não existe ou não abre (permissão, laço de links...)
    nao_e_comum,    // pasta, FIFO, soquete, dispositivo
    grande_demais,  // maior que o limite pedido
    erro_de_leitura,
};

// O nome que o Windows recebe para um caminho do jogo (bytes de catálogo):
// UTF-8 quando os bytes todos o são; se não, cada byte é um caractere do
// Windows-1252, a página "ANSI" do Bloco de Notas em português. Como no
// open(), o nome acaba no primeiro byte nulo.
std::u16string CaminhoEmUtf16(const std::string& caminho);

// Lê o arquivo inteiro em `dados`, desde que ele seja comum e tenha no
// máximo `limite` bytes.
Leitura LeArquivo(const std::string& caminho, std::size_t limite, std::string& dados);
// O mesmo, mas só os primeiros `ler` bytes; em `tamanho`, o do arquivo todo.
Leitura LeComeco(const std::string& caminho, std::size_t limite, std::size_t ler, std::string& dados,
                 std::size_t& tamanho);
// Lê exatamente `n` bytes a partir de `inicio` para `destino`; um arquivo
// que acabe antes dá erro_de_leitura.
Leitura LeTrecho(const std::string& caminho, std::size_t limite, std::size_t inicio, std::size_t n, char* destino);

#endif
