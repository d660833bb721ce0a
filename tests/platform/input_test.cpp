/*
 * Exercises Input and InputScript without a window. Events pushed into an Input take effect at the
 * next update, which plays the part of one frame, so the tests alternate between pushing and
 * updating and read phases and buttons in between. The InputScript tests parse recorded text,
 * write it out and parse it again, and one of them feeds the events to an Input. There, feed for a
 * frame has to come before that frame's update.
 */
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"

#include <gtest/gtest.h>

using namespace engine;
using Kind = InputEvent::Kind;

namespace {

// For touch and mouse events only: the key is fixed to None, so key events are written out in full
// where they are needed.
InputEvent ev(Kind k, int id, float x = 0, float y = 0) {
    return {k, id, Key::None, {x, y}};
}

} // namespace

// Follows one finger through its phases. The Ended touch is still listed for the frame of the lift
// and disappears at the following update, so a game has one frame in which to see it.
TEST(Input, TouchPhasesAcrossFrames) {
    Input in;
    in.push(ev(Kind::TouchDown, 3, 10, 20));
    in.update();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.touch(0).fingerId, 3);
    in.update();
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Stationary);
    in.push(ev(Kind::TouchMove, 3, 15, 20));
    in.update();
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Moved);
    // Measured from the previous frame's position: 15 - 10 = 5 in x and 20 - 20 = 0 in y.
    EXPECT_EQ(in.touch(0).deltaPosition, glm::vec2(5, 0));
    in.push(ev(Kind::TouchUp, 3, 15, 20));
    in.update();
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
    in.update();
    EXPECT_EQ(in.touchCount(), 0);
}

// Down and up arrive before the same update, yet the lift is put off to the next one. If both were
// applied at once, a quick tap would never show its Began phase.
TEST(Input, TapWithinOneFrameShowsBeganThenEnded) {
    Input in;
    in.push(ev(Kind::TouchDown, 0, 1, 1));
    in.push(ev(Kind::TouchUp, 0, 1, 1));
    in.update();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
    in.update();
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
}

// With both emulations on, a mouse press becomes a touch and a touch becomes a mouse press, so
// converting an already converted event would count one pointer twice. With both off, each pointer
// shows up only as its own kind.
TEST(Input, EmulationsCountEachPointerOnce) {
    struct Case {
        bool mouseAsTouch, touchAsMouse;
        Kind down, up;
        int touches;    // touches seen on the press frame
        bool mouseDown; // primary button down on the press frame
    } cases[] = {
        {true, true, Kind::MouseDown, Kind::MouseUp, 1, true},
        {true, true, Kind::TouchDown, Kind::TouchUp, 1, true},
        {false, false, Kind::MouseDown, Kind::MouseUp, 0, true},
        {false, false, Kind::TouchDown, Kind::TouchUp, 1, false},
    };
    for (const auto& c : cases) {
        Input in;
        in.setMouseAsTouch(c.mouseAsTouch);
        in.setTouchAsMouse(c.touchAsMouse);
        in.push(ev(c.down, 0, 5, 6));
        in.update();
        EXPECT_EQ(in.touchCount(), c.touches);
        EXPECT_EQ(in.mouseDown(0), c.mouseDown);
        // A touch that does not drive the mouse has no expected mouse position, so the last case
        // skips this check.
        if (c.mouseDown) {
            EXPECT_EQ(in.mousePosition(), glm::vec2(5, 6));
        }
        in.push(ev(c.up, 0, 5, 6));
        in.update();
        // The release shows on the mouse exactly where the press did; a touch without emulation
        // gives neither.
        EXPECT_EQ(in.mouseUp(0), c.mouseDown);
        EXPECT_FALSE(in.mouseHeld(0));
    }
}

// The first finger owns the emulated mouse. The second one taps at (9, 9) within a single frame,
// and neither its position nor its lift may reach the button held at (1, 1). Both touches are
// still counted, as the tap's lift shows a frame later.
TEST(Input, SecondFingerDoesNotDriveTheMouse) {
    Input in;
    in.setTouchAsMouse(true);
    in.push(ev(Kind::TouchDown, 0, 1, 1));
    in.update();
    in.push(ev(Kind::TouchDown, 1, 9, 9));
    in.push(ev(Kind::TouchUp, 1, 9, 9));
    in.update();
    EXPECT_EQ(in.touchCount(), 2);
    EXPECT_TRUE(in.mouseHeld(0));
    EXPECT_EQ(in.mousePosition(), glm::vec2(1, 1));
}

