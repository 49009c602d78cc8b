/*
 * Loads the .stage files once, when the shared instance is first made, into a map keyed by
 * category and number. A file that cannot be read or parsed, or that repeats a key, adds an error
 * and is left out, while loading goes on with the rest.
 */
#include "game/stage/StagePieceLibrary.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/core/Resources.h"
#include "game/services/GameServices.h"

const StagePieceLibrary& StagePieceLibrary::Instance() {
    return GameServices::Current().stagePieces.GetOrMake([] { return new StagePieceLibrary(); });
}

void StagePieceLibrary::Unload() { GameServices::Current().stagePieces.Reset(); }

StagePieceLibrary::StagePieceLibrary() {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> files;
    // With the error code, a folder that cannot be opened yields no files instead of an exception.
    for (const auto& entry : fs::directory_iterator(Resources::Root() / "Stages", ec)) {
        if (entry.path().extension() == ".stage") files.push_back(entry.path());
    }
    // Directory order is unspecified. Sorting fixes the order of the errors and which of two files
    // with the same key is kept: the first by path.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string path = "Stages/" + file.filename().string();
        std::string whyNot;
        const auto text = Resources::LoadText(path, &whyNot);
        std::string error;
        auto piece = text ? StagePiece::Parse(*text, error) : std::nullopt;
        if (!piece) {
            errors_.push_back(path + ": " + (text ? error : "cannot be read (" + whyNot + ")"));
            continue;
        }
        const auto key = std::make_pair(piece->category(), piece->number());
        if (pieces_.count(key)) {
            errors_.push_back(path + ": a second piece " + std::to_string(key.first) + " " + std::to_string(key.second));
            continue;
        }
        pieces_.emplace(key, std::move(*piece));
    }
}

// The pointer leads into the map, so it must not be kept across Unload.
const StagePiece* StagePieceLibrary::Find(int category, int number) const {
    const auto it = pieces_.find({category, number});
    return it == pieces_.end() ? nullptr : &it->second;
}
