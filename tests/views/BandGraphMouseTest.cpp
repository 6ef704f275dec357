#include "ViewsTestSupport.h"
#include "MultibandGraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
// The 780 x 318 graph: plotW 714, plotH 222, crossovers at x = 227.8 (160 Hz), 404.5,
// 581.3 and 692.4. Bands 1 and 2 have their thresholds at -30 dB (y = 177), the others
// at 0 dB (y = 66). "SOLO ALL" takes x from 365 to 437. Link is off unless a case turns
// it on: most cases are about one handle.
struct BandGraphMouse
{
    MultibandProcessor processor;
    MultibandGraph graph { processor, processor.published() };
    GestureLog log { processor, 1 };

    explicit BandGraphMouse (float levelAllDb = 0.0f, bool linked = false)
    {
        graph.setSize (780, 318);
        setReal (processor, "link", linked ? 1.0f : 0.0f);
        setReal (processor, "thr1", -30.0f);
        setReal (processor, "thr2", -30.0f);
        setReal (processor, "lvlall", levelAllDb);
        log.events.clear();
    }

    void press (juce::Point<float> p) { graph.mouseDown (mouseAt (graph, p)); }
    void drag (juce::Point<float> p) { graph.mouseDrag (mouseAt (graph, p)); }
    void release (juce::Point<float> p) { graph.mouseUp (mouseAt (graph, p)); }
};

// The shared edge of LOW and LO MID, as the graph maps 160 Hz.
const float kFirstEdgeX = 44.0f + 714.0f * std::log (160.0f / 30.0f) / 6.50229025f;

juce::StringArray toggled (const juce::String& id, const char* value)
{
    return { "begin " + id, "set " + id + " " + value, "end " + id };
}

juce::StringArray soloAll (const char* value)
{
    juce::StringArray events;
    for (int b = 1; b <= 5; ++b)
        events.addArray (toggled ("solo" + juce::String (b), value));
    return events;
}

TEST (BandGraphMouse, EachPressHitsTheFirstAreaInOrder)
{
    const struct { const char* what; juce::Point<float> at; juce::StringArray events; } cases[] = {
        { "SOLO ALL over crossover 2", { 400.0f, 24.0f }, soloAll ("1.0") },
        { "SOLO ALL left end", { 365.0f, 20.0f }, soloAll ("1.0") },
        { "left of SOLO ALL", { 364.9f, 20.0f }, {} },
        { "right of SOLO ALL", { 437.0f, 20.0f }, {} },
        { "crossover 2 below SOLO ALL", { 400.0f, 30.0f }, { "begin xo2", "end xo2" } },
        { "crossover 1", { 220.0f, 41.0f }, { "begin xo1", "end xo1" } },
        { "below crossover 1", { 220.0f, 42.0f }, {} },
        { "crossover 4", { 702.0f, 22.0f }, { "begin xo4", "end xo4" } },
        { "solo of LOW", { 110.0f, 50.0f }, toggled ("solo1", "1.0") },
        { "solo before bypass where they meet", { 128.5f, 50.0f }, toggled ("solo1", "1.0") },
        { "bypass of LOW", { 150.0f, 58.0f }, toggled ("byp1", "1.0") },
        { "bypass of HIGH", { 750.0f, 41.0f }, toggled ("byp5", "1.0") },
        { "fader of LOW sets the level at once", { 215.0f, 180.0f }, { "begin lvl1", "set lvl1 -14.0", "end lvl1" } },
        { "threshold of LOW, unchanged by the press", { 100.0f, 185.0f }, { "begin thr1", "end thr1" } },
        { "too far from the threshold", { 100.0f, 186.0f }, {} },
        { "lower band first at a shared edge", { kFirstEdgeX, 177.0f }, { "begin thr1", "end thr1" } },
        { "just above the shared edge", { 230.0f, 177.0f }, { "begin thr2", "end thr2" } },
        { "threshold at 0 dB from above the plot", { 500.0f, 60.0f }, { "begin thr3", "end thr3" } },
        { "nothing", { 300.0f, 250.0f }, {} },
    };
    for (const auto& c : cases)
    {
        BandGraphMouse m;
        m.press (c.at);
        m.release (c.at);
        EXPECT_EQ (m.log.events, c.events) << c.what;
        EXPECT_EQ (m.graph.dragging(), MultibandGraph::Drag::none) << c.what;
    }
}