// keyDown and keyUp are true for one frame each. keyHeld is already true on the frame of the press
// and already false on the frame of the release.
TEST(Input, KeysDownHeldUp) {
    Input in;
    in.push({Kind::KeyDown, 0, Key::Z});
    in.update();
    EXPECT_TRUE(in.keyDown(Key::Z));
    EXPECT_TRUE(in.keyHeld(Key::Z));
    in.update();
    EXPECT_FALSE(in.keyDown(Key::Z));
    EXPECT_TRUE(in.keyHeld(Key::Z));
    in.push({Kind::KeyUp, 0, Key::Z});
    in.update();
    EXPECT_TRUE(in.keyUp(Key::Z));
    EXPECT_FALSE(in.keyHeld(Key::Z));
}

// While held back nothing reaches the game or the recording; what was down is let go (recorded),
// so a finger lifted during the pause does not steer on; only a finished tap is noted.
TEST(Input, HoldBackLetsGoOfWhatIsDownAndDropsTheRest) {
    Input in;
    in.setTouchAsMouse(true);
    std::vector<InputEvent> recorded;
    // Takes the recorder's place, so the test can count exactly which events get through.
    in.onEvent = [&](const InputEvent& e) { recorded.push_back(e); };
    in.push(ev(Kind::TouchDown, 7, 10, 20));
    in.push(ev(Kind::TouchMove, 7, 30, 20));
    in.push({Kind::KeyDown, 0, Key::W, {0, 0}});
    in.update();
    ASSERT_TRUE(in.mouseHeld(0));

    in.holdBack(true);
    ASSERT_EQ(recorded.size(), 5u); // the three, then the finger cancelled and the key let go
    EXPECT_EQ(recorded[3].kind, Kind::TouchCancel);
    // The cancel carries the finger's last position, from the move, and not the (10, 20) where it
    // went down.
    EXPECT_EQ(recorded[3].position, glm::vec2(30, 20));
    EXPECT_EQ(recorded[4].kind, Kind::KeyUp);
    const InputEvent keyDown{Kind::KeyDown, 0, Key::A, {0, 0}},
        keyUp{Kind::KeyUp, 0, Key::A, {0, 0}};
    // A pointer must go down and come up within the hold to count as a tap, so a lone lift, left
    // over from a press made earlier, does not. A key counts as soon as it is pressed.
    struct Case {
        std::vector<InputEvent> events;
        bool taps;
    } cases[] = {
        {{ev(Kind::TouchDown, 8), ev(Kind::TouchMove, 8)}, false},
        {{ev(Kind::TouchUp, 8)}, false}, // lifted as the hold began
        {{ev(Kind::MouseUp, 0)}, false},
        {{keyUp}, false},
        {{ev(Kind::TouchDown, 8), ev(Kind::TouchUp, 8)}, true},
        {{ev(Kind::MouseDown, 0), ev(Kind::MouseUp, 0)}, true},
        {{keyDown}, true},
    };
    for (const Case& c : cases) {
        // Ending the hold and starting it anew clears the noted tap, so each case starts from
        // false. Nothing is down any more, so this records no further releases.
        in.holdBack(false);
        in.holdBack(true);
        for (const InputEvent& e : c.events)
            in.push(e);
        EXPECT_EQ(in.tappedWhileHeld(), c.taps) << int(c.events.back().kind);
    }
    // Still the five from before: neither the cases' events nor the repeated holds were recorded.
    EXPECT_EQ(recorded.size(), 5u);
    // The hold is still on here, but the releases it made itself must get through this update, or
    // the button and W would stay held.
    in.update();
    EXPECT_FALSE(in.mouseHeld(0));
    // Let go, not lifted: a lift would throw the ball or click a button as play goes on.
    EXPECT_FALSE(in.mouseUp(0));
    // The cancelled finger was driving the mouse, so its cancel is passed on to the primary
    // button.
    EXPECT_TRUE(in.mouseCancelled(0));
    EXPECT_FALSE(in.keyHeld(Key::W));

    in.holdBack(false);
    // The last case left this true, so it is the end of the hold that clears it.
    EXPECT_FALSE(in.tappedWhileHeld());
    in.update();
    // Finger 8's events were dropped and not saved up, so none of them turns up after the hold.
    EXPECT_EQ(in.touchCount(), 0);
    in.push(ev(Kind::TouchDown, 9, 50, 60)); // a new finger drives the mouse again
    in.update();
    EXPECT_TRUE(in.mouseDown(0));
    EXPECT_EQ(in.mousePosition(), glm::vec2(50, 60));
}

