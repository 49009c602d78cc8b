/*
 * Decodes a clip into separate pictures and copies the current one into a single output texture as
 * game time passes. Setting a clip only records its source; Prepare() decodes it, on request or
 * through Play(). Advance() then derives the picture from the accumulated time, and Show() updates
 * the texture only when that picture changes.
 */
#include "engine/render/VideoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/AnimationSystem.h"
#include "engine/render/SpriteSheet.h"

namespace {

constexpr double kTimeTolerance = 1e-6;  // a picture boundary reached within a microsecond counts

// Copies a rectangle of texels out of a sheet's texture.
Image Cut(const Image& atlas, const RectI& r) {
    Image out(r.w, r.h);
    for (int row = 0; row < r.h; ++row) {
        // Copied row by row, at 4 bytes a texel, because neighbouring rows of the cut lie a whole
        // atlas width apart.
        std::memcpy(out.Pixel(0, row), atlas.Pixel(r.x, r.y + row), static_cast<std::size_t>(r.w) * 4);
    }
    return out;
}

}  // namespace

// Destroyed objects are not always detached first: leave the system in any case.
VideoPlayer::~VideoPlayer() { Unregister(); }

void VideoPlayer::AttachedToScene() {
    gameObject().scene()->System<AnimationSystem>().Add(*this);
    registered_ = true;
}

void VideoPlayer::DetachFromScene() { Unregister(); }

// Reached from both detaching and destruction; the flag makes the second call do nothing.
void VideoPlayer::Unregister() {
    if (!registered_) return;
    registered_ = false;
    if (Scene* scene = gameObject().scene()) {
        if (auto* system = scene->FindSystem<AnimationSystem>()) system->Remove(*this);
    }
}

void VideoPlayer::SetClip(std::string sheetPath, std::string sequence) {
    sheetPath_ = std::move(sheetPath);
    sequence_ = std::move(sequence);
    given_.clear();
    ResetPreparation();
}

void VideoPlayer::SetClip(std::vector<Image> pictures) {
    sheetPath_.clear();
    sequence_.clear();
    given_ = std::move(pictures);
    ResetPreparation();
}

// awoken_ is kept, so playOnAwake starts a player at most once; a clip set after that needs
// Play().
void VideoPlayer::ResetPreparation() {
    pictures_.clear();
    texture_.reset();
    prepared_ = false;
    failed_ = false;
    playing_ = false;
    time_ = 0.0;
    frame_ = 0;
}

bool VideoPlayer::Decode() {
    if (sheetPath_.empty()) {
        pictures_.swap(given_);  // a new clip replaces both
        return !pictures_.empty();
    }
    const auto sheet = SpriteSheets::Load(sheetPath_);
    // A sheet that failed to load arrives as the placeholder, which has no numbered frames, so the
    // list stays empty and decoding fails.
    for (const SpriteHandle& sprite : sheet->Sequence(sequence_)) pictures_.push_back(Cut(sprite->texture->image(), sprite->rect));
    return !pictures_.empty();
}

void VideoPlayer::Prepare() {
    if (prepared_ || failed_) return;
    if (!Decode()) {
        failed_ = true;
        const std::string what = sheetPath_.empty() ? "pictures given in code"
                                                    : "sheet " + sheetPath_ + ", frames " + sequence_ + "_0, " + sequence_ + "_1, ...";
        Log::Error("Video clip (" + what + ") has no pictures; its image stays hidden.");
        return;
    }
    texture_ = std::make_shared<Texture>(pictures_[0], "video:" + (sheetPath_.empty() ? std::string("pictures") : sheetPath_));
    frame_ = 0;
    prepared_ = true;
}

void VideoPlayer::Play() {
    awoken_ = true;
    Prepare();
    if (!prepared_ || playing_) return;
    playing_ = true;
    playFrame_ = Time::FrameCount();
}

void VideoPlayer::Pause() { playing_ = false; }

void VideoPlayer::Stop() {
    playing_ = false;
    time_ = 0.0;
    if (prepared_) Show(0);
}

void VideoPlayer::Show(int frame) {
    if (frame == frame_) return;
    frame_ = frame;
    texture_->Update(pictures_[static_cast<std::size_t>(frame)]);
}

void VideoPlayer::Advance(float seconds) {
    if (!awoken_) {
        awoken_ = true;
        if (playOnAwake) Play();
    }
    // The frame in which Play() was called adds no time, since its delta passed before the start.
    if (!playing_ || Time::FrameCount() == playFrame_) return;
    const double rate = std::max(0.0f, frameRate);
    const long long count = static_cast<long long>(pictures_.size());
    time_ += seconds;
    // Wrapping keeps the time within one round: 4 pictures at 10 per second last 0.4 s, so 0.43
    // becomes 0.03.
    if (isLooping && rate > 0.0 && time_ >= count / rate) time_ = std::fmod(time_, count / rate);
    // The tolerance absorbs rounding in the summed deltas: 0.0999999 s at rate 10 already gives
    // picture 1.
    long long index = static_cast<long long>(std::floor((time_ + kTimeTolerance) * rate));
    if (isLooping) {
        // Still needed after the wrap, as the tolerance can lift a time just under the end to
        // index `count`, which must become 0.
        index %= count;
    } else if (index >= count) {
        index = count - 1;
        playing_ = false;
    }
    Show(static_cast<int>(index));
}
