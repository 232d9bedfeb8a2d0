// Grava o que toca no servidor de som (parec no monitor do sink nulo) e
// diz onde houve som.
#ifndef QUELVAR_TESTE_GRAVADOR_SOM_H
#define QUELVAR_TESTE_GRAVADOR_SOM_H

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

class GravadorSom {
public:
    // Trecho com som, em segundos desde o começo da gravação.
    struct Trecho {
        double inicio;
        double fim;
        int pico; // maior amostra em valor absoluto
    };

    // Fonte vazia: a de $QUELVAR_MONITOR.
    explicit GravadorSom(std::string fonte = "");
    ~GravadorSom();
    GravadorSom(const GravadorSom&) = delete;
    GravadorSom& operator=(const GravadorSom&) = delete;

    // Inicia o parec e espera os primeiros bytes chegarem; lança
    // std::runtime_error se não houver fonte ou nada chegar no prazo.
    void Inicia(double prazo_s = 10.0);
    // Para o parec pelo pid e espera ele sair.
    void Para();

    double Duracao() const;
    // Trechos com amostras acima de `limiar`; silêncios menores que
    // `pausa_s` não separam trechos.
    std::vector<Trecho> Trechos(int limiar = 1000, double pausa_s = 0.05) const;
    bool TemSom(int limiar = 1000) const { return !Trechos(limiar).empty(); }

private:
    std::vector<short> Amostras() const;

    std::string fonte;
    std::filesystem::path pasta;
    std::filesystem::path arquivo;
    pid_t pid = -1;
};

#endif
