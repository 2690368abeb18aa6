#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace nq::bench {

// The usual console report, then one table of every run's counters: the time of one
// keypress in prediction against the in-memory lookup of the same prefix.
class TableReporter : public benchmark::ConsoleReporter {
  public:
    // Plain text: the report is read in logs as often as on a terminal.
    TableReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& reports) override;
    void Finalize() override;

  private:
    std::vector<Run> runs;
};

}  // namespace nq::bench
