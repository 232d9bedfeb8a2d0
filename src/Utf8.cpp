// UTF-8 estrito e Latin-1.
#include "Utf8.h"

// Decoding one sequence is the core here: validation advances through a string by the length it
// returns, while the character count and the Latin-1 conversion go byte by byte and validate
// nothing.
std::size_t SequenciaUtf8(const std::string& s, std::size_t i, char32_t& ponto)
{
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // The subtraction cannot wrap while i is at most s.size(); at the end itself the terminator
    // gives n = 1 against 0 bytes left.
    if (n == 0 || s.size() - i < n)
        return 0;
    char32_t codigo = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (std::size_t k = 1; k < n; ++k) {
        const unsigned char d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0) != 0x80)
            return 0;
        // Six more bits per byte: C3 87 starts as 3 and becomes 3 << 6 | 7 = 0xC7.
        codigo = codigo << 6 | (d & 0x3F);
    }
    // Formas longas e substitutos escondem outro texto atrás do que se vê.
    static const char32_t menor[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codigo < menor[n] || codigo > 0x10FFFF || (codigo >= 0xD800 && codigo <= 0xDFFF))
        return 0;
    // Written only on success, so after a 0 the caller's value is unchanged.
    ponto = codigo;
    return n;
}

std::size_t SequenciaUtf8(const std::string& s, std::size_t i)
{
    char32_t ponto;
    return SequenciaUtf8(s, i, ponto);
}

bool Utf8Valido(const std::string& s)
{
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = SequenciaUtf8(s, i);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

std::size_t CaracteresUtf8(const std::string& s)
{
    std::size_t n = 0;
    for (const unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

std::string Latin1EmUtf8(const std::string& latin1)
{
    std::string saida;
    saida.reserve(latin1.size() + latin1.size() / 8);
    for (const unsigned char c : latin1) {
        if (c < 0x80) {
            saida += static_cast<char>(c);
        } else {
            // 0xE7 becomes 0xC0 | 3 = 0xC3, then 0x80 | 0x27 = 0xA7.
            saida += static_cast<char>(0xC0 | (c >> 6));
            saida += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return saida;
}
