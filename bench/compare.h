// Side-by-side measurement: our figure and its reference, taken in interleaved rounds of the same
// run (reference, ours, reference, ours...), so a machine that gets busier or quieter meanwhile
// moves both alike. Each side's figure is the median of its rounds; the ratio is the median of the
// rounds' own ratios.
//
// A result prints as one human line and, with --json, one JSON line that bench/table.mjs reads.
#pragma once
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double median(std::vector<double> values) {
  if (values.empty())
    return 0;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 != 0 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Seconds one call of `work` takes; false from `work` marks a failed round.
inline double seconds_of(const std::function<bool()> &work, bool &ok) {
  const auto start = Clock::now();
  ok = work() && ok;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Rounds {
  std::vector<double> reference; // seconds per round
  std::vector<double> ours;
  bool ok = true;
};

// `rounds` interleaved pairs after `warmup` unrecorded ones.
inline Rounds interleave(int rounds, int warmup, const std::function<bool()> &reference,
                         const std::function<bool()> &ours) {
  Rounds out;
  for (int i = 0; i < warmup + rounds && out.ok; ++i) {
    const double r = seconds_of(reference, out.ok);
    const double o = seconds_of(ours, out.ok);
    if (i >= warmup) {
      out.reference.push_back(r);
      out.ours.push_back(o);
    }
  }
  return out;
}

// One row of the table. `unit` names what the figures count: "ms" (a time: lower is better, the
// ratio is ours / reference) or a rate such as "lines/s" (higher is better, the ratio is
// ours / reference as well, so a rate's goal reads "at least").
struct Row {
  std::string figure;
  std::string reference;
  std::string unit;
  double reference_value = 0;
  double ours_value = 0;
  double ratio = 0;
  int rounds = 0;
};

// A time row: milliseconds per round.
inline Row time_row(std::string figure, std::string reference, const Rounds &r) {
  std::vector<double> ratios;
  for (std::size_t i = 0; i < r.ours.size(); ++i)
    ratios.push_back(r.ours[i] / r.reference[i]);
  return {std::move(figure),
          std::move(reference),
          "ms",
          median(r.reference) * 1e3,
          median(r.ours) * 1e3,
          median(ratios),
          static_cast<int>(r.ours.size())};
}

// A rate row: `items` per round, reported per second.
inline Row rate_row(std::string figure, std::string reference, std::string unit, double items,
                    const Rounds &r) {
  std::vector<double> ratios;
  for (std::size_t i = 0; i < r.ours.size(); ++i)
    ratios.push_back(r.reference[i] / r.ours[i]);
  return {std::move(figure),
          std::move(reference),
          std::move(unit),
          items / median(r.reference),
          items / median(r.ours),
          median(ratios),
          static_cast<int>(r.ours.size())};
}

inline std::string json_text(const std::string &text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\')
      out += '\\';
    out += c;
  }
  return out + "\"";
}

inline void print(const Row &row, bool json) {
  if (json) {
    std::printf("{\"figure\":%s,\"reference\":%s,\"unit\":%s,\"referenceValue\":%.6g,"
                "\"oursValue\":%.6g,\"ratio\":%.4f,\"rounds\":%d}\n",
                json_text(row.figure).c_str(), json_text(row.reference).c_str(),
                json_text(row.unit).c_str(), row.reference_value, row.ours_value, row.ratio,
                row.rounds);
  } else {
    std::printf("%s\n  reference (%s): %.4g %s\n  ours: %.4g %s\n  ratio: %.3f (%d rounds, "
                "medians)\n",
                row.figure.c_str(), row.reference.c_str(), row.reference_value, row.unit.c_str(),
                row.ours_value, row.unit.c_str(), row.ratio, row.rounds);
  }
  std::fflush(stdout);
}

inline bool wants_json(int argc, char **argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--json") == 0)
      return true;
  return false;
}

// `--rounds=N` when given, else `fallback`.
inline int rounds_arg(int argc, char **argv, int fallback) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--rounds=", 9) == 0)
      return std::max(1, std::atoi(argv[i] + 9));
  return fallback;
}

} // namespace bench
