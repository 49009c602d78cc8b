/*
 * Turns a text description into one texture plus named sprites that point into it, and keeps the
 * parsed sheets by path. Parsing runs in two passes: the lines are first read into a palette and
 * raw frame rows, then the rows are measured, laid out and coloured, so no pixels are allocated
 * until the sizes are checked. Loading goes through a cache held by the current engine context. A
 * failed load is cached as a shared placeholder, so Load never returns null.
 */
#include "engine/render/SpriteSheet.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <unordered_map>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace {

// Rows stay raw characters because the palette may still grow after the frame is read; the line
// number serves later error messages.
struct ParsedFrame {
    std::string name;
    std::vector<std::string> rows;
    int line = 0;
};

// Length and digits are checked first, since strtoul alone would accept a sign or a 0x prefix. On
// failure `out` is left untouched.
bool ParseHexColor(const std::string& hex, Color& out) {
    if ((hex.size() != 6 && hex.size() != 8) || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        return false;
    }
    const unsigned long v = std::strtoul(hex.c_str(), nullptr, 16);
    if (hex.size() == 6) {
        out = Color::Hex(static_cast<std::uint32_t>(v));
    } else {
        // The low byte is alpha and the rest is colour: 20283080 splits into 202830 and 0x80, an
        // alpha of 128/255 or about 0.5.
        out = Color::Hex(static_cast<std::uint32_t>(v >> 8), static_cast<float>(v & 0xff) / 255.0f);
    }
    return true;
}

// The \r matters for text with CRLF line ends, where getline leaves it on the line.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

}  // namespace

// Settings hold for the whole sheet: the last ppu and pivot apply to every frame, and a colour key
// may be defined after the frame that uses it, because keys are looked up only once all lines are
// read.
std::optional<SpriteSheet> SpriteSheet::Parse(std::string_view text, const std::string& name, std::string& error) {
    float ppu = 16.0f;
    Vec2 pivot{0.5f, 0.5f};
    std::unordered_map<char, Color> palette{{'.', Color(0, 0, 0, 0)}};
    std::vector<ParsedFrame> frames;
    enum class Mode { Header, Palette, Frame } mode = Mode::Header;
    std::istringstream in{std::string(text)};
    std::string raw;
    const auto fail = [&error](int line, const std::string& why) {
        error = "line " + std::to_string(line) + ": " + why;
        return std::nullopt;
    };
    for (int lineNo = 1; std::getline(in, raw); ++lineNo) {
        // Inside a frame a # is part of the row, so comments are cut only in the other modes.
        const std::string line = Trim(raw.substr(0, mode == Mode::Frame ? std::string::npos : raw.find('#')));
        // A frame swallows lines until a blank one or the next "frame " statement; a ppu or
        // palette line directly below a row would be read as a row.
        if (mode == Mode::Frame && !line.empty() && line.rfind("frame ", 0) != 0) {
            frames.back().rows.push_back(line);
            continue;
        }
        if (line.empty()) {
            // Going back to Header means palette entries after a frame need a new palette line
            // first.
            if (mode == Mode::Frame) mode = Mode::Header;
            continue;
        }
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "ppu") {
            // The range test is negated as a whole so that a NaN, which fails every comparison, is
            // refused too.
            if (!(words >> ppu) || !(ppu >= kMinPixelsPerUnit && ppu <= kMaxPixelsPerUnit)) {
                return fail(lineNo, "ppu needs a number from 1 to 1024");
            }
        } else if (word == "pivot") {
            if (!(words >> pivot.x >> pivot.y) || !(std::fabs(pivot.x) <= kMaxPivot && std::fabs(pivot.y) <= kMaxPivot)) {
                return fail(lineNo, "pivot needs two numbers from -4 to 4");
            }
        } else if (word == "palette") {
            mode = Mode::Palette;
        } else if (word == "frame") {
            std::string frameName;
            if (!(words >> frameName)) return fail(lineNo, "frame needs a name");
            frames.push_back({frameName, {}, lineNo});
            mode = Mode::Frame;
        } else if (mode == Mode::Palette && word.size() == 1) {
            std::string hex;
            Color c;
            if (!(words >> hex) || !ParseHexColor(hex, c)) return fail(lineNo, "a palette entry is KEY RRGGBB[AA]");
            palette[word[0]] = c;
        } else {
            return fail(lineNo, "unknown line '" + line + "'");
        }
    }
    if (frames.empty()) return fail(1, "no frames");

    // Lay the frames side by side with one clear texel between them.
    std::size_t width = 0;
    std::size_t height = 0;
    for (const ParsedFrame& f : frames) {
        if (f.rows.empty()) return fail(f.line, "frame '" + f.name + "' has no rows");
        for (const std::string& row : f.rows) {
            if (row.size() != f.rows[0].size()) return fail(f.line, "rows of frame '" + f.name + "' differ in length");
        }
        // Every frame takes its width plus one gap column, the last one included: frames 6 and 4
        // wide need 7 + 5 = 12 texels.
        width += f.rows[0].size() + 1;
        height = std::max(height, f.rows.size());
        // One texture holds every frame; no more than a phone's GPU takes (and memory allows).
        if (width > kMaxTextureSide || height > kMaxTextureSide) {
            // Testing after each frame lets the message name the one that crossed the limit, and
            // keeps the sizes small enough for the int casts below.
            return fail(f.line, "with frame '" + f.name + "' the sheet's texture is more than " +
                                    std::to_string(kMaxTextureSide) + " texels " + (height > kMaxTextureSide ? "high" : "wide"));
        }
    }
    Image atlas(static_cast<int>(width), static_cast<int>(height));
    std::vector<RectI> rects;
    int x = 0;
    for (const ParsedFrame& f : frames) {
        const int w = static_cast<int>(f.rows[0].size());
        for (int row = 0; row < static_cast<int>(f.rows.size()); ++row) {
            for (int col = 0; col < w; ++col) {
                const auto key = palette.find(f.rows[row][col]);
                if (key == palette.end()) {
                    return fail(f.line + 1 + row, std::string("colour key '") + f.rows[row][col] + "' is not in the palette");
                }
                atlas.Set(x + col, row, key->second);
            }
        }
        rects.push_back({x, 0, w, static_cast<int>(f.rows.size())});
        x += w + 1;
    }
    SpriteSheet sheet;
    sheet.texture_ = std::make_shared<Texture>(std::move(atlas), name);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        auto sprite = std::make_shared<Sprite>(Sprite{sheet.texture_, rects[i], pivot, ppu, frames[i].name});
        // With a repeated frame name the later sprite wins here, while order_ lists the name
        // twice.
        sheet.frames_[frames[i].name] = sprite;
        sheet.order_.push_back(frames[i].name);
    }
    return sheet;
}

