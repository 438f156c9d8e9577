// The layout faults the programs record while ZENTREL_LAYOUT_FAULTS names a file: one line per
// fault, "<png path>\t<kind>\t<what>", appended by each screenshot. A tour sets the variable to a
// file in its home, runs its script, then asserts that none are left (after filtering the ones
// a screen truly wants, each with a comment saying why).
#pragma once

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

struct LayoutFaultLine {
  std::string png, kind, what;
};

// The faults recorded in `file` (none when the file was never written: no fault was found).
inline std::vector<LayoutFaultLine> readLayoutFaults(const std::string& file) {
  std::vector<LayoutFaultLine> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    const size_t a = line.find('\t');
    const size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
    if (b == std::string::npos) continue;
    out.push_back({line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1)});
  }
  return out;
}

// The same less those `wanted` accepts, printed one a line for a failure message.
inline std::string layoutFaultReport(
    const std::string& file,
    const std::function<bool(const LayoutFaultLine&)>& wanted = nullptr) {
  std::string out;
  for (const LayoutFaultLine& f : readLayoutFaults(file)) {
    if (wanted && wanted(f)) continue;
    out += f.png + "\t" + f.kind + "\t" + f.what + "\n";
  }
  return out;
}
