#pragma once
// Reads a master table: a JSON object whose member "ary" is an array of line objects with
// integer members. Members are matched by name; unknown members are ignored and an absent
// member reads as 0. Lines are keyed by their own "key" member; two lines with one key,
// a text that is not such a document, or a member that is not a 32-bit integer is a
// MasterDataError naming the resource and, where there is one, the key.

#include <array>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "game/services/GameServices.h"
#include "game/stage/MasterDataError.h"

template <class Line>
struct MasterMember {
    const char* name;
    int Line::*field;
};

namespace master_table_detail {
// Parses the text and returns the array of line objects (throws MasterDataError).
nlohmann::json ParseLines(std::string_view text, const std::string& resource);
// The value of an integer member, or 0 when absent (throws MasterDataError).
int ReadMember(const nlohmann::json& line, const char* name, const std::string& resource, std::size_t index);
std::string KeyText(int key);
// The text of a resource (throws MasterDataError naming the file when it is missing).
std::string LoadResourceText(const std::string& path);
}  // namespace master_table_detail

template <class Line, std::size_t N>
std::unordered_map<int, Line> ReadMasterTable(std::string_view text, const std::string& resource,
                                              const std::array<MasterMember<Line>, N>& members) {
    namespace d = master_table_detail;
    const nlohmann::json lines = d::ParseLines(text, resource);
    std::unordered_map<int, Line> dic;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Line line{};
        for (const MasterMember<Line>& m : members) line.*(m.field) = d::ReadMember(lines[i], m.name, resource, i);
        const int key = d::ReadMember(lines[i], "key", resource, i);
        if (!dic.emplace(key, line).second) {
            throw MasterDataError(resource + ": key " + d::KeyText(key) + " appears on more than one line");
        }
    }
    return dic;
}

// A master table read from "Masters/<Derived::RESOURCE_NAME>" at first use and kept by the
// game's services (GameServices::masterTables). Derived names its resource and lists its
// members (`kMembers`).
template <class Derived, class Line>
class MasterTable {
public:
    // The map from key to line (throws MasterDataError if the table cannot be read).
    static const std::unordered_map<int, Line>& Dic() {
        auto& tables = GameServices::Current().masterTables;
        auto it = tables.find(std::type_index(typeid(Derived)));
        if (it == tables.end()) {
            auto dic = std::make_shared<const std::unordered_map<int, Line>>(_Load());
            it = tables.emplace(std::type_index(typeid(Derived)), std::move(dic)).first;
        }
        return *static_cast<const std::unordered_map<int, Line>*>(it->second.get());
    }
    // Forgets the table; the next use reads it again (a changed resource folder).
    static void Unload() { GameServices::Current().masterTables.erase(std::type_index(typeid(Derived))); }
    static std::string ResourcePath() { return std::string("Masters/") + Derived::RESOURCE_NAME; }

private:
    static std::unordered_map<int, Line> _Load() {
        const std::string path = ResourcePath();
        const auto text = master_table_detail::LoadResourceText(path);
        return ReadMasterTable(text, path, Derived::kMembers);
    }
};
