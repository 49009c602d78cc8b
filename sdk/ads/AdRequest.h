#pragma once
// What a load asks the network for. The stand-in serves every request alike; keywords are
// kept so that callers read like they would against the real network.

#include <string>
#include <utility>
#include <vector>

namespace ads {

class AdRequest {
public:
    class Builder {
    public:
        Builder& AddKeyword(std::string keyword) {
            keywords_.push_back(std::move(keyword));
            return *this;
        }
        AdRequest Build() const { return AdRequest(keywords_); }

    private:
        std::vector<std::string> keywords_;
    };

    const std::vector<std::string>& Keywords() const { return keywords_; }

private:
    explicit AdRequest(std::vector<std::string> keywords) : keywords_(std::move(keywords)) {}
    std::vector<std::string> keywords_;
};

}  // namespace ads
