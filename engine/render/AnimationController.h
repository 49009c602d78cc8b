#pragma once
// What an Animator plays: named clips, the clip each value of the integer parameter "state"
// leads to, and the clip it starts with. Read from text resources (resources/NAME.anim):
//
//   # comment
//   sheet Sprites/player                       the sprite sheet the frames below come from
//   clip idle fps 4 loop idle_0 idle_1         frames by name, in order (fps above 0, at most 1000)
//   clip run fps 12 loop run_*                 run_0, run_1, ... (SpriteSheet::Sequence)
//   clip dead fps 10 once dead_*               a play-once clip holds its last frame
//   clip wink fps 10 once wink_* then idle     a one-off: plays to its end, then goes on
//   state 0 idle                               "state" = 0 plays clip idle
//   state 2 dead
//   default idle                               the clip at start (default: the first clip)
//
// A later `sheet` line applies to the clips after it. Clips may be named before they are
// defined. Loaded by resource path ("Animations/player"), once; see Load.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/AnimationClip.h"

class AnimationController {
public:
    // The parameter whose values choose the clip.
    static constexpr const char* kStateParameter = "state";

    // Parses .anim text, loading the sheets it names through SpriteSheets; on a fault returns
    // nothing and sets `error` to "line N: reason".
    static std::optional<AnimationController> Parse(std::string_view text, std::string& error);
    // Loads "Animations/player" (resources/Animations/player.anim) once. A missing or faulty
    // file logs one error naming the file and the line and yields an empty controller, with
    // which an animator leaves its sprite alone.
    static std::shared_ptr<const AnimationController> Load(const std::string& path);
    // Forgets loaded controllers (tests, a change of the resource folder).
    static void ClearCache();

    // Building in code. Build a controller completely before handing it to animators: the
    // clips they play are referred to by address.
    // Adds a clip, replacing one of the same name; the first clip added is the default.
    void AddClip(AnimationClip clip);
    // "state" = `value` plays the named clip; false (and nothing changes) when there is none.
    bool AddTransition(int value, const std::string& clipName);
    // False (and nothing changes) when there is no clip of that name.
    bool SetDefault(const std::string& clipName);

    // The clip of this name, or nullptr.
    const AnimationClip* Clip(const std::string& name) const;
    // The clip "state" = `value` leads to, or nullptr when the value has no transition.
    const AnimationClip* ClipForState(int value) const;
    // The clip an animator starts with, or nullptr when there are no clips.
    const AnimationClip* DefaultClip() const;
    bool empty() const { return clips_.empty(); }

private:
    std::vector<AnimationClip> clips_;
    std::map<int, std::size_t> transitions_;  // state value -> index in clips_
    std::size_t default_ = 0;
};
