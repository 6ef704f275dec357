#include "RecordingContext.h"
#include "ViewsTestSupport.h"
#include "Palette.h"
#include "OutMeter.h"

#include <gtest/gtest.h>

namespace
{
const juce::Colour kOrange { 0xffff9f43 };

struct OutMeterTest : ::testing::Test
{
    EngineReadings fed;
    PublishedValues published { fed };
    OutMeter meter { published };

    OutMeterTest()
    {
        meter.setSize (62, 332);
    }

    void feed (float left, float right)
    {
        EngineReadings::Meters meters;
        meters.outLevelDb[0] = left;
        meters.outLevelDb[1] = right;
        fed.publishMeters (meters);
    }

    void tick (float left, float right, int times = 1)
    {
        feed (left, right);
        for (int n = 0; n < times; ++n)
            meter.tick();
    }

    RecordingContext paint() { return paintOf (meter); }

    static RecordingContext paintOf (OutMeter& m)
    {
        RecordingContext context;
        juce::Graphics g (context);
        m.paint (g);
        return context;
    }

    // A new meter after one tick at db on both channels, painted.
    RecordingContext paintFreshAt (float db)
    {
        OutMeter fresh (published);
        fresh.setSize (62, 332);
        feed (db, db);
        fresh.tick();
        return paintOf (fresh);
    }
};

TEST_F (OutMeterTest, BarsFallEightTenthsPerTickAndPeaksHoldFor45Ticks)
{
    tick (-6.0f, -3.0f);
    EXPECT_FLOAT_EQ (meter.levelDb[0], -6.0f);
    EXPECT_FLOAT_EQ (meter.holdDb[1], -3.0f);

    tick (-120.0f, -120.0f, 10);
    EXPECT_NEAR (meter.levelDb[0], -14.0f, 1.0e-4f);
    EXPECT_NEAR (meter.levelDb[1], -11.0f, 1.0e-4f);

    tick (-120.0f, -120.0f, 35); // 45 ticks since the peak: still held
    EXPECT_FLOAT_EQ (meter.holdDb[0], -6.0f);
    EXPECT_FLOAT_EQ (meter.holdDb[1], -3.0f);

    tick (-120.0f, -120.0f);
    EXPECT_NEAR (meter.holdDb[0], -6.8f, 1.0e-4f);
    tick (-120.0f, -120.0f, 4);
    EXPECT_NEAR (meter.holdDb[0], -10.0f, 1.0e-4f);
    EXPECT_NEAR (meter.holdDb[1], -7.0f, 1.0e-4f);

    // A falling hold stops at the input, and a new peak restarts the hold.
    tick (-11.0f, -2.0f);
    EXPECT_NEAR (meter.holdDb[0], -10.8f, 1.0e-4f);
    EXPECT_FLOAT_EQ (meter.holdDb[1], -2.0f);
    EXPECT_FLOAT_EQ (meter.levelDb[1], -2.0f);
    tick (-11.0f, -120.0f, 45);
    EXPECT_FLOAT_EQ (meter.holdDb[0], -11.0f);
    EXPECT_FLOAT_EQ (meter.holdDb[1], -2.0f);
}

TEST_F (OutMeterTest, ReadoutHoldsTheHighestPeakForThreeSecondsOrUntilClicked)
{
    tick (-3.2f, -4.0f);
    tick (-20.0f, -120.0f, OutMeter::kReadoutHoldTicks - 1); // 3 s with the peak's own tick
    EXPECT_FLOAT_EQ (meter.maxDb, -3.2f);
    auto context = paint();
    ASSERT_NE (context.findText ("-3.2"), nullptr);
    EXPECT_EQ (context.findText ("-3.2")->colour(), qf::kCream);
    tick (-20.0f, -120.0f); // then the peak of the moment, held again
    EXPECT_FLOAT_EQ (meter.maxDb, -20.0f);
    tick (-30.0f, -120.0f, OutMeter::kReadoutHoldTicks - 1);
    EXPECT_FLOAT_EQ (meter.maxDb, -20.0f);
    tick (-2.0f, -120.0f); // a higher peak takes over at once
    EXPECT_FLOAT_EQ (meter.maxDb, -2.0f);

    meter.mouseDown (mouseAt (meter, { 50.0f, 300.0f }));
    EXPECT_FLOAT_EQ (meter.maxDb, -120.0f);
    context = paint();
    EXPECT_NE (context.findText ("-"), nullptr);
    EXPECT_EQ (context.findText ("-2.0"), nullptr);

    tick (-99.0f, -120.0f);
    EXPECT_NE (paint().findText ("-99.0"), nullptr);
}

TEST_F (OutMeterTest, FullScaleTurnsBarsMarkersAndReadoutOrange)
{
    // Bars from y = 22 (0 dB) to 312 (-48 dB); 12.5 px wide at x = 24 and 39.5.
    const struct { float db; juce::Colour bar, marker; float top; } cases[] = {
        { 0.0f, kOrange, kOrange, 22.0f },
        { -0.05f, kOrange, kOrange, 22.302f },
        { -0.1f, qf::kCyan, qf::kCream, 22.604f },
        { -24.0f, qf::kCyan, qf::kCream, 167.0f },
    };
    for (const auto& c : cases)
    {
        const auto context = paintFreshAt (c.db);

        int bars = 0;
        for (const auto& op : context.ofKind (DrawOp::Kind::path))
            if (op.colour() == c.bar)
            {
                EXPECT_NEAR (op.bounds.getY(), c.top, 0.01f) << c.db;
                EXPECT_NEAR (op.bounds.getBottom(), 312.0f, 0.01f) << c.db;
                EXPECT_NEAR (op.bounds.getWidth(), 12.5f, 0.01f) << c.db;
                EXPECT_NEAR (op.bounds.getX(), bars == 0 ? 24.0f : 39.5f, 0.01f) << c.db;
                ++bars;
            }
        EXPECT_EQ (bars, 2) << c.db;

        int markers = 0;
        for (const auto& op : context.ofKind (DrawOp::Kind::rect))
            if (op.colour() == c.marker && std::abs (op.bounds.getHeight() - 2.0f) < 0.01f)
            {
                EXPECT_NEAR (op.bounds.getY(), c.top - 1.0f, 0.01f) << c.db;
                ++markers;
            }
        EXPECT_EQ (markers, 2) << c.db;

        const auto* readout = context.findText (juce::String (c.db, 1));
        ASSERT_NE (readout, nullptr) << c.db;
        EXPECT_EQ (readout->colour(), c.db > -0.1f ? kOrange : qf::kCream) << c.db;
    }
}

TEST_F (OutMeterTest, ReadoutSignsAPeakAboveFullScale)
{
    const struct { float db; const char* text; } cases[] = { { 2.4f, "+2.4" }, { 0.0f, "0.0" }, { -3.0f, "-3.0" } };
    for (const auto& c : cases)
        EXPECT_NE (paintFreshAt (c.db).findText (c.text), nullptr) << c.text;
}

TEST_F (OutMeterTest, HoldMarkerDisappearsAtMinus48)
{
    tick (-47.9f, -48.0f);
    int markers = 0;
    for (const auto& op : paint().ofKind (DrawOp::Kind::rect))
        if (op.colour() == qf::kCream && std::abs (op.bounds.getHeight() - 2.0f) < 0.01f)
            ++markers;
    EXPECT_EQ (markers, 1);
}

TEST (OutMeter, MonoOutputShowsChannelZeroInBothBars)
{
    MultibandProcessor processor;
    OutMeter meter { processor.published() };
    processor.setPlayConfigDetails (1, 1, 48000.0, 256);
    processor.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> block (1, 256);
    for (int i = 0; i < 256; ++i)
        block.setSample (0, i, 0.5f * (float) std::sin (0.05 * i));
    juce::MidiBuffer midi;
    processor.processBlock (block, midi);

    meter.tick();
    EXPECT_GT (meter.levelDb[0], -20.0f);
    EXPECT_FLOAT_EQ (meter.levelDb[1], meter.levelDb[0]);
    EXPECT_FLOAT_EQ (meter.holdDb[1], meter.holdDb[0]);
}
} // namespace
