#pragma once
// What the network's events carry: why a load failed, and the reward a viewer earned.

#include <string>

namespace ads {

struct AdError {
    static constexpr int NO_FILL = 3;  // the network had no ad for this request
    int code = NO_FILL;
    std::string message;
};

struct AdReward {
    std::string type = "continue";
    double amount = 1.0;
};

}  // namespace ads