TEST (BandGraphMouse, ButtonsToggleBackOnASecondClick)
{
    BandGraphMouse m;
    for (int n = 0; n < 2; ++n)
    {
        m.press ({ 150.0f, 50.0f });
        m.release ({ 150.0f, 50.0f });
    }
    juce::StringArray expected = toggled ("byp1", "1.0");
    expected.addArray (toggled ("byp1", "0.0"));
    EXPECT_EQ (m.log.events, expected);
}

TEST (BandGraphMouse, SoloAllSolosEveryBandUnlessAllAreSoloed)
{
    BandGraphMouse m;
    setReal (m.processor, "solo3", 1.0f);
    m.log.events.clear();
    m.press ({ 400.0f, 20.0f });
    EXPECT_EQ (m.log.events, soloAll ("1.0"));

    m.log.events.clear();
    m.press ({ 400.0f, 20.0f });
    EXPECT_EQ (m.log.events, soloAll ("0.0"));
}

struct Drag
{
    const char* what;
    float levelAllDb;
    juce::Point<float> pressAt;
    std::vector<juce::Point<float>> moves;
    juce::StringArray events;
};

TEST (BandGraphMouse, DragLawsAndOneGesturePerDrag)
{
    const Drag cases[] = {
        { "crossover follows the log axis and its range", 0.0f, { 227.0f, 30.0f },
          { { 222.5f, 30.0f }, { 0.0f, 30.0f }, { 800.0f, 30.0f } },
          { "begin xo1", "set xo1 152.0", "set xo1 40.0", "set xo1 300.0", "end xo1" } },
        { "threshold jumps to the pointer, clamped to the plot", 0.0f, { 100.0f, 170.0f },
          { { 100.0f, 121.5f }, { 100.0f, 20.0f }, { 100.0f, 400.0f } },
          { "begin thr1", "set thr1 -15.0", "set thr1 0.0", "set thr1 -60.0", "end thr1" } },
        { "fader with All Bands at 0", 0.0f, { 215.0f, 286.0f },
          { { 215.0f, 285.5f }, { 215.0f, 180.0f }, { 215.0f, 72.0f }, { 215.0f, 10.0f } },
          { "begin lvl1", "set lvl1 -40.0", "set lvl1 -39.4", "set lvl1 -14.0", "set lvl1 12.0", "set lvl1 12.0", "end lvl1" } },
        { "fader with All Bands at +10", 10.0f, { 215.0f, 285.5f },
          { { 215.0f, 180.0f }, { 215.0f, 72.0f }, { 215.0f, 30.0f }, { 215.0f, 286.0f } },
          { "begin lvl1", "set lvl1 -39.8", "set lvl1 -24.0", "set lvl1 2.0", "set lvl1 12.0", "set lvl1 -40.0", "end lvl1" } },
    };
    for (const auto& c : cases)
    {
        BandGraphMouse m (c.levelAllDb);
        m.press (c.pressAt);
        for (const auto& p : c.moves)
            m.drag (p);
        m.release (c.moves.back());
        EXPECT_EQ (m.log.events, c.events) << c.what;
    }
}

