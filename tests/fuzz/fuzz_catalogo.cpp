// Alvo do libFuzzer: bytes quaisquer como catálogo e como sequência de
// operações da lista, cada um conferido com um oráculo simples.
#include "Catalogo.h"
#include "Confere.h"
#include "Lista.h"

#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Oráculo do catálogo: separa por brancos, como a extração de texto, depois
// da marca de ordem de bytes do UTF-8, se o texto começar por ela.
std::vector<std::string> Tokens(const std::string& texto)
{
    std::vector<std::string> tokens;
    std::string atual;
    const size_t inicio = texto.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    for (unsigned char c : texto.substr(inicio)) {
        if (std::isspace(c)) {
            if (!atual.empty())
                tokens.push_back(atual);
            atual.clear();
        } else {
            atual += static_cast<char>(c);
        }
    }
    if (!atual.empty())
        tokens.push_back(atual);
    return tokens;
}

void TestaCatalogo(const uint8_t* dados, size_t tamanho)
{
    static const std::string arquivo = "/tmp/quelvar-fuzz-" + std::to_string(getpid()) + ".txt";
    // O primeiro byte escolhe a entrada, de -2 a 61.
    int k = static_cast<int>(dados[0] % 64) - 2;
    std::string texto(reinterpret_cast<const char*>(dados + 1), tamanho - 1);
    if (FILE* f = std::fopen(arquivo.c_str(), "wb")) {
        std::fwrite(texto.data(), 1, texto.size(), f);
        std::fclose(f);
    }
    std::vector<std::string> tokens = Tokens(texto);
    std::string destino = "antes";
    bool achou = LeEntrada(arquivo, k, destino);
    if (k < 0 || tokens.empty()) {
        Confere(!achou && destino == "antes", "sem entrada o destino muda");
    } else if (static_cast<size_t>(k) < tokens.size()) {
        Confere(achou && destino == tokens[k], "entrada k errada");
    } else {
        Confere(!achou && destino == tokens.back(), "catálogo curto não deu a última");
    }
}

// Oráculo da lista: um vetor com as mesmas operações.
void TestaLista(const uint8_t* dados, size_t tamanho)
{
    Lista lista;
    std::vector<int> espelho;
    for (size_t i = 0; i + 1 < tamanho; i += 2) {
        int valor = static_cast<int8_t>(dados[i + 1]);
        switch (dados[i] % 3) {
        case 0:
            lista.InserirElemento(valor);
            espelho.push_back(valor);
            break;
        case 1: {
            bool removeu = lista.RemoverElemento(valor);
            bool havia = false;
            for (auto it = espelho.begin(); it != espelho.end(); ++it) {
                if (*it == valor) {
                    espelho.erase(it);
                    havia = true;
                    break;
                }
            }
            Confere(removeu == havia, "remoção diverge");
            break;
        }
        default: {
            Lista copia(lista);
            copia.InserirElemento(valor);
            Confere(lista.ComparaListas(copia) == false, "lista igual à cópia maior");
            Confere(lista.ComparaListas(lista) == !espelho.empty(), "lista diferente de si mesma");
            break;
        }
        }
        std::vector<int> valores;
        for (NodePtr no = lista.RetornaPrimeiro(); no != nullptr; no = no->Next)
            valores.push_back(no->Info);
        Confere(valores == espelho, "conteúdo diverge");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    if (tamanho == 0)
        return 0;
    TestaCatalogo(dados, tamanho);
    TestaLista(dados, tamanho);
    return 0;
}
