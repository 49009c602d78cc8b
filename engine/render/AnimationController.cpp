/*
 * Turns .anim text into a controller and answers which clip belongs to a name, a state value or
 * the start. Parse splits each line into words and hands them to an AnimParser, which adds clips
 * at once but only notes the names used by state, default and then; Resolve settles those after
 * the last line. Load puts a cache in front of this. Transitions and the default are kept as
 * indices into clips_, while the lookups return addresses into that vector.
 */
#include "engine/render/AnimationController.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <unordered_map>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/SpriteSheet.h"

namespace {

constexpr float kMaxFramesPerSecond = 1000.0f;

// Accepts a whole decimal word only: strtol stops at the first character it cannot use, so
// anything left over, as in 12x, is a fault. out is written only on success.
bool ToInt(const std::string& word, int& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    // strtol reports overflow through errno but does not reset it, so it is cleared first. The INT
    // range test below matters where long is wider than int.
    errno = 0;
    const long v = std::strtol(word.c_str(), &end, 10);
    if (*end != '\0' || errno != 0 || v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

// Needs no errno test: overflow gives infinity, which isfinite rejects along with nan, and a value
// that underflows to zero fails the test against 0.
bool ToPositive(const std::string& word, float& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    const float v = std::strtof(word.c_str(), &end);
    if (*end != '\0' || !std::isfinite(v) || v <= 0.0f) return false;
    out = v;
    return true;
}

std::vector<std::string> Words(const std::string& line) {
    // Without a # find returns npos and the whole line is kept. A blank or comment-only line gives
    // no words.
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// A clip named by a line, checked once every clip is known.
struct Reference {
    // Resolve applies State and Default to the controller; Next is only checked, since the clip
    // already holds the name.
    enum Kind { State, Default, Next } kind;
    int line;
    std::string clip;
    // Set for State references only.
    int value = 0;
};

// Reads one .anim text line by line; each step returns the reason of a fault, or "".
class AnimParser {
public:
    // words must not be empty, as the first one is read unchecked; Parse skips blank lines for
    // this reason.
    std::string Line(int lineNo, const std::vector<std::string>& words);
    // Call after the last line. faultLine is meaningful only when a reason is returned.
    std::string Resolve(int& faultLine);
    AnimationController controller;

private:
    std::string Sheet(const std::vector<std::string>& words);
    std::string Clip(int lineNo, const std::vector<std::string>& words);
    std::string Frames(AnimationClip& clip, int lineNo, const std::vector<std::string>& words, std::size_t first);
    std::string State(int lineNo, const std::vector<std::string>& words);

    // Null until the first sheet line. Clip refuses to go on without it, so Frames uses it
    // unchecked.
    std::shared_ptr<const SpriteSheet> sheet_;
    std::string sheetPath_;
    // In file order, so the earliest unknown name is reported and the last of several default
    // lines wins.
    std::vector<Reference> references_;
    // State value to the line that gave it, to report duplicates.
    std::unordered_map<int, int> stateLines_;
};

std::string AnimParser::Line(int lineNo, const std::vector<std::string>& words) {
    const std::string& word = words[0];
    if (word == "sheet") return Sheet(words);
    if (word == "clip") return Clip(lineNo, words);
    if (word == "state") return State(lineNo, words);
    if (word == "default") {
        if (words.size() != 2) return "default needs one clip name: default idle";
        references_.push_back({Reference::Default, lineNo, words[1]});
        return "";
    }
    return "unknown line '" + word + "' (sheet, clip, state or default)";
}

std::string AnimParser::Sheet(const std::vector<std::string>& words) {
    if (words.size() != 2) return "sheet needs one resource path: sheet Sprites/player";
    // Tested before loading, so that a missing sheet becomes a fault with a line number.
    if (Resources::ResolveText(words[1] + ".sprite").empty()) return "sprite sheet '" + words[1] + "' not found";
    sheetPath_ = words[1];
    sheet_ = SpriteSheets::Load(sheetPath_);
    return "";
}

std::string AnimParser::Clip(int lineNo, const std::vector<std::string>& words) {
    if (words.size() < 2) return "clip needs a name: clip NAME fps N loop|once FRAMES...";
    AnimationClip clip;
    clip.name = words[1];
    // AddClip would silently replace the earlier clip, so a repeated name has to be caught here.
    if (controller.Clip(clip.name)) return "clip '" + clip.name + "' is defined twice";
    // The size test must come first, because it guards words[2] and words[3].
    if (words.size() < 4 || words[2] != "fps" || !ToPositive(words[3], clip.framesPerSecond)) {
        return "clip '" + clip.name + "' needs 'fps N' with N above 0";
    }
    // A rate beyond any display's would only overflow the frame index.
    if (clip.framesPerSecond > kMaxFramesPerSecond) return "clip '" + clip.name + "' has fps above 1000";
    if (words.size() < 5 || (words[4] != "loop" && words[4] != "once")) {
        return "clip '" + clip.name + "' needs 'loop' or 'once' after its fps";
    }
    clip.loop = words[4] == "loop";
    if (!sheet_) return "clip '" + clip.name + "' comes before any 'sheet' line";
    if (std::string why = Frames(clip, lineNo, words, 5); !why.empty()) return why;
    controller.AddClip(std::move(clip));
    return "";
}

std::string AnimParser::Frames(AnimationClip& clip, int lineNo, const std::vector<std::string>& words, std::size_t first) {
    for (std::size_t i = first; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w == "then") {
            // then must be the last word but one. In "clip wink fps 10 once wink_* then idle" it
            // has index 6 of 8 words, and 6 + 2 = 8.
            if (i + 2 != words.size()) return "'then' needs exactly one clip name after the frames";
            if (clip.loop) return "clip '" + clip.name + "' loops: only a play-once clip goes on with 'then'";
            clip.next = words[i + 1];
            references_.push_back({Reference::Next, lineNo, clip.next});
            break;
        }
        // run_* gives the prefix run. A bare _* is no longer than the suffix and is looked up as
        // an ordinary frame name.
        if (w.size() > 2 && w.compare(w.size() - 2, 2, "_*") == 0) {
            const std::string prefix = w.substr(0, w.size() - 2);
            std::vector<SpriteHandle> run = sheet_->Sequence(prefix);
            if (run.empty()) return "sheet " + sheetPath_ + " has no frames " + prefix + "_0, " + prefix + "_1, ...";
            clip.frames.insert(clip.frames.end(), run.begin(), run.end());
        } else if (SpriteHandle s = sheet_->Frame(w)) {
            clip.frames.push_back(std::move(s));
        } else {
            return "sheet " + sheetPath_ + " has no frame '" + w + "'";
        }
    }
    // Also catches a then placed directly after once. Each clip that gets past here has at least
    // one frame.
    if (clip.frames.empty()) return "clip '" + clip.name + "' has no frames";
    return "";
}

std::string AnimParser::State(int lineNo, const std::vector<std::string>& words) {
    int value = 0;
    if (words.size() != 3 || !ToInt(words[1], value)) return "state needs an integer and a clip name: state 0 idle";
    // Values are compared as numbers, so state 1 and state 01 clash.
    if (stateLines_.count(value)) return "state " + words[1] + " is already given on line " + std::to_string(stateLines_[value]);
    stateLines_[value] = lineNo;
    references_.push_back({Reference::State, lineNo, words[2], value});
    return "";
}

std::string AnimParser::Resolve(int& faultLine) {
    // Text without clips is a fault even when its lines are well formed. No single line is to
    // blame, so 1 is given.
    if (controller.empty()) {
        faultLine = 1;
        return "no clips";
    }
    for (const Reference& r : references_) {
        faultLine = r.line;
        if (!controller.Clip(r.clip)) return "no clip '" + r.clip + "'";
        // The name was found just above, so neither this call nor SetDefault can fail and their
        // results are not needed.
        if (r.kind == Reference::State) controller.AddTransition(r.value, r.clip);
        if (r.kind == Reference::Default) controller.SetDefault(r.clip);
    }
    return "";
}

// The map belongs to the current EngineContext, so Load and ClearCache act on whichever context is
// current when they are called.
std::unordered_map<std::string, std::shared_ptr<const AnimationController>>& Cache() {
    return EngineContext::Current().animationControllers;
}

}  // namespace

std::optional<AnimationController> AnimationController::Parse(std::string_view text, std::string& error) {
    AnimParser parser;
    std::istringstream in{std::string(text)};
    std::string raw;
    for (int lineNo = 1; std::getline(in, raw); ++lineNo) {
        const std::vector<std::string> words = Words(raw);
        // The loop still counts skipped lines, so the numbers in messages match the text.
        if (words.empty()) continue;
        if (std::string why = parser.Line(lineNo, words); !why.empty()) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return std::nullopt;
        }
    }
    int faultLine = 0;
    if (std::string why = parser.Resolve(faultLine); !why.empty()) {
        error = "line " + std::to_string(faultLine) + ": " + why;
        return std::nullopt;
    }
    // The explicit move is needed: a member of a local object is not moved implicitly, and the
    // clips would be copied.
    return std::move(parser.controller);
}

std::shared_ptr<const AnimationController> AnimationController::Load(const std::string& path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    const std::string resource = path + ".anim";
    std::string error;
    const std::optional<std::string> text = Resources::LoadText(resource, &error);
    // Parse runs only when there is text; otherwise error stays as LoadText left it.
    std::optional<AnimationController> parsed = text ? Parse(*text, error) : std::nullopt;
    if (!parsed) {
        const std::filesystem::path file = text ? Resources::ResolveText(resource) : Resources::Root() / resource;
        Log::Error("Animation controller " + file.string() + ": " + error + "; its animators keep their sprites.");
        parsed.emplace();
    }
    auto controller = std::make_shared<const AnimationController>(std::move(*parsed));
    // The empty controller made after a fault is cached too, so the error is not logged again on
    // each Load of the same path.
    cache[path] = controller;
    return controller;
}

// Controllers already handed out live on through their shared pointers.
void AnimationController::ClearCache() { Cache().clear(); }

void AnimationController::AddClip(AnimationClip clip) {
    for (AnimationClip& existing : clips_) {
        if (existing.name == clip.name) {
            // Replacing in place keeps the clip's index, so transitions and the default still lead
            // to it.
            existing = std::move(clip);
            return;
        }
    }
    // Growth may move the storage, which invalidates clip addresses given out before.
    clips_.push_back(std::move(clip));
}

bool AnimationController::AddTransition(int value, const std::string& clipName) {
    for (std::size_t i = 0; i < clips_.size(); ++i) {
        if (clips_[i].name != clipName) continue;
        // An index survives growth of clips_, where an address would not. A second call for the
        // same value replaces the first.
        transitions_[value] = i;
        return true;
    }
    return false;
}

bool AnimationController::SetDefault(const std::string& clipName) {
    for (std::size_t i = 0; i < clips_.size(); ++i) {
        if (clips_[i].name != clipName) continue;
        default_ = i;
        return true;
    }
    return false;
}

const AnimationClip* AnimationController::Clip(const std::string& name) const {
    for (const AnimationClip& clip : clips_) {
        if (clip.name == name) return &clip;
    }
    return nullptr;
}

const AnimationClip* AnimationController::ClipForState(int value) const {
    const auto it = transitions_.find(value);
    // The index is in range because clips are added or replaced but not removed.
    return it == transitions_.end() ? nullptr : &clips_[it->second];
}

// default_ is 0 even without clips, so the empty test has to come first.
const AnimationClip* AnimationController::DefaultClip() const { return clips_.empty() ? nullptr : &clips_[default_]; }