TEST (BandGraphMouse, HandlesResetToTheirDefaultsLikeKnobs)
{
    using Mods = juce::ModifierKeys;
    const struct { const char* what; juce::Point<float> at; int mods; bool doubleClick; const char* id; float value; } cases[] = {
        { "double-click a threshold", { 100.0f, 177.0f }, 0, true, "thr1", 0.0f },
        { "Alt-click a threshold", { 100.0f, 177.0f }, Mods::altModifier, false, "thr1", 0.0f },
        { "Ctrl-click a crossover", { 252.3f, 30.0f }, Mods::ctrlModifier, false, "xo1", 160.0f }, // at 200 Hz
        { "double-click a fader", { 215.0f, 200.0f }, 0, true, "lvl1", -40.0f },
    };
    for (const auto& c : cases)
    {
        BandGraphMouse m;
        if (std::string (c.id) == "xo1")
            setReal (m.processor, "xo1", 200.0f);
        setReal (m.processor, "lvl1", 3.0f);
        const auto at = c.at;
        // A double-click is a click, a second press and the double-click itself.
        if (c.doubleClick)
        {
            m.press (at);
            m.release (at);
        }
        m.graph.mouseDown (mouseAt (m.graph, at, c.mods));
        if (c.doubleClick)
            m.graph.mouseDoubleClick (mouseAt (m.graph, at));
        m.release (at);
        EXPECT_FLOAT_EQ (getReal (m.processor, c.id), c.value) << c.what;
        EXPECT_FALSE (m.log.events.isEmpty()) << c.what;
        EXPECT_EQ (m.log.events[m.log.events.size() - 1], "end " + juce::String (c.id)) << c.what;
    }
}

TEST (BandGraphMouse, ShiftDragsATenthAsFarAndNeverJumps)
{
    const auto thresholdAfter = [] (std::initializer_list<std::pair<float, int>> moves) {
        BandGraphMouse m;
        m.press ({ 100.0f, 177.0f });
        for (const auto& [y, mods] : moves)
            m.graph.mouseDrag (mouseAt (m.graph, { 100.0f, y }, mods));
        m.release ({ 100.0f, 177.0f });
        return getReal (m.processor, "thr1");
    };
    const float plain = thresholdAfter ({ { 227.0f, 0 } }) - -30.0f;
    const float fine = thresholdAfter ({ { 227.0f, juce::ModifierKeys::shiftModifier } }) - -30.0f;
    EXPECT_LT (plain, -10.0f);
    EXPECT_NEAR (fine, plain * MultibandGraph::kFine, 0.11f);
    // Shift let go mid-drag: the rest of the move counts in full from where it was.
    const float mixed = thresholdAfter ({ { 227.0f, juce::ModifierKeys::shiftModifier }, { 277.0f, 0 } }) - -30.0f;
    EXPECT_NEAR (mixed, fine + plain, 0.11f);
}

TEST (BandGraphMouse, WheelTurnsAHandleAndATurnIsOneUndoStep)
{
    BandGraphMouse m;
    juce::MouseWheelDetails notch {};
    notch.deltaY = 0.2f;
    for (int i = 0; i < 3; ++i)
    {
        m.graph.mouseWheelMove (mouseAt (m.graph, { 100.0f, 250.0f }), notch); // in LOW's plot, off the line
        dispatchPendingMessages();
    }
    EXPECT_FLOAT_EQ (getReal (m.processor, "thr1"), -24.0f);
    EXPECT_EQ (m.log.events.size(), 9); // a gesture a notch, for the host
    auto shifted = notch;
    m.graph.mouseWheelMove (mouseAt (m.graph, { 100.0f, 250.0f }, juce::ModifierKeys::shiftModifier), shifted);
    dispatchPendingMessages();
    EXPECT_FLOAT_EQ (getReal (m.processor, "thr1"), -23.8f);

    ASSERT_TRUE (m.processor.editHistory().undo());
    EXPECT_FLOAT_EQ (getReal (m.processor, "thr1"), -30.0f);
    EXPECT_FALSE (m.processor.editHistory().canUndo());

    // A turn after a pause is a step of its own; a crossover turns on the log axis.
    m.graph.mouseWheelMove (mouseAt (m.graph, { kFirstEdgeX, 30.0f }), notch);
    EXPECT_NEAR (getReal (m.processor, "xo1"), 160.0f * std::exp2 (0.2f), 0.5f);
}

