#pragma once
// A sound held in memory: mono 16-bit samples at a sample rate, shared by handle.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, std::vector<std::int16_t> samples)
        : name_(std::move(name)), sampleRate_(sampleRate), samples_(std::move(samples)) {}

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    const std::vector<std::int16_t>& samples() const { return samples_; }
    // Length in seconds.
    float length() const { return sampleRate_ > 0 ? static_cast<float>(samples_.size()) / sampleRate_ : 0.0f; }

private:
    std::string name_;
    int sampleRate_;
    std::vector<std::int16_t> samples_;
};

using AudioClipHandle = std::shared_ptr<const AudioClip>;
