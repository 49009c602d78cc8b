#include "sdk/analytics/AnalyticsService.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Trace.h"

namespace analytics {

AnalyticsService& AnalyticsService::Instance() {
    static AnalyticsService instance;
    return instance;
}

void AnalyticsService::Open(const std::filesystem::path& dataDir) {
    file_.clear();
    if (dataDir.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    file_ = dataDir / "analytics.jsonl";
}

bool AnalyticsService::LogEvent(const std::string& name, const Params& params) {
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params) {
        std::visit([&p, &key = key](auto v) { p[key] = v; }, value);
    }
    Trace::Emit("analytics", {{"name", name}, {"params", p}});
    if (file_.empty()) return false;
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    out << nlohmann::ordered_json{{"name", name}, {"params", p}}.dump() << '\n';
    return static_cast<bool>(out);
}

}  // namespace analytics