TEST (BandGraphMouse, DoubleClickANumberToTypeAValue)
{
    // The threshold numbers of LOW (at -30 dB, y = 177) sit just above its line, the
    // crossover labels under the plot.
    const struct { const char* what; juce::Point<float> at; const char* shown; const char* typed; const char* id; float value; } cases[] = {
        { "a threshold", { 70.0f, 168.0f }, "-30.0", "-12.5", "thr1", -12.5f },
        { "text without a number keeps it", { 70.0f, 168.0f }, "-30.0", "abc", "thr1", -30.0f },
        { "a crossover in Hz", { kFirstEdgeX, 300.0f }, "160", "250", "xo1", 250.0f },
        { "a crossover in kHz", { 600.0f - 13.7f, 300.0f }, "4000", "4.5k", "xo3", 4500.0f },
    };
    for (const auto& c : cases)
    {
        BandGraphMouse m;
        m.graph.mouseDoubleClick (mouseAt (m.graph, c.at));
        auto* field = m.graph.getValueEntry();
        ASSERT_NE (field, nullptr) << c.what;
        EXPECT_EQ (field->getText(), c.shown) << c.what;
        field->setText (c.typed);
        field->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        dispatchPendingMessages(); // the field answers keys by message
        EXPECT_EQ (m.graph.getValueEntry(), nullptr) << c.what;
        EXPECT_FLOAT_EQ (getReal (m.processor, c.id), c.value) << c.what;
    }

    // Escape leaves the value.
    BandGraphMouse m;
    m.graph.mouseDoubleClick (mouseAt (m.graph, { 70.0f, 168.0f }));
    ASSERT_NE (m.graph.getValueEntry(), nullptr);
    m.graph.getValueEntry()->setText ("-5");
    m.graph.getValueEntry()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    dispatchPendingMessages();
    EXPECT_EQ (m.graph.getValueEntry(), nullptr);
    EXPECT_FLOAT_EQ (getReal (m.processor, "thr1"), -30.0f);
}

TEST (BandGraphMouse, HoverNamesTheHandleAndItsValue)
{
    BandGraphMouse m;
    const struct { juce::Point<float> at; const char* tip; } cases[] = {
        { { 100.0f, 177.0f }, "Low Thr: -30.0 dB" },
        { { 227.0f, 30.0f }, "Xover 1: 160 Hz" },
        { { 110.0f, 50.0f }, "Low Solo: Off" },
        { { 135.0f, 50.0f }, "Low Bypass: Active" },
        { { 400.0f, 20.0f }, "Solo All: solo every band" },
        { { 110.0f, 100.0f }, "" }, // the plot, away from every handle
    };
    for (const auto& c : cases)
    {
        m.graph.mouseMove (mouseAt (m.graph, c.at));
        EXPECT_EQ (m.graph.getTooltip(), c.tip);
    }

    // A level says its unit; off, it says so.
    for (const auto& [db, tip] : { std::pair { -2.0f, "Low Level: -2.0 dB" }, std::pair { -40.0f, "Low Level: OFF" } })
    {
        setReal (m.processor, "lvl1", db);
        m.graph.mouseMove (mouseAt (m.graph, { 215.0f, 180.0f }));
        EXPECT_EQ (m.graph.getTooltip(), juce::String (tip));
    }
}

