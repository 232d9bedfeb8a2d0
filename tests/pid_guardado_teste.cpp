// O getpid guardado do jogo: é o que as bibliotecas chamam, e nunca devolve
// o pid de outro processo, nem no filho de um fork.
#include <dlfcn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

pid_t PidDoSistema()
{
    return static_cast<pid_t>(syscall(SYS_getpid));
}

TEST(PidGuardado, AsBibliotecasChamamOGuardadoEEleEODoProcesso)
{
    // A libglvnd e as outras bibliotecas acham getpid pelo ligador dinâmico.
    using Getpid = pid_t (*)();
    auto pelo_ligador = reinterpret_cast<Getpid>(dlsym(RTLD_DEFAULT, "getpid"));
    ASSERT_NE(pelo_ligador, nullptr);
    EXPECT_EQ(pelo_ligador, &getpid);
    EXPECT_EQ(pelo_ligador(), PidDoSistema());
    EXPECT_EQ(getpid(), PidDoSistema());
}

TEST(PidGuardado, OFilhoDeUmForkVeOProprioPid)
{
    const pid_t pai = getpid();
    const pid_t filho = fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        // No filho nada de gtest: o código de saída diz o que ele viu.
        const pid_t visto = getpid();
        _exit(visto == PidDoSistema() && visto != pai ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(filho, &status, 0), filho);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "o filho viu o pid do pai";
    EXPECT_EQ(getpid(), pai);
}

} // namespace
