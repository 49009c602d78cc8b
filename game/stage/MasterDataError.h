#pragma once
// A fault in a master table: the message names the file and the line's key.

#include <stdexcept>
#include <string>

class MasterDataError : public std::runtime_error {
public:
    explicit MasterDataError(const std::string& message) : std::runtime_error(message) {}
};
