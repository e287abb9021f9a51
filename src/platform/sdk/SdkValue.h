#pragma once
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace MoxaP {

// One analytics parameter value, and the parameters of an event in the order they were added.
using SdkValue = std::variant<int, bool, std::string>;
using SdkParameters = std::vector<std::pair<std::string, SdkValue>>;

}  // namespace MoxaP