TEST (BandGraphMouse, DragStateLastsFromPressToRelease)
{
    BandGraphMouse m;
    m.press ({ 404.0f, 30.0f });
    EXPECT_EQ (m.graph.dragging(), MultibandGraph::Drag::crossover);
    EXPECT_EQ (m.graph.draggedIndex(), 1);
    EXPECT_EQ (m.log.events, juce::StringArray { "begin xo2" });

    m.release ({ 404.0f, 30.0f });
    EXPECT_EQ (m.graph.dragging(), MultibandGraph::Drag::none);

    // With nothing held, moving changes nothing.
    m.log.events.clear();
    m.drag ({ 300.0f, 30.0f });
    EXPECT_TRUE (m.log.events.isEmpty());
}

TEST (BandGraphMouse, CursorShowsWhatCanBeDragged)
{
    using C = juce::MouseCursor;
    const struct { const char* what; juce::Point<float> at; C::StandardCursorType cursor; } cases[] = {
        { "crossover handle", { 227.0f, 30.0f }, C::LeftRightResizeCursor },
        { "crossover over SOLO ALL", { 400.0f, 24.0f }, C::LeftRightResizeCursor },
        { "fader", { 215.0f, 180.0f }, C::UpDownResizeCursor },
        { "fader's lower end", { 215.0f, 295.0f }, C::UpDownResizeCursor },
        { "threshold line", { 100.0f, 185.0f }, C::UpDownResizeCursor },
        { "threshold's number over its line's grip: typed, not dragged", { 70.0f, 171.0f }, C::NormalCursor },
        { "beside the number, the line's grip", { 100.0f, 171.0f }, C::UpDownResizeCursor },
        { "threshold at 0 dB from inside the plot", { 500.0f, 66.0f }, C::UpDownResizeCursor },
        { "threshold at 0 dB from above the plot", { 500.0f, 62.0f }, C::NormalCursor },
        { "solo button", { 110.0f, 50.0f }, C::NormalCursor },
        { "empty plot", { 300.0f, 250.0f }, C::NormalCursor },
    };
    BandGraphMouse m;
    for (const auto& c : cases)
    {
        m.graph.mouseMove (mouseAt (m.graph, c.at));
        EXPECT_TRUE (m.graph.getMouseCursor() == c.cursor) << c.what;
    }
}

// The graph in a window of its own, its mouse driven through the window's peer as the X
// server's events drive it: JUCE counts the clicks, sends the mouse-up before the
// double-click and a drag only when the pointer moved; every event is one message
// callback. With Link on, and the five thresholds spaced apart.
struct LinkedGraphWindow : BandGraphMouse
{
    static constexpr float kStart[] = { -30, -20, -40, -10, -50 };

    LinkedGraphWindow() : BandGraphMouse (0.0f, true)
    {
        for (int b = 0; b < 5; ++b)
            setReal (processor, "thr" + juce::String (b + 1), kStart[b]);
        log.events.clear();
        installHostXErrorHandler();
        graph.addToDesktop (0);
        graph.setVisible (true);
    }

    ~LinkedGraphWindow() { graph.removeFromDesktop(); }

    // As the X peer does, the keys held are the current modifiers while the event is handled.
    void send (juce::Point<float> at, int mods)
    {
        time += 30;
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (mods);
        graph.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys (mods),
                                           juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
        dispatchPendingMessages();
    }
    void down (juce::Point<float> at, int mods = 0) { send (at, juce::ModifierKeys::leftButtonModifier | mods); }
    void up (juce::Point<float> at) { send (at, 0); }
    void dragFrom (juce::Point<float> from, std::initializer_list<juce::Point<float>> path, int mods = 0)
    {
        down (from);
        for (const auto& at : path)
            down (at, mods);
        up (std::data (path)[path.size() - 1]);
    }
    void doubleClick (juce::Point<float> first, juce::Point<float> second)
    {
        down (first);
        up (first);
        down (second);
        up (second);
    }
    void wheel (juce::Point<float> at, int notches, int mods = 0)
    {
        juce::MouseWheelDetails notch {};
        notch.deltaY = notches > 0 ? 0.2f : -0.2f;
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (mods);
        for (int n = 0; n < std::abs (notches); ++n)
        {
            time += 30;
            graph.getPeer()->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, at, time, notch);
            dispatchPendingMessages();
        }
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    }

    std::vector<float> thresholds()
    {
        std::vector<float> now;
        for (int b = 1; b <= 5; ++b)
            now.push_back (getReal (processor, "thr" + juce::String (b)));
        return now;
    }

    juce::int64 time = juce::Time::currentTimeMillis();
};

