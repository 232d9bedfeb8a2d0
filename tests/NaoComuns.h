// Caminhos que existem mas não são arquivos comuns, em cada plataforma: uma
// pasta, uma FIFO sem escritor (no Windows, um pipe com nome que ninguém
// atende) e um dispositivo. Nenhum deles pode fazer a leitura esperar.
#ifndef QUELVAR_TESTE_NAO_COMUNS_H
#define QUELVAR_TESTE_NAO_COMUNS_H

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

class NaoComuns {
public:
    NaoComuns()
    {
#ifdef _WIN32
        const std::string pipe = "\\\\.\\pipe\\quelvar_teste_" + std::to_string(GetCurrentProcessId());
        // O servidor é quem escreve, e nunca escreve nada: ler do pipe
        // esperaria. Cada abertura ocupa uma instância; quatro bastam.
        for (HANDLE& servidor : servidores_) {
            servidor = CreateNamedPipeA(pipe.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT,
                                        PIPE_UNLIMITED_INSTANCES, 0, 0, 0, nullptr);
            EXPECT_NE(servidor, INVALID_HANDLE_VALUE);
        }
        caminhos = {testing::TempDir(), pipe, "NUL"};
#else
        fifo_ = testing::TempDir() + "quelvar_fifo_" + std::to_string(getpid());
        std::remove(fifo_.c_str());
#ifdef __EMSCRIPTEN__
        // O mkfifo do sistema de arquivos do Node cria um arquivo comum: a
        // FIFO de verdade vem do sistema.
        EM_ASM({ require('child_process').execFileSync('mkfifo', [UTF8ToString($0)]); }, fifo_.c_str());
        struct stat estado;
        EXPECT_TRUE(stat(fifo_.c_str(), &estado) == 0 && S_ISFIFO(estado.st_mode));
#else
        EXPECT_EQ(mkfifo(fifo_.c_str(), 0600), 0);
#endif
        caminhos = {testing::TempDir(), fifo_, "/dev/zero"};
#endif
    }
    ~NaoComuns()
    {
#ifdef _WIN32
        for (HANDLE servidor : servidores_) {
            if (servidor != INVALID_HANDLE_VALUE)
                CloseHandle(servidor);
        }
#else
        std::remove(fifo_.c_str());
#endif
    }
    NaoComuns(const NaoComuns&) = delete;
    NaoComuns& operator=(const NaoComuns&) = delete;

    std::vector<std::string> caminhos;

private:
#ifdef _WIN32
    HANDLE servidores_[4] = {INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE,
                             INVALID_HANDLE_VALUE};
#else
    std::string fifo_;
#endif
};

#endif
