#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

// Every benchmark program prints its results as figure lines on standard
// output, one per line: "name parameter value". A benchmark registered as
// `name` with one argument, or as "name/parameter", sets the counter "figure"
// to the value, and may set "figure:other" for a line "other parameter
// value" beside it; with repetitions the median is printed. Google Benchmark's own table goes to
// standard error.
namespace vx::bench {

class FigureReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!single && !median) continue;
            for (const auto& [counter, value] : run.counters) {
                if (counter == "figure") {
                    lines_.push_back(lineName(run.run_name) + " " + format(value.value));
                } else if (counter.starts_with("figure:")) {
                    lines_.push_back(lineName(run.run_name, counter.substr(7)) + " " + format(value.value));
                }
            }
        }
    }

    const std::vector<std::string>& lines() const { return lines_; }

private:
    // "name" with the argument "125" gives "name 125"; a benchmark registered
    // as "name/parameter" without arguments gives "name parameter".
    // A counter "figure:other" gives a line of its own named "other" in
    // place of the benchmark's name.
    static std::string lineName(const benchmark::BenchmarkName& name, const std::string& other = "") {
        std::string line = name.function_name;
        if (!other.empty()) {
            const size_t slash = line.find('/');
            line = other + (slash != std::string::npos ? line.substr(slash) : std::string());
        }
        if (!name.args.empty()) return line + " " + name.args;
        const size_t slash = line.find('/');
        if (slash != std::string::npos) line[slash] = ' ';
        return line;
    }

    static std::string format(double value) {
        char text[64];
        std::snprintf(text, sizeof text, "%.2f", value);
        return text;
    }

    std::vector<std::string> lines_;
};

inline int runPrintingFigures(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FigureReporter reporter;
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const std::string& line : reporter.lines()) std::cout << line << '\n';
    return 0;
}

}  // namespace vx::bench