SpriteHandle SpriteSheet::Frame(const std::string& frameName) const {
    const auto it = frames_.find(frameName);
    return it == frames_.end() ? nullptr : it->second;
}

// Counts up from 0 and stops at the first gap: run_0, run_1 and run_3 give two sprites, and
// without run_0 the result is empty.
std::vector<SpriteHandle> SpriteSheet::Sequence(const std::string& prefix) const {
    std::vector<SpriteHandle> out;
    for (int i = 0;; ++i) {
        SpriteHandle s = Frame(prefix + "_" + std::to_string(i));
        if (!s) break;
        out.push_back(std::move(s));
    }
    return out;
}

namespace {

std::unordered_map<std::string, std::shared_ptr<const SpriteSheet>>& Cache() {
    return EngineContext::Current().spriteSheets;
}

// Kept outside the cache, so Clear() leaves it alone and it can be recognised by comparing
// pointers. The built-in text must stay parseable, because the result is dereferenced directly.
std::shared_ptr<const SpriteSheet> Placeholder() {
    static std::shared_ptr<const SpriteSheet> sheet = [] {
        std::string error;
        return std::make_shared<const SpriteSheet>(
            *SpriteSheet::Parse("palette\nm ff00ff\nframe missing\nmm\nmm\n", "missing", error));
    }();
    return sheet;
}

}  // namespace

std::shared_ptr<const SpriteSheet> SpriteSheets::Load(const std::string& path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    const std::filesystem::path file = Resources::Root() / (path + ".sprite");
    std::string error;
    const auto text = Resources::LoadText(path + ".sprite", &error);
    std::optional<SpriteSheet> sheet = text ? SpriteSheet::Parse(*text, path, error) : std::nullopt;
    std::shared_ptr<const SpriteSheet> result;
    if (sheet) {
        result = std::make_shared<const SpriteSheet>(std::move(*sheet));
    } else {
        Log::Error("Sprite sheet " + file.string() + ": " + error + "; drawing a placeholder.");
        result = Placeholder();
    }
    // Failures are stored as well, so a bad path is read and logged once until Clear().
    cache[path] = result;
    return result;
}

SpriteHandle SpriteSheets::Frame(const std::string& path, const std::string& frameName) {
    const auto sheet = Load(path);
    if (SpriteHandle s = sheet->Frame(frameName)) return s;
    // A placeholder here means Load has already reported the sheet, so a second message would only
    // repeat it.
    if (sheet != Placeholder()) Log::Error("Sprite sheet " + path + " has no frame '" + frameName + "'.");
    return Placeholder()->Frame("missing");
}

SpriteHandle SpriteSheets::White() {
    static SpriteHandle white = [] {
        Image image(1, 1);
        image.Set(0, 0, Color(1, 1, 1, 1));
        return std::make_shared<const Sprite>(Sprite{std::make_shared<Texture>(std::move(image), "white"), {0, 0, 1, 1}, {0.5f, 0.5f}, 1.0f, "white"});
    }();
    return white;
}

// Sheets and sprites still held elsewhere live on through their shared pointers; the next Load
// reads the file again.
void SpriteSheets::Clear() { Cache().clear(); }
