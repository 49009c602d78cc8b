// The pause set: the game stands still while any reason is left, and only the first reason
// in and the last one out change the game's state.

#include "game/flow/PauseReasons.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using R = PauseReasons;

// One call of Set with what must be seen after it. `changed` is true only when the step flips
// `paused`, so adding a second reason expects false although the set itself has grown.
struct Step {
    R::Reason reason;
    bool on;
    bool changed;  // what Set returns
    bool paused;   // after the step
};

struct Case {
    const char* name;
    std::vector<Step> steps;
};

}  // namespace

// Replays each case on a set of its own. In "an ad closes while the window is unfocused", AD flips
// the game to paused, FOCUS joins without a change, AD leaves without a change because FOCUS
// remains, and FOCUS leaving flips it back.
TEST(PauseReasons, TheGameGoesOnOnlyWhenNoReasonIsLeft) {
    const Case cases[] = {
        {"one reason in and out", {{R::AD, true, true, true}, {R::AD, false, true, false}}},
        {"an ad closes while the window is unfocused",
         {{R::AD, true, true, true}, {R::FOCUS, true, false, true}, {R::AD, false, false, true}, {R::FOCUS, false, true, false}}},
        {"the focus comes back during an ad",
         {{R::FOCUS, true, true, true}, {R::AD, true, false, true}, {R::FOCUS, false, false, true}, {R::AD, false, true, false}}},
        {"all three, out in another order",
         {{R::BACKGROUND, true, true, true}, {R::FOCUS, true, false, true}, {R::AD, true, false, true},
          {R::FOCUS, false, false, true}, {R::BACKGROUND, false, false, true}, {R::AD, false, true, false}}},
        {"the same reason twice counts once",
         {{R::FOCUS, true, true, true}, {R::FOCUS, true, false, true}, {R::FOCUS, false, true, false}}},
        {"an ad closes while the phone is turned: still paused until it is upright",
         {{R::AD, true, true, true}, {R::TURNED, true, false, true}, {R::AD, false, false, true}, {R::TURNED, false, true, false}}},
        {"the phone turned upright while an ad is open: the ad keeps its pause",
         {{R::TURNED, true, true, true}, {R::AD, true, false, true}, {R::TURNED, false, false, true}, {R::AD, false, true, false}}},
        {"a reason removed that was never there", {{R::AD, false, false, false}, {R::BACKGROUND, false, false, false}}},
        {"an end without its start leaves another reason in force",
         {{R::FOCUS, true, true, true}, {R::AD, false, false, true}, {R::FOCUS, false, true, false}}},
    };
    for (const Case& c : cases) {
        R pauses;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            // Set runs inside the check, once per step, and has to come before the two checks
            // below, which read the state it leaves.
            EXPECT_EQ(pauses.Set(s.reason, s.on), s.changed) << c.name << ", step " << i;
            EXPECT_EQ(pauses.Paused(), s.paused) << c.name << ", step " << i;
            // Holds even where Set reports no change. Reasons are not counted: FOCUS set twice is
            // gone after a single removal, and removing an absent one leaves it absent.
            EXPECT_EQ(pauses.Has(s.reason), s.on) << c.name << ", step " << i;
        }
    }
}
