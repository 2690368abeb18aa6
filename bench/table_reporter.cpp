/*
 * Gathers the runs of the whole benchmark session while the normal console output goes on, and
 * prints two tables from their counters at the end. The library may hand over runs in several
 * batches, so the reporter keeps copies until Finalize, which goes through them once per table.
 */
#include "table_reporter.h"

#include <cstdio>

namespace nq::bench {

void TableReporter::ReportRuns(const std::vector<Run>& reports) {
    ConsoleReporter::ReportRuns(reports);
    // Appended, not assigned, so that earlier batches stay in the tables.
    runs.insert(runs.end(), reports.begin(), reports.end());
}

void TableReporter::Finalize() {
    ConsoleReporter::Finalize();
    // A counter the run never set reads as 0.0, so it prints as a zero and the row is kept.
    auto counter = [](const Run& run, const char* name) {
        const auto found = run.counters.find(name);
        return found == run.counters.end() ? 0.0 : static_cast<double>(found->second);
    };
    std::printf(
        "\nOne PredictKey (query included) against an in-memory sorted-vector lookup of the same\n"
        "prefix, in microseconds; x = PredictKey / in-memory; rows = rows of the prefix\n");
    std::printf("%-28s %9s %9s %9s %9s %7s %7s %7s\n", "dictionary/mode/depth", "median", "p99",
                "mem med", "mem p99", "x med", "x p99", "rows");
    for (const Run& run : runs) {
        // The widths repeat those of the heading above; change both together or the columns drift
        // apart.
        std::printf("%-28s %9.1f %9.1f %9.2f %9.2f %7.1f %7.1f %7.0f\n",
                    run.run_name.function_name.c_str(), counter(run, "median_us"),
                    counter(run, "p99_us"), counter(run, "mem_median_us"),
                    counter(run, "mem_p99_us"), counter(run, "ratio_median"),
                    counter(run, "ratio_p99"), counter(run, "rows"));
    }
    std::printf(
        "\nThe candidate strip's look ahead after the key (up to 4 presses of pad * on the\n"
        "level already read, the walk put back), and the key with it, in microseconds\n");
    std::printf("%-28s %9s %9s %11s %11s\n", "dictionary/mode/depth", "strip med", "strip p99",
                "key+strip med", "key+strip p99");
    // The key+strip figures have counters of their own, since medians and p99s of two timings do
    // not in general add up to those of their sum.
    for (const Run& run : runs) {
        std::printf("%-28s %9.1f %9.1f %11.1f %11.1f\n", run.run_name.function_name.c_str(),
                    counter(run, "strip_median_us"), counter(run, "strip_p99_us"),
                    counter(run, "key_strip_median_us"), counter(run, "key_strip_p99_us"));
    }
}

}  // namespace nq::bench
