/*
 * Loads a master table's text, checks its JSON shape and reads integers from its lines, reporting
 * faults as MasterDataError. The text from LoadResourceText goes through ParseLines, whose lines
 * ReadMember then takes one member at a time.
 */
#include "game/stage/MasterTableReader.h"

#include "engine/core/JsonInt.h"
#include "engine/core/Resources.h"

namespace master_table_detail {

nlohmann::json ParseLines(std::string_view text, const std::string& resource) {
    // The final false turns parse exceptions off; bad text yields a discarded value instead.
    nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) throw MasterDataError(resource + ": not valid JSON");
    if (!doc.is_object()) throw MasterDataError(resource + ": the document is not a JSON object");
    const auto ary = doc.find("ary");
    if (ary == doc.end() || !ary->is_array()) throw MasterDataError(resource + ": member \"ary\" is missing or not an array");
    // Checked here because find on a non-object simply finds nothing: a stray 5 would pass as a
    // line of zeros with key 0.
    for (std::size_t i = 0; i < ary->size(); ++i) {
        if (!(*ary)[i].is_object()) {
            throw MasterDataError(resource + ": line " + std::to_string(i + 1) + " of \"ary\" is not an object");
        }
    }
    return std::move(*ary);
}

int ReadMember(const nlohmann::json& line, const char* name, const std::string& resource, std::size_t index) {
    const auto it = line.find(name);
    if (it == line.end()) return 0;
    if (const std::optional<int> v = JsonToInt32(*it)) return *v;
    std::string where = "line " + std::to_string(index + 1);
    const auto key = line.find("key");
    // The key is added only when it is an integer and not itself the faulty member.
    if (key != line.end() && key->is_number_integer() && std::string_view(name) != "key") {
        where += " (key " + key->dump() + ")";
    }
    throw MasterDataError(resource + ": " + where + ": member \"" + name + "\" is not a 32-bit integer");
}

std::string KeyText(int key) { return std::to_string(key); }

std::string LoadResourceText(const std::string& path) {
    std::string whyNot;
    auto text = Resources::LoadText(path, &whyNot);
    if (!text && whyNot == Resources::kMissing) whyNot += " from " + Resources::Root().string();
    if (!text) throw MasterDataError(path + ": " + whyNot);
    return std::move(*text);
}

}  // namespace master_table_detail