TEST(InputScript, RoundTripsAndFeedsByFrame) {
    std::string error;
    auto script = InputScript::parse("# demo\n"
                                     "2 touch-down 0 270 480.5\n"
                                     "2 key-down space\n"
                                     "3 key-down M\n"
                                     "3 key-down Escape\n"
                                     "4 mouse-move 1 2\n"
                                     "5 touch-up 0 270 480.5\n",
                                     error);
    ASSERT_TRUE(script) << error;
    auto again = InputScript::parse(script->text(), error);
    ASSERT_TRUE(again) << error;
    // Compares two written texts and not the source, whose comment line and key spelling need not
    // come back unchanged.
    EXPECT_EQ(again->text(), script->text());

    Input in;
    // Frame 1 has no events in the script, so feeding it must not deliver those of frame 2 early.
    script->feed(in, 1);
    in.update();
    EXPECT_EQ(in.touchCount(), 0);
    script->feed(in, 2);
    in.update();
    EXPECT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).position, glm::vec2(270, 480.5f));
    EXPECT_TRUE(in.keyDown(Key::Space));
    script->feed(in, 3);
    in.update();
    EXPECT_TRUE(in.keyDown(Key::M)); // names in either case
    EXPECT_TRUE(in.keyDown(Key::Escape));
}

// What a window or a page records: the seed, the length, each frame's own time and the screen.
TEST(InputScript, HeaderFrameTimesAndScreenRoundTrip) {
    std::string error;
    auto script = InputScript::parse("seed 18446744073709551615\nframes 40\n"
                                     "1 screen 390 844\n1 time 0.016\n1 touch-down 0 5 6\n"
                                     "3 time 0.1234567\n9 screen 844 390\n",
                                     error);
    ASSERT_TRUE(script) << error;
    // The largest 64-bit unsigned value, which a signed integer or a double could not hold
    // exactly.
    EXPECT_EQ(script->seed, 18446744073709551615u);
    EXPECT_EQ(script->frames, 40);
    EXPECT_EQ(script->frameSeconds(3), 0.1234567f);
    // A frame without its own time line reports none; the time of frame 1 is not carried forward.
    // The same goes for the screen, which is given at frame 9 but not at 8.
    EXPECT_EQ(script->frameSeconds(2), std::nullopt);
    EXPECT_EQ(script->screenAt(9), (ScreenSize{844, 390}));
    EXPECT_EQ(script->screenAt(8), std::nullopt);
    auto again = InputScript::parse(script->text(), error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->text(), script->text());
    // Exact equality: the written text must keep enough digits to give back the same float.
    EXPECT_EQ(again->frameSeconds(1), 0.016f);
}

TEST(InputScript, BadLinesNameTheLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"x touch-down 0 1 1", "line 1: expected a frame number"},
        {"1 touch-down 0 1 1\n0 key-down a", "line 2: frame 0"},
        {"3 touch-down 0 1 1\n2 key-down a", "line 2: frame 2"},
        {"1 jump 0", "line 1: unknown event \"jump\""},
        {"1 key-down banana",
         "line 1: unknown key \"banana\" (keys: a..z, 0..9, space, escape, return, left, right, "
         "up, down)"},
        {"1 key-down", "line 1: bad arguments for key-down"},
        {"1 touch-up 0 1", "line 1: bad arguments"},
        {"1 mouse-move 1 2 3", "line 1: bad arguments"},
        {"seed -4", "line 1: bad or repeated seed"},
        {"frames 10\nframes 12", "line 2: bad or repeated frames"},
        {"seed 1 2", "line 1: bad or repeated seed"},
        {"2 time 0", "line 1: bad frame time"},
        {"2 time nan", "line 1: bad frame time"},
        {"2 time 0.016 7", "line 1: bad frame time"},
        {"2 screen 0 960", "line 1: bad screen size"},
        {"2 screen 540", "line 1: bad screen size"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::parse(c.text, error)) << c.text;
        // Looks for a part of the message, so a table entry may give only its beginning.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}
