// The script language and the command line.

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/Script.h"

// Runs script text and argument lists through their parsers and checks the resulting commands,
// options and error messages, without starting the game. A good script becomes a list of commands
// in source order, each with its operation, operands and line number. A bad one gives no script,
// only a message that starts with the line number. The tests also pin which commands count as
// player input, since those may not be combined with the bot.
TEST(ScriptParser, ReadsEveryCommandOfThisBuild) {
    std::string error;
    const auto script = ScriptParser::Parse(
        "# a comment line\n"
        "wait 1.5\n"
        "frames 3   # trailing comment\n"
        "down 10 20\nmove 5.5 20\nup\ntap 225 400\n"
        "until phase PLAY timeout 4\nuntil phase ENTRY\n"
        "expect phase STAGE_SELECT\nexpect level 3\nexpect depth 0\n\n"
        "quit\n",
        error);
    ASSERT_TRUE(script) << error;
    // Comment lines and blank lines yield no command, so the indexes below count commands, not
    // lines: index 3 is the move, index 6 the first until.
    ASSERT_EQ(script->commands.size(), 12u);
    EXPECT_EQ(script->commands[0].op, ScriptOp::Wait);
    EXPECT_DOUBLE_EQ(script->commands[0].number, 1.5);
    EXPECT_EQ(script->commands[0].line, 2);
    EXPECT_EQ(script->commands[3].position, Vec2(5.5f, 20));
    EXPECT_EQ(script->commands[6].name, "PLAY");
    EXPECT_DOUBLE_EQ(script->commands[6].timeout, 4.0);
    // An until without a timeout gets 60 seconds.
    EXPECT_DOUBLE_EQ(script->commands[7].timeout, 60.0);
    EXPECT_EQ(script->commands[9].op, ScriptOp::ExpectLevel);
    EXPECT_TRUE(script->UsesPointer());
}

TEST(ScriptParser, StopsAtTheFirstBadLineWithItsNumberAndReason) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"wait 1\njump 3\n", "2: unknown command 'jump'"},
        {"wait\n", "1: wait needs seconds from 0 to 1000000000 (wait S)"},
        {"wait -1\n", "1: wait needs seconds from 0 to 1000000000"},
        {"wait 1e308\n", "1: wait needs seconds from 0 to 1000000000"},  // bounded as --max-seconds is
        {"wait 1000000000.5\n", "1: wait needs seconds from 0 to 1000000000"},
        {"frames 2.5\n", "1: frames needs a whole number from 0 to 1000000000"},
        {"frames 1e308\n", "1: frames needs a whole number from 0 to 1000000000"},
        {"frames 1000000001\n", "1: frames needs a whole number from 0 to 1000000000"},
        {"down 10\n", "1: down needs X Y in pixels"},
        {"tap a b\n", "1: tap needs X Y in pixels"},
        {"tap 1e39 400\n", "1: tap needs X Y in pixels"},  // beyond a float: the pointer at infinity
        {"move 0 -1000001\n", "1: move needs X Y in pixels"},
        {"up now\n", "1: up takes no arguments"},
        {"until phase PLAYING\n", "1: until phase needs a phase"},
        {"expect phase play\n", "1: expect phase needs a phase: ENTRY, STAGE_SELECT, PLAY, CONTINUE or CLEAR (expect phase NAME)"},
        {"until phase PLAY after 3\n", "1: until phase the only option is 'timeout S'"},
        {"until phase PLAY timeout 0\n", "1: until phase the only option is 'timeout S'"},
        {"until phase PLAY timeout 1e10\n", "1: until phase the only option is 'timeout S' with S above 0 and at most"},
        {"expect level\n", "1: expect level needs a whole number"},
        {"expect colour red\n", "1: unknown command 'expect'"},
        {"\n\nexpect window help ajar\n", "3: expect window needs a window name and open or closed"},
        {"click\n", "1: click needs one name"},
        {"key Right\n", "1: key needs a key name and down or up (key NAME down|up)"},
        {"key Right pressed\n", "1: key needs a key name and down or up"},
        {"key Shift down\n", "1: key knows no key 'Shift'"},
        {"key Left Alt down\n", "1: key needs a key name and down or up"},  // one word: LeftAlt
        {"focus\n", "1: focus needs lost or gained (focus lost|gained)"},
        {"focus away\n", "1: focus needs lost or gained"},
        {"focus lost now\n", "1: focus needs lost or gained"},
        {"turn\n", "1: turn needs landscape or upright (turn landscape|upright)"},
        {"turn portrait\n", "1: turn needs landscape or upright"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that each case starts with an empty message.
        std::string error;
        EXPECT_FALSE(ScriptParser::Parse(c.text, error)) << c.text;
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave: " << error;
    }
}