// Whether the event at index (a change of id) lies between a begin and an end of id.
bool insideAGesture (const juce::StringArray& events, const juce::String& id, int index)
{
    bool open = false;
    for (int i = 0; i < index; ++i)
        open = events[i] == "begin " + id || (open && events[i] != "end " + id);
    return open && events.indexOf ("end " + id, false, index) > index;
}

void expectThresholds (const std::vector<float>& actual, const std::vector<float>& expected, const char* what)
{
    ASSERT_EQ (actual.size(), expected.size()) << what;
    for (size_t b = 0; b < actual.size(); ++b)
        EXPECT_NEAR (actual[b], expected[b], 1e-4f) << what << ", band " << b + 1;
}

// Low's line at -30 dB is at y = 177, its number above it at x 56 to about 88; 1 dB is
// 3.7 px. Every gesture on Low's threshold moves the others by as many dB, each held to
// the range, placed from where it stood as a drag or a turn of the wheel began; each
// band reaches the host inside its own gesture; one undo step puts all five back.
TEST (BandGraphMouse, LinkedThresholdsFollowEveryGestureAsOneUndoStep)
{
    using Mods = juce::ModifierKeys;
    const struct { const char* what; std::function<void (LinkedGraphWindow&)> gesture; std::vector<float> after; } cases[] = {
        { "drag up 15 dB: HiMid held at 0 dB", [] (auto& w) { w.dragFrom ({ 100, 181 }, { { 100, 121.5f } }); }, { -15, -5, -25, 0, -35 } },
        { "drag past the top and back: the spacing comes back",
          [] (auto& w) { w.dragFrom ({ 100, 181 }, { { 100, 40 }, { 100, 121.5f }, { 100, 177 } }); }, { -30, -20, -40, -10, -50 } },
        { "Shift drag: a tenth as far", [] (auto& w) { w.dragFrom ({ 100, 181 }, { { 100, 125.5f } }, Mods::shiftModifier); },
          { -29.6f, -19.6f, -39.6f, -9.6f, -49.6f } },
        { "three notches of the wheel, 2 dB each", [] (auto& w) { w.wheel ({ 100, 250 }, 3); }, { -24, -14, -34, -4, -44 } },
        { "a turn past the top and back: the spacing comes back",
          [] (auto& w) {
              w.wheel ({ 100, 250 }, 6);
              w.wheel ({ 100, 250 }, -6);
          },
          { -30, -20, -40, -10, -50 } },
        { "Shift on the wheel: 0.2 dB", [] (auto& w) { w.wheel ({ 100, 250 }, 1, Mods::shiftModifier); },
          { -29.8f, -19.8f, -39.8f, -9.8f, -49.8f } },
        { "a typed value",
          [] (auto& w) {
              w.doubleClick ({ 70, 168 }, { 70, 168 });
              auto* field = w.graph.getValueEntry();
              ASSERT_NE (field, nullptr);
              field->setText ("-12.5");
              field->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
              dispatchPendingMessages();
          },
          { -12.5f, -2.5f, -22.5f, 0, -32.5f } },
        { "a double-click on the line, just under the number: the default, the others by as much",
          [] (auto& w) { w.doubleClick ({ 70, 176 }, { 70, 176 }); }, { 0, 0, -10, 0, -20 } },
        { "Ctrl-click on the line", [] (auto& w) { w.down ({ 100, 181 }, Mods::ctrlModifier); w.up ({ 100, 181 }); }, { 0, 0, -10, 0, -20 } },
    };
    for (const auto& c : cases)
    {
        LinkedGraphWindow w;
        c.gesture (w);
        expectThresholds (w.thresholds(), c.after, c.what);
        for (int b = 2; b <= 5; ++b)
        {
            const auto id = "thr" + juce::String (b);
            const int set = w.log.events.indexOf ("set " + id + " " + juce::String (c.after[(size_t) b - 1], 1));
            EXPECT_GE (set, 0) << c.what << ": " << id << " never reached the host";
            EXPECT_TRUE (insideAGesture (w.log.events, id, set)) << c.what << ": " << id;
        }
        // A drag back to where it began changed nothing, and leaves nothing to undo.
        const std::vector<float> start { -30, -20, -40, -10, -50 };
        EXPECT_TRUE (w.processor.editHistory().undo() || c.after == start) << c.what << ": nothing to undo";
        expectThresholds (w.thresholds(), start, c.what);
        EXPECT_FALSE (w.processor.editHistory().canUndo()) << c.what << ": more than one step";
    }
}

