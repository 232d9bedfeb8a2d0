// UTF-8 estrito e a volta das letras Latin-1.
#include "Alfabeto.h"
#include "Utf8.h"

#include <gtest/gtest.h>

#include <string>

// Runs the UTF-8 helpers over fixed bytes and compares results with literal values. One table
// drives both SequenciaUtf8 and Utf8Valido, so the two have to agree on the same input, alone or
// inside a longer text. The second test sends all 256 Latin-1 bytes to UTF-8 and back.
TEST(Utf8, SoSequenciasEstritasValem)
{
    struct Caso {
        const char* nome;
        std::string bytes;
        std::size_t tamanho; // da primeira sequência; 0 se inválida
        char32_t ponto;
    };
    const Caso casos[] = {
        {"ascii", "A", 1, U'A'},
        {"nulo", std::string(1, '\0'), 1, 0},
        {"duas", "\xc3\x87", 2, 0xC7},
        {"tres", "\xe2\x82\xac", 3, 0x20AC},
        {"quatro", "\xf0\x9f\x98\x80", 4, 0x1F600},
        {"ultimo", "\xf4\x8f\xbf\xbf", 4, 0x10FFFF},
        {"longa de 2", "\xc0\xaf", 0, 0},
        {"longa de 2 no limite", "\xc1\xbf", 0, 0},
        {"longa de 3", "\xe0\x9f\xbf", 0, 0},
        {"longa de 4", "\xf0\x8f\xbf\xbf", 0, 0},
        {"substituto", "\xed\xa0\x80", 0, 0},
        {"substituto final", "\xed\xbf\xbf", 0, 0},
        {"antes do substituto", "\xed\x9f\xbf", 3, 0xD7FF},
        {"alem de U+10FFFF", "\xf4\x90\x80\x80", 0, 0},
        {"F5", "\xf5\x80\x80\x80", 0, 0},
        {"cinco bytes", "\xf8\x88\x80\x80\x80", 0, 0},
        {"continuacao solta", "\x80", 0, 0},
        {"cortada no fim", "\xe2\x82", 0, 0},
        {"cortada por ascii", "\xc3" "A", 0, 0},
        {"latin-1 cru", "\xe1", 0, 0},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // No row expects this value, so a valid row fails if SequenciaUtf8 returns the right
        // length but leaves ponto untouched.
        char32_t ponto = 0xFFFFFFFF;
        EXPECT_EQ(SequenciaUtf8(caso.bytes, 0, ponto), caso.tamanho);
        if (caso.tamanho > 0) {
            EXPECT_EQ(ponto, caso.ponto);
        }
        EXPECT_EQ(SequenciaUtf8(caso.bytes, 0), caso.tamanho);
        // Each row holds at most one sequence, so the text is valid exactly when that sequence
        // covers it. "cortada por ascii" gives 0 against 2 bytes.
        EXPECT_EQ(Utf8Valido(caso.bytes), caso.tamanho == caso.bytes.size());
        // Inválida no meio de um texto bom continua inválida; cortada no fim
        // de um texto também.
        EXPECT_EQ(Utf8Valido("ok " + caso.bytes + " ok"), caso.tamanho == caso.bytes.size());
        // Starting at offset 2 must give the same length as starting at 0.
        EXPECT_EQ(SequenciaUtf8("ok" + caso.bytes, 2), caso.tamanho);
    }
}

TEST(Utf8, Latin1VaiEVoltaComoLetras)
{
    std::string latin1;
    for (int c = 0; c < 256; ++c)
        latin1 += static_cast<char>(c);
    const std::string utf8 = Latin1EmUtf8(latin1);
    EXPECT_TRUE(Utf8Valido(utf8));
    // The 128 ASCII bytes stay single and the other 128 take two each: 384 bytes, but still 256
    // characters.
    EXPECT_EQ(utf8.size(), 128u + 2 * 128u);
    EXPECT_EQ(CaracteresUtf8(utf8), 256u);
    EXPECT_EQ(PalavraEmLetras(utf8), latin1);
    EXPECT_EQ(Latin1EmUtf8("MA\xc7\xc3"), "MA\xc3\x87\xc3\x83");
    EXPECT_EQ(CaracteresUtf8("MA\xc3\x87\xc3\x83"), 4u);
    // O que não é UTF-8 de U+0000..U+00FF fica byte a byte na palavra.
    EXPECT_EQ(PalavraEmLetras("\xe2\x82\xac\xc3" "A\xc3"), "\xe2\x82\xac\xc3" "A\xc3");
}
