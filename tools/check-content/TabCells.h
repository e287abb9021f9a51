#pragma once
#include <sstream>
#include <string>
#include <vector>

// The cells of one line of a tab-separated table, as the checks read the release sheets: a
// trailing tab ends in an empty cell, and a cell's carriage return (a sheet saved on Windows)
// is dropped.
inline std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream in(line);
    while (std::getline(in, cell, '\t')) cells.push_back(cell);
    if (!line.empty() && line.back() == '\t') cells.emplace_back();
    for (auto& c : cells)
        if (!c.empty() && c.back() == '\r') c.pop_back();
    return cells;
}
