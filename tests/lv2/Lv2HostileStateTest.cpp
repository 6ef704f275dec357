// Saved states from a damaged session or a crafted preset, given to the built LV2 through
// its state interface as a host's restore gives them: refused, the settings as they were.
#include "HostileStates.h"
#include "LilvHost.h"

#include <lv2/atom/atom.h>
#include <lv2/state/state.h>
#include <gtest/gtest.h>

namespace lv2hostilestate
{
using hostilestates::Shape;

constexpr double kRate = 48000.0;

// The text the plug-in stores its state as: JUCE's base64, "<bytes>.<digits>", six bits a
// digit from the lowest bit up.
std::string stateString (const std::vector<std::uint8_t>& bytes)
{
    static const char digits[] = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
    std::string text = std::to_string (bytes.size()) + ".";
    const auto bits = bytes.size() * 8;
    for (std::size_t start = 0; start < bits; start += 6)
    {
        int value = 0;
        for (int b = 0; b < 6 && start + (std::size_t) b < bits; ++b)
            value |= ((bytes[(start + (std::size_t) b) / 8] >> ((start + (std::size_t) b) % 8)) & 1) << b;
        text += digits[value];
    }
    return text;
}

struct Stored
{
    std::string text;
    LV2_URID key, type;
};

const void* retrieve (LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags)
{
    const auto& stored = *static_cast<const Stored*> (handle);
    if (key != stored.key)
        return nullptr;
    *size = stored.text.size() + 1;
    *type = stored.type;
    *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
    return stored.text.c_str();
}

// What the plug-in answers a host's restore of these bytes.
LV2_State_Status restore (LilvHost& host, LilvHost::Instance& instance, const std::vector<std::uint8_t>& bytes)
{
    const auto* state = static_cast<const LV2_State_Interface*> (lilv_instance_get_extension_data (instance.lilv(), LV2_STATE__interface));
    if (state == nullptr)
        return LV2_STATE_ERR_NO_FEATURE;
    Stored stored { stateString (bytes), host.map()->map (host.map()->handle, host.uri (":StateString").c_str()),
                    host.map()->map (host.map()->handle, LV2_ATOM__String) };
    return state->restore (lilv_instance_get_handle (instance.lilv()), retrieve, &stored, 0, host.features());
}

void expectRefusedKeepingTheSettings (const std::vector<std::uint8_t>& bytes)
{
    LilvHost host;
    LilvHost::Instance instance (host, kRate);
    const auto before = instance.saveState();
    EXPECT_EQ (restore (host, instance, bytes), LV2_STATE_ERR_UNKNOWN);
    EXPECT_EQ (instance.saveState(), before);
}

class Lv2HostileState : public ::testing::TestWithParam<Shape> {};

TEST_P (Lv2HostileState, RefusedKeepingTheSettings) { expectRefusedKeepingTheSettings (hostilestates::wrap (GetParam().xml)); }

INSTANTIATE_TEST_SUITE_P (Shapes, Lv2HostileState, ::testing::ValuesIn (hostilestates::refusedShapes()),
                          [] (const auto& shape) { return std::string (shape.param.name); });

TEST (Lv2HostileState, ForeignBytesRefusedKeepingTheSettings)
{
    const auto genuine = hostilestates::wrap (hostilestates::opening() + "</QFMultiband>");
    for (const auto& [name, bytes] : hostilestates::foreignBytes (genuine))
    {
        SCOPED_TRACE (name);
        expectRefusedKeepingTheSettings (bytes);
    }
}

// The encoding above is the plug-in's: odd but sound shapes restore, and the settings
// they name are what the plug-in then saves.
TEST (Lv2HostileState, OddButSoundShapesLoad)
{
    LilvHost host;
    LilvHost::Instance plain (host, kRate);
    const auto defaults = plain.saveState();
    for (const auto& shape : hostilestates::acceptedShapes())
    {
        LilvHost::Instance instance (host, kRate);
        EXPECT_EQ (restore (host, instance, hostilestates::wrap (shape.xml)), LV2_STATE_SUCCESS) << shape.name;
        EXPECT_NE (instance.saveState(), defaults) << shape.name;
    }
}
} // namespace lv2hostilestate