// A host's change to one threshold moves it alone, however long the window runs after.
TEST (BandGraphMouse, AHostsThresholdChangeMovesNoOtherBand)
{
    LinkedGraphWindow w;
    const auto runFor = [&w] (juce::uint32 ms) {
        const auto until = juce::Time::getMillisecondCounter() + ms;
        while (juce::Time::getMillisecondCounter() < until)
        {
            w.graph.tick();
            dispatchPendingMessages();
            juce::Thread::sleep (5);
        }
    };
    runFor (100);
    setReal (w.processor, "thr1", -45.0f);
    runFor (200);
    expectThresholds (w.thresholds(), { -45, -20, -40, -10, -50 }, "after the host's change");
    EXPECT_FALSE (w.processor.editHistory().canUndo());
}

// Where a threshold's number is drawn it takes the mouse from the line beneath it: a
// double-click there opens it for typing, however the pointer wavers within the
// double-click, and no press there moves a threshold. Just below it the line's grip
// begins.
TEST (BandGraphMouse, ANumberTakesTheMouseWhereItIsDrawn)
{
    const struct { const char* what; std::function<void (LinkedGraphWindow&)> gesture; bool typing; std::vector<float> after; } cases[] = {
        { "double-click on the number", [] (auto& w) { w.doubleClick ({ 70, 171 }, { 70, 171 }); }, true, { -30, -20, -40, -10, -50 } },
        { "double-click on the number, the first click wavering a pixel",
          [] (auto& w) {
              w.down ({ 70, 171 });
              w.down ({ 70, 172 });
              w.up ({ 70, 172 });
              w.down ({ 70, 172 });
              w.up ({ 70, 172 });
          },
          true, { -30, -20, -40, -10, -50 } },
        { "double-click begun on the number, its second press 7 px lower on the line",
          [] (auto& w) { w.doubleClick ({ 70, 170 }, { 70, 177 }); }, true, { -30, -20, -40, -10, -50 } },
        { "a drag from the number", [] (auto& w) { w.dragFrom ({ 70, 171 }, { { 70, 150 } }); }, false, { -30, -20, -40, -10, -50 } },
        { "double-click 8 px below the number's middle, on the line", [] (auto& w) { w.doubleClick ({ 70, 176.5f }, { 70, 176.5f }); },
          false, { 0, 0, -10, 0, -20 } },
    };
    for (const auto& c : cases)
    {
        LinkedGraphWindow w;
        c.gesture (w);
        EXPECT_EQ (w.graph.getValueEntry() != nullptr, c.typing) << c.what;
        if (auto* field = w.graph.getValueEntry())
        {
            EXPECT_EQ (field->getText(), "-30.0") << c.what;
        }
        expectThresholds (w.thresholds(), c.after, c.what);
    }
}
} // namespace
