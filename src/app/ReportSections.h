// The parts of the balance report's page, each a piece of HTML for the same series (same seeds in each).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/BalanceReport.h"

namespace Ostrelle::Tarvix::BalanceReport {

// A figure per game, named for the table and the sentence ("turns", "points").
struct Metric {
    const char* name;
    const char* unit;
    std::function<double(const Game&)> of;
};
const std::vector<Metric>& SummaryMetrics();
std::vector<double> Values(const Series& s, const Metric& m);

// "+3.1", "−0.4", "12", "1250": a figure as the page shows it.
std::string Figure(double v, bool sign = false);

std::string SummarySection(const std::vector<Series>& series);
std::string CompareSection(const std::vector<Series>& series);
std::string SettingsSection(const std::vector<Series>& series);
std::string SweepSection(const std::vector<Series>& series);
std::string DifficultySection(const std::vector<Series>& series);
std::string EndingsSection(const std::vector<Series>& series);
std::string DiamondsSection(const std::vector<Series>& series);
std::string DistributionsSection(const std::vector<Series>& series);

}  // namespace Ostrelle::Tarvix::BalanceReport
