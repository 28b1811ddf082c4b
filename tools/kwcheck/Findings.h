#pragma once
// What kwcheck found: one finding per fault, each naming the file it is in,
// and the facts of what was checked for the summary.
#include <string>
#include <vector>

namespace kw::kwcheck {

struct Finding {
    std::string file;     // the file as the installation names it (Kw1.Mas, C:KWC1.IDX ...)
    std::string message;  // what is wrong, in a sentence
};

struct Findings {
    std::vector<Finding> list;
    std::vector<std::string> checked;  // "C:KWC1.IDX: 800 entries" and the like

    void Add(std::string file, std::string message) {
        list.push_back({std::move(file), std::move(message)});
    }
    bool Sound() const { return list.empty(); }
};

// One line per finding and a summary line.
std::string TextReport(const Findings& findings, const std::string& folder);
// The same as one JSON object: {"folder":..., "sound":..., "findings":[{"file":...,
// "message":...}], "checked":[...]}.
std::string JsonReport(const Findings& findings, const std::string& folder);

}  // namespace kw::kwcheck
