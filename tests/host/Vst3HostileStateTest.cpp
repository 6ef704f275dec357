// Saved states from a damaged session or a crafted preset, given to the built VST3's
// component through setState as a host gives them: the settings stay as they were.
// JUCE's wrapper answers kResultTrue for any bytes it could read, whatever the plug-in
// made of them, and the plug-in has no say in that; so only what stays is checked here.
#include "HostileStates.h"
#include "PluginBundles.h"

#include <pluginterfaces/vst/ivstcomponent.h>
#include <public.sdk/source/common/memorystream.h>

#include <gtest/gtest.h>

namespace vst3hostilestate
{
using namespace Steinberg;
using hostilestates::Shape;

Vst::IComponent* componentOf (juce::AudioPluginInstance& instance)
{
    struct Visitor : juce::ExtensionsVisitor
    {
        Vst::IComponent* component = nullptr;
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
    } visitor;
    instance.getExtensions (visitor);
    return visitor.component;
}

std::vector<std::uint8_t> stateOf (Vst::IComponent& component)
{
    MemoryStream stream;
    EXPECT_EQ (component.getState (&stream), kResultOk);
    const auto* data = reinterpret_cast<const std::uint8_t*> (stream.getData());
    return { data, data + stream.getSize() };
}

tresult setState (Vst::IComponent& component, std::vector<std::uint8_t> bytes)
{
    MemoryStream stream (bytes.data(), (TSize) bytes.size());
    return component.setState (&stream);
}

void expectTheSettingsStay (const std::vector<std::uint8_t>& bytes)
{
    auto plugin = bundles::load (bundles::Format::vst3);
    ASSERT_NE (plugin, nullptr);
    auto* component = componentOf (*plugin);
    ASSERT_NE (component, nullptr);
    for (auto* parameter : plugin->getParameters())
        if (parameter->getName (64) == "Output")
            parameter->setValueNotifyingHost (0.25f);
    const auto before = stateOf (*component);
    setState (*component, bytes);
    EXPECT_EQ (stateOf (*component), before);
}

class Vst3HostileState : public ::testing::TestWithParam<Shape> {};

TEST_P (Vst3HostileState, TheSettingsStay) { expectTheSettingsStay (hostilestates::wrap (GetParam().xml)); }

INSTANTIATE_TEST_SUITE_P (Shapes, Vst3HostileState, ::testing::ValuesIn (hostilestates::refusedShapes()),
                          [] (const auto& shape) { return std::string (shape.param.name); });

TEST (Vst3HostileState, ForeignBytesLeaveTheSettings)
{
    auto plugin = bundles::load (bundles::Format::vst3);
    ASSERT_NE (plugin, nullptr);
    auto* component = componentOf (*plugin);
    ASSERT_NE (component, nullptr);
    for (const auto& [name, bytes] : hostilestates::foreignBytes (stateOf (*component)))
    {
        SCOPED_TRACE (name);
        expectTheSettingsStay (bytes);
    }
}

// The same route loads a sound state, so the checks above can see a change.
TEST (Vst3HostileState, OddButSoundShapesLoad)
{
    for (const auto& shape : hostilestates::acceptedShapes())
    {
        auto plugin = bundles::load (bundles::Format::vst3);
        ASSERT_NE (plugin, nullptr);
        auto* component = componentOf (*plugin);
        ASSERT_NE (component, nullptr);
        const auto before = stateOf (*component);
        EXPECT_EQ (setState (*component, hostilestates::wrap (shape.xml)), kResultTrue) << shape.name;
        EXPECT_NE (stateOf (*component), before) << shape.name;
    }
}
} // namespace vst3hostilestate
