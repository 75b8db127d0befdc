// The program's number formats written by snprintf and by the fixed-format
// functions, per number, over the values a batch run prints: the levels and
// plan percentages (0 to 100, "%7.3lf"), the yield fractions ("%5.3lf") and
// percentages ("%5.1lf"), and the echoed counts ("%7ld"). A last pair
// formats a whole result line both ways, as the dialogue prints it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "dialogue/fixed_format.hpp"

namespace {

std::vector<double> uniform_values(double low, double high) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> value(low, high);
    std::vector<double> values(4096);
    for (double& v : values)
        v = value(random);
    return values;
}

const std::vector<double>& percentages() {
    static const std::vector<double> values = uniform_values(0.0, 100.0);
    return values;
}

const std::vector<double>& yield_fractions() {
    static const std::vector<double> values = uniform_values(0.75, 0.99);
    return values;
}

const std::vector<long>& counts() {
    static const std::vector<long> values = [] {
        std::mt19937_64 random(8);
        std::uniform_int_distribution<long> count(0, 5000);
        std::vector<long> v(4096);
        for (long& c : v)
            c = count(random);
        return v;
    }();
    return values;
}

template <class Value, class Format>
void run(benchmark::State& state, const std::vector<Value>& values, Format format) {
    char text[512];
    for (auto _ : state) {
        for (const Value value : values) {
            format(text, value);
            benchmark::DoNotOptimize(text);
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(values.size()));
}

void BM_snprintf_7_3(benchmark::State& state) {
    run(state, percentages(), [](char* text, double v) { std::snprintf(text, 512, "%7.3lf", v); });
}
void BM_fixed_7_3(benchmark::State& state) {
    run(state, percentages(), [](char* text, double v) { varnoke::dialogue::append_fixed(text, v, 7, 3); });
}
void BM_snprintf_5_3(benchmark::State& state) {
    run(state, yield_fractions(), [](char* text, double v) { std::snprintf(text, 512, "%5.3lf", v); });
}
void BM_fixed_5_3(benchmark::State& state) {
    run(state, yield_fractions(),
        [](char* text, double v) { varnoke::dialogue::append_fixed(text, v, 5, 3); });
}
void BM_snprintf_5_1(benchmark::State& state) {
    run(state, yield_fractions(),
        [](char* text, double v) { std::snprintf(text, 512, "%5.1lf", 100.0 * v); });
}
void BM_fixed_5_1(benchmark::State& state) {
    run(state, yield_fractions(),
        [](char* text, double v) { varnoke::dialogue::append_fixed(text, 100.0 * v, 5, 1); });
}
void BM_snprintf_7ld(benchmark::State& state) {
    run(state, counts(), [](char* text, long v) { std::snprintf(text, 512, "%7ld", v); });
}
void BM_fixed_7ld(benchmark::State& state) {
    run(state, counts(), [](char* text, long v) { varnoke::dialogue::append_integer(text, v, 7); });
}

// "   ...the AQL is %7.3lf%%" as a whole line.
void BM_snprintf_result_line(benchmark::State& state) {
    run(state, percentages(),
        [](char* text, double v) { std::snprintf(text, 512, "   ...the AQL is %7.3lf%%", v); });
}
void BM_fixed_result_line(benchmark::State& state) {
    run(state, percentages(), [](char* text, double v) {
        static constexpr char lead[] = "   ...the AQL is ";
        std::memcpy(text, lead, sizeof lead - 1);
        char* end = varnoke::dialogue::append_fixed(text + sizeof lead - 1, v, 7, 3);
        *end++ = '%';
        *end = '\0';
    });
}

BENCHMARK(BM_snprintf_7_3);
BENCHMARK(BM_fixed_7_3);
BENCHMARK(BM_snprintf_5_3);
BENCHMARK(BM_fixed_5_3);
BENCHMARK(BM_snprintf_5_1);
BENCHMARK(BM_fixed_5_1);
BENCHMARK(BM_snprintf_7ld);
BENCHMARK(BM_fixed_7ld);
BENCHMARK(BM_snprintf_result_line);
BENCHMARK(BM_fixed_result_line);

}  // namespace
