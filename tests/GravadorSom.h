// Grava o que toca no servidor de som (parec no monitor do sink nulo) e
// diz onde houve som e em que frequência.
#ifndef QUELVAR_TESTE_GRAVADOR_SOM_H
#define QUELVAR_TESTE_GRAVADOR_SOM_H

#include "Processo.h"

#include <filesystem>
#include <string>
#include <vector>

class GravadorSom {
public:
    // Trecho com som, em segundos desde o começo da gravação.
    struct Trecho {
        double inicio;
        double fim;
        int pico;          // maior amostra em valor absoluto
        double frequencia; // Hz, pelos cruzamentos do zero
    };

    // Fonte vazia: a de $QUELVAR_MONITOR; servidor vazio: o de
    // $PULSE_SERVER (o de .ci/servidores.sh).
    explicit GravadorSom(std::string fonte = "", std::string servidor = "");
    ~GravadorSom();
    GravadorSom(const GravadorSom&) = delete;
    GravadorSom& operator=(const GravadorSom&) = delete;

    // Inicia o parec e espera os primeiros bytes chegarem; lança
    // std::runtime_error se não houver fonte ou nada chegar no prazo.
    void Inicia(double prazo_s = 10.0);
    // Para o parec e espera ele sair.
    void Para();

    double Duracao() const;
    // Trechos com amostras acima de `limiar`; silêncios menores que
    // `pausa_s` não separam trechos.
    std::vector<Trecho> Trechos(int limiar = 1000, double pausa_s = 0.05) const
    {
        return TrechosDe(arquivo, limiar, pausa_s);
    }
    bool TemSom(int limiar = 1000) const { return !Trechos(limiar).empty(); }

    // Os mesmos trechos numa gravação como a do parec (s16le, 2 canais,
    // 44,1 kHz) feita por outro.
    static std::vector<Trecho> TrechosDe(const std::filesystem::path& gravacao, int limiar = 1000,
                                         double pausa_s = 0.05);
    static double DuracaoDe(const std::filesystem::path& gravacao);

private:
    std::string fonte;
    std::string servidor;
    std::filesystem::path pasta;
    std::filesystem::path arquivo;
    Processo parec;
};

#endif
