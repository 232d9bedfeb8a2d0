// Lista encadeada: ordem, remoção, cópias e comparação.
#include "Lista.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Inserts in the given order, so the checks below rely on InserirElemento appending at the end.
// Repeated values are kept.
Lista DeValores(const std::vector<int>& valores)
{
    Lista lista;
    for (int v : valores)
        lista.InserirElemento(v);
    return lista;
}

// Walks the Next links from the first node until null, so an empty list gives an empty vector and
// a broken link shows up as missing or wrong values.
std::vector<int> Valores(const Lista& lista)
{
    std::vector<int> valores;
    for (NodePtr no = lista.RetornaPrimeiro(); no != nullptr; no = no->Next)
        valores.push_back(no->Info);
    return valores;
}

} // namespace

TEST(Lista, NovaEstaVazia)
{
    Lista lista;
    EXPECT_EQ(lista.RetornaPrimeiro(), nullptr);
    EXPECT_FALSE(lista.RemoverElemento(65));
    testing::internal::CaptureStdout();
    lista.ImprimirLista();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// Cada operação é repetida num vetor, que é o oráculo.
TEST(Lista, InsercaoERemocaoSeguemOVetor)
{
    Lista lista;
    std::vector<int> espelho;
    struct Passo {
        bool insere;
        int valor;
        bool esperado;
    };
    // The removals cover each position. From 3, 1, 3 the first removal leaves 1, 3 and the second
    // leaves 1; 7 is absent and changes nothing. Later 9 goes from the end, 5 from the middle of
    // 1, 5, 4, 1 from the front and 4 as the sole node, after which insertion must work again.
    const Passo passos[] = {
        {true, 3, true},  {true, 1, true},   {true, 3, true},   {false, 3, true},
        {false, 3, true}, {false, 7, false}, {true, 5, true},   {true, 9, true},
        {false, 9, true}, {true, 4, true},   {false, 5, true},  {false, 1, true},
        {false, 4, true}, {false, 4, false}, {true, 321, true}, {true, 65, true},
    };
    for (const Passo& p : passos) {
        if (p.insere) {
            EXPECT_EQ(lista.InserirElemento(p.valor), p.esperado);
            espelho.push_back(p.valor);
        } else {
            EXPECT_EQ(lista.RemoverElemento(p.valor), p.esperado) << "remover " << p.valor;
            // Only the first match is erased, so the list must also drop the earliest duplicate.
            for (auto it = espelho.begin(); it != espelho.end(); ++it) {
                if (*it == p.valor) {
                    espelho.erase(it);
                    break;
                }
            }
        }
        // Stops at the first mismatch, since later steps would start from different contents.
        ASSERT_EQ(Valores(lista), espelho);
    }
}

TEST(Lista, RemoverOUltimoDeixaOAnteriorNoFim)
{
    Lista lista = DeValores({1, 2, 3});
    EXPECT_TRUE(lista.RemoverElemento(3));
    // Appending after the tail was removed fails if the list still links from the removed node.
    lista.InserirElemento(4);
    EXPECT_EQ(Valores(lista), (std::vector<int>{1, 2, 4}));
}

TEST(Lista, ComparacaoElementoAElemento)
{
    struct Caso {
        std::vector<int> esta, outra;
        bool iguais;
    };
    // Two empty lists count as different. 321 is 256 + 65, so it shares its low byte with 65 and
    // the values must be compared as whole ints.
    const Caso casos[] = {
        {{}, {}, false},
        {{}, {65}, false},
        {{65}, {}, false},
        {{65}, {65}, true},
        {{65, 66}, {65, 66}, true},
        {{65, 66}, {65, 67}, false},
        {{65, 66}, {65}, false},
        {{65}, {65, 66}, false},
        {{321}, {65}, false},
    };
    for (const Caso& c : casos) {
        Lista esta = DeValores(c.esta);
        Lista outra = DeValores(c.outra);
        EXPECT_EQ(esta.ComparaListas(outra), c.iguais);
        // Comparar só lê: de novo dá o mesmo, e nada mudou.
        EXPECT_EQ(esta.ComparaListas(outra), c.iguais);
        EXPECT_EQ(Valores(esta), c.esta);
        EXPECT_EQ(Valores(outra), c.outra);
    }
}

TEST(Lista, CopiaTemNosProprios)
{
    Lista original = DeValores({72, 79, 74, 69});
    {
        // The inner scope destroys the changed copy before the original is read again; shared
        // nodes would show up there.
        Lista copia(original);
        EXPECT_NE(copia.RetornaPrimeiro(), original.RetornaPrimeiro());
        EXPECT_TRUE(original.ComparaListas(copia));
        copia.RemoverElemento(72);
        copia.InserirElemento(1);
    }
    // A cópia já foi destruída (e a de ComparaListas também).
    EXPECT_EQ(Valores(original), (std::vector<int>{72, 79, 74, 69}));
    EXPECT_TRUE(original.ComparaListas(original));
}

TEST(Lista, ImprimeUmCaracterePorLinha)
{
    Lista lista = DeValores({65, 66, 321});
    testing::internal::CaptureStdout();
    lista.ImprimirLista();
    // Each element prints as newline, character, space. 321 comes out as A because only its low
    // byte, 65, is kept.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nA \nB \nA ");
}
