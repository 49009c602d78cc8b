// The bots' options: --autoplay-fall-gaps implies the bot and excludes the other two bots'
// options, in either order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

// Parses argument lists directly and checks both the flags that come back and the full refusal
// text, so rewording a message in the parser breaks these cases.
TEST(BotOptions, FallingIntoGapsImpliesTheBotAndExcludesLearningAndMistakes) {
    std::string error;
    const auto options = CommandLine::Parse({"--autoplay-fall-gaps"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->autoplay);
    EXPECT_TRUE(options->autoplayFallGaps);
    EXPECT_FALSE(options->autoplayLearn);

    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // A mistake rate of 0 is refused too: giving the option is what counts, not its value. The
    // message names --autoplay-fall-gaps first whichever option came first.
    const Case refused[] = {
        {{"--autoplay-fall-gaps", "--autoplay-learn"}, "--autoplay-fall-gaps and --autoplay-learn exclude each other"},
        {{"--autoplay-learn", "--autoplay-fall-gaps"}, "--autoplay-fall-gaps and --autoplay-learn exclude each other"},
        {{"--autoplay-fall-gaps", "--autoplay-mistakes", "0"}, "--autoplay-fall-gaps and --autoplay-mistakes exclude each other"},
        {{"--autoplay-mistakes", "0.5", "--autoplay-fall-gaps"}, "--autoplay-fall-gaps and --autoplay-mistakes exclude each other"},
    };
    for (const Case& c : refused) {
        // Emptied so that a message left by the previous case cannot satisfy the comparison below.
        error.clear();
        EXPECT_FALSE(CommandLine::Parse(c.args, error)) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(error, c.error);
    }
}
