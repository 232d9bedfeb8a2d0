// Amostras de uma medida do bench e os seus quantis.
#ifndef AMOSTRAS_H
#define AMOSTRAS_H

#include <algorithm>
#include <cmath>
#include <vector>

// Quantil pelo posto mais próximo: com 15 amostras o p99 é a maior.
inline double Quantil(std::vector<double> v, double q)
{
    if (v.empty())
        return NAN;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(std::ceil(q * static_cast<double>(v.size())));
    return v[std::min(v.size(), std::max<size_t>(i, 1)) - 1];
}

struct Amostras {
    std::vector<double> v;
    // Valores negativos são medidas que falharam e não entram.
    void Poe(double x)
    {
        if (x >= 0)
            v.push_back(x);
    }
    double Mediana() const { return Quantil(v, 0.5); }
    double P99() const { return Quantil(v, 0.99); }
};

#endif