TEST(ScriptParser, KeysAreNamedAsSdlNamesThemAndPressingThemDrivesTheInput) {
    std::string error;
    // The key name space is accepted in lower case, and LeftAlt must be written as one word
    // because the parser splits at blanks.
    const auto script = ScriptParser::Parse("key Right down\nkey space up\nkey LeftAlt down\nkey F11 up\n", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->commands.size(), 4u);
    // The direction becomes the operation itself, down or up, while the name stays with the
    // command.
    EXPECT_EQ(script->commands[0].op, ScriptOp::KeyDown);
    EXPECT_EQ(script->commands[0].name, "Right");
    EXPECT_EQ(script->commands[1].op, ScriptOp::KeyUp);
    EXPECT_EQ(script->commands[2].op, ScriptOp::KeyDown);
    // A key is input as the pointer is: such a script is refused beside the bot.
    EXPECT_TRUE(script->UsesPointer());
}

TEST(ScriptParser, FocusStandsForTheWindowAndIsAllowedBesideTheBot) {
    std::string error;
    const auto script = ScriptParser::Parse("focus lost\nfocus gained\n", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->commands[0].op, ScriptOp::Focus);
    // The shared open flag carries the direction: false for lost, true for gained.
    EXPECT_FALSE(script->commands[0].open);
    EXPECT_TRUE(script->commands[1].open);
    EXPECT_FALSE(script->UsesPointer());
}

TEST(ScriptParser, TurnStandsForAPhoneHeldSidewaysOrUprightAndIsAllowedBesideTheBot) {
    std::string error;
    const auto script = ScriptParser::Parse("turn landscape\nturn upright\n", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->commands[0].op, ScriptOp::Turn);
    // Here the same flag means landscape when true and upright when false.
    EXPECT_TRUE(script->commands[0].open);
    EXPECT_FALSE(script->commands[1].open);
    EXPECT_FALSE(script->UsesPointer());
}

TEST(ScriptParser, TakesTimesUpToTheBoundOfMaxSeconds) {
    std::string error;
    // The limit is inclusive and may be written with an exponent, even for frames, which takes
    // whole numbers only: 1e9 is whole, 2.5 is not. A wait of 0 is valid, unlike a timeout of 0.
    const auto script = ScriptParser::Parse("wait 1000000000\nframes 1e9\nuntil phase PLAY timeout 1e9\nwait 0\n", error);
    ASSERT_TRUE(script) << error;
    EXPECT_DOUBLE_EQ(script->commands[0].number, 1e9);
    EXPECT_DOUBLE_EQ(script->commands[1].number, 1e9);
    EXPECT_DOUBLE_EQ(script->commands[2].timeout, 1e9);
}

TEST(CommandLine, ParsesOptionsAndRejectsBadOnes) {
    std::string error;
    // One call mixes flags with options that take a value. The lone dash after --trace must be
    // taken as that option's value, not as an option of its own.
    const auto o = CommandLine::Parse({"--headless", "--fps", "30", "--screen", "360x640", "--seed", "7", "--lang",
                                       "ja", "--max-seconds", "2.5", "--trace", "-", "--autoplay-mistakes", "0.25"},
                                      error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->fps, 30);
    EXPECT_EQ(o->width, 360);
    EXPECT_EQ(o->height, 640);
    EXPECT_EQ(o->seed, 7u);
    EXPECT_EQ(o->lang, "ja");
    // The limit is an optional value, hence the dereference.
    EXPECT_DOUBLE_EQ(*o->maxSeconds, 2.5);
    EXPECT_DOUBLE_EQ(o->autoplayMistakes, 0.25);

    // Covers values out of range (0 frames per second, a mistake rate of 1.5 or -0.1), malformed
    // ones (a screen without a height), an option whose value is missing and an unknown option.
    // The temporary list lives until the loop ends because the range-for binds it directly.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"--fps", "0"}, {"--screen", "450"}, {"--screen", "0x800"}, {"--lang", "fr"}, {"--seed", "-1"},
             {"--max-seconds", "0"}, {"--fps"}, {"--frobnicate"}, {"--autoplay-mistakes", "1.5"},
             {"--autoplay-mistakes", "-0.1"}}) {
        // Without this, the message of an earlier case would let the check for a non-empty error
        // pass.
        error.clear();
        EXPECT_FALSE(CommandLine::Parse(bad, error)) << bad[0];
        EXPECT_FALSE(error.empty());
    }
}
