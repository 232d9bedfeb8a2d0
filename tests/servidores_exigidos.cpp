// main dos testes que abrem janelas e ouvem o jogo: sem servidor X ou de som
// (um build sem tela, como o de um pacote), sai com 77, que o CTest conta
// como teste pulado, não como falha.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int PULADO = 77; // SKIP_RETURN_CODE dos testes em tests/CMakeLists.txt

bool Definida(const char* nome)
{
    const char* valor = std::getenv(nome);
    return valor != nullptr && *valor != '\0';
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Listar os casos (a descoberta do CTest, na compilação) não precisa de servidor.
    // .ci/servidores.sh define as duas variáveis ou nenhuma.
    if (!testing::GTEST_FLAG(list_tests) && (!Definida("DISPLAY") || !Definida("QUELVAR_MONITOR"))) {
        std::puts("PULADO: sem DISPLAY ou QUELVAR_MONITOR; rode pelo ./test.sh ou por .ci/servidores.sh");
        return PULADO;
    }
    return RUN_ALL_TESTS();
}
