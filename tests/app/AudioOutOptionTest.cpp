// --audio-out: a headless run's file; a window plays its sound on the device instead.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

TEST(AudioOutOption, NamesAFileOfAHeadlessRunOnly) {
    std::string error;
    const auto options = CommandLine::Parse({"--headless", "--audio-out", "run.wav"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->audioOut, "run.wav");
    EXPECT_FALSE(CommandLine::Parse({"--audio-out", "run.wav"}, error));
    EXPECT_EQ(error, "--audio-out needs --headless (a window plays its sound on the device)");
    EXPECT_FALSE(CommandLine::Parse({"--headless", "--audio-out", ""}, error));
    EXPECT_EQ(error, "--audio-out needs a WAV file to write, not ''");
}
