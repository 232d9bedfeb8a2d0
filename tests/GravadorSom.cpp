// Gravação do som do servidor e os trechos com som.
#include "GravadorSom.h"

#include "Relogio.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// Records sound by running parec into a raw file in a temporary folder, and turns such files into
// durations and stretches with sound. Starting returns once bytes have reached the file, and
// destruction stops the process before deleting the folder. The analysis takes a file path and
// relies on the format requested from parec: signed 16-bit little-endian samples, with these two
// constants as rate and channel count.
constexpr int TAXA = 44100;
constexpr int CANAIS = 2;

std::vector<short> Amostras(const fs::path& gravacao)
{
    std::ifstream entrada(gravacao, std::ios::binary);
    std::vector<short> amostras;
    unsigned char par[2];
    // Low byte first, as s16le stores it; a lone last byte fails the read and is dropped.
    while (entrada.read(reinterpret_cast<char*>(par), 2))
        amostras.push_back(static_cast<short>(par[0] | (par[1] << 8)));
    return amostras;
}

} // namespace

GravadorSom::GravadorSom(std::string fonte_, std::string servidor_)
    : fonte(std::move(fonte_)), servidor(std::move(servidor_))
{
    if (fonte.empty()) {
        // Consulted only when no source was given; if neither exists, fonte stays empty and Inicia
        // throws.
        const char* monitor = std::getenv("QUELVAR_MONITOR");
        if (monitor != nullptr)
            fonte = monitor;
    }
    pasta = PastaTemporaria("quelvar_som");
    arquivo = pasta / "gravacao.raw";
}

GravadorSom::~GravadorSom()
{
    Para();
    // With an error code, a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ignorado;
    fs::remove_all(pasta, ignorado);
}

void GravadorSom::Inicia(double prazo_s)
{
    if (fonte.empty())
        throw std::runtime_error("QUELVAR_MONITOR não definido: rode pelo ./test.sh");
    Lancamento l;
    l.argumentos = {"parec",         "--device=" + fonte, "--format=s16le",     "--rate=44100",
                    "--channels=2", "--latency-msec=20"};
    l.saida = arquivo;
    if (!servidor.empty())
        l.ambiente["PULSE_SERVER"] = servidor;
    parec.Inicia(l);
    // O sink nulo manda silêncio sem parar: bytes chegando = gravação viva.
    const double limite = Agora() + prazo_s;
    while (Agora() < limite) {
        std::error_code e;
        // On error file_size returns the largest value, which is also above 0, so a file not yet
        // created is told apart only by e.
        if (fs::file_size(arquivo, e) > 0 && !e)
            return;
        if (!parec.Rodando())
            throw std::runtime_error("parec saiu antes de gravar (fonte " + fonte + ")");
        Dorme(0.01);
    }
    Para();
    throw std::runtime_error("parec não gravou nada no prazo (fonte " + fonte + ")");
}

void GravadorSom::Para()
{
    parec.Para();
}

double GravadorSom::Duracao() const
{
    return DuracaoDe(arquivo);
}

double GravadorSom::DuracaoDe(const fs::path& gravacao)
{
    std::error_code e;
    auto bytes = fs::file_size(gravacao, e);
    // One second is 2 bytes x 2 channels x 44100 = 176400 bytes; an unreadable size counts as 0
    // seconds.
    return e ? 0.0 : static_cast<double>(bytes) / (2.0 * CANAIS * TAXA);
}

std::vector<GravadorSom::Trecho> GravadorSom::TrechosDe(const fs::path& gravacao, int limiar, double pausa_s)
{
    const std::vector<short> amostras = Amostras(gravacao);
    const size_t quadros = amostras.size() / CANAIS;
    const auto pausa = static_cast<size_t>(pausa_s * TAXA);
    struct Faixa {
        size_t inicio, fim;
        int pico;
    };
    std::vector<Faixa> faixas;
    for (size_t q = 0; q < quadros; ++q) {
        int valor = 0;
        // The louder channel decides, widened to int so that -32768 has an absolute value.
        for (int c = 0; c < CANAIS; ++c)
            valor = std::max(valor, std::abs(static_cast<int>(amostras[q * CANAIS + c])));
        if (valor <= limiar)
            continue;
        // fim is the last loud frame, so the gap runs between loud frames: with pausa = 100,
        // frames 50 and 150 join, 50 and 151 split.
        if (!faixas.empty() && q - faixas.back().fim <= pausa) {
            faixas.back().fim = q;
            faixas.back().pico = std::max(faixas.back().pico, valor);
        } else {
            faixas.push_back(Faixa{q, q, valor});
        }
    }
    std::vector<Trecho> trechos;
    for (const Faixa& f : faixas) {
        long cruzamentos = 0;
        // Sign changes are counted on the first channel only.
        for (size_t q = f.inicio + 1; q <= f.fim; ++q)
            cruzamentos += (amostras[(q - 1) * CANAIS] < 0) != (amostras[q * CANAIS] < 0);
        // Both ends are inclusive, so a single-frame stretch still has a nonzero duration to
        // divide by.
        const double duracao = static_cast<double>(f.fim - f.inicio + 1) / TAXA;
        // A full cycle changes sign twice: 880 crossings in one second give 440 Hz.
        trechos.push_back(Trecho{static_cast<double>(f.inicio) / TAXA, static_cast<double>(f.fim) / TAXA, f.pico,
                                 static_cast<double>(cruzamentos) / 2.0 / duracao});
    }
    return trechos;
}
