// Compares two programs measured in the same rounds: the ratio of their medians, a 95%
// bootstrap interval for that ratio, and how far the ratio moves from round to round.
//
// Usage: compare A_FILE B_FILE
// Each file holds one value a line, line N of both from round N. Prints one line:
// "a=<median> b=<median> ratio=<a/b> low=<2.5%> high=<97.5%> round_low=<25%> round_high=<75%>",
// where low and high bound the ratio of medians (10,000 resamples of whole rounds, a fixed
// seed), and round_low and round_high are the quartiles of the rounds' own ratios a/b.

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <vector>

namespace {

std::vector<double> read(const char *path)
{
    std::ifstream in(path);
    std::vector<double> values;
    for (double value = 0; in >> value;)
        values.push_back(value);
    return values;
}

// The value below which the share q of the values lie (linear between neighbours).
double quantile(std::vector<double> values, double q)
{
    std::sort(values.begin(), values.end());
    const double place = q * double(values.size() - 1);
    const auto below = static_cast<std::size_t>(place);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (place - double(below)) * (values[above] - values[below]);
}

double median(const std::vector<double> &values)
{
    return quantile(values, 0.5);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: compare A_FILE B_FILE\n");
        return 2;
    }
    const std::vector<double> a = read(argv[1]);
    const std::vector<double> b = read(argv[2]);
    if (a.size() != b.size() || a.size() < 2) {
        std::fprintf(stderr, "compare: the files need the same number of rounds, at least 2\n");
        return 2;
    }
    const std::size_t rounds = a.size();

    std::vector<double> roundRatios;
    for (std::size_t i = 0; i < rounds; ++i)
        roundRatios.push_back(a[i] / b[i]);

    // Whole rounds are drawn, so that what a round shared (the load of the machine at the
    // time) stays paired.
    std::mt19937 random(12345);
    std::uniform_int_distribution<std::size_t> pick(0, rounds - 1);
    std::vector<double> ratios;
    std::vector<double> sampleA(rounds);
    std::vector<double> sampleB(rounds);
    for (int resample = 0; resample < 10000; ++resample) {
        for (std::size_t i = 0; i < rounds; ++i) {
            const std::size_t round = pick(random);
            sampleA[i] = a[round];
            sampleB[i] = b[round];
        }
        ratios.push_back(median(sampleA) / median(sampleB));
    }

    std::printf("a=%.6g b=%.6g ratio=%.3f low=%.3f high=%.3f round_low=%.3f round_high=%.3f\n",
                median(a), median(b), median(a) / median(b), quantile(ratios, 0.025),
                quantile(ratios, 0.975), quantile(roundRatios, 0.25), quantile(roundRatios, 0.75));
    return 0;
}
