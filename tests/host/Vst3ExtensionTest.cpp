#include "MovedSettings.h"
#include "PluginBundles.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstunits.h>
#include <pslextensions/ipslcontextinfo.h>
#include <pslextensions/ipslgainreduction.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <dlfcn.h>

namespace
{
using namespace Steinberg;

// Finds the edit controller of a hosted VST3 the way a host does: the component names
// its controller class, the module's factory makes it, and the two are connected.
class EditControllerOf
{
public:
    explicit EditControllerOf (juce::AudioPluginInstance& instance)
    {
        struct Visitor : juce::ExtensionsVisitor
        {
            Vst::IComponent* component = nullptr;
            void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        } visitor;
        instance.getExtensions (visitor);
        component = visitor.component;
        if (component == nullptr)
            return;

        TUID controllerClass {};
        if (component->getControllerClassId (controllerClass) != kResultOk)
            return;

        module = dlopen (BRAIDWELL_VST3_BINARY, RTLD_NOW | RTLD_NOLOAD);
        if (module == nullptr)
            return;
        using GetFactory = IPluginFactory* (*)();
        auto getFactory = reinterpret_cast<GetFactory> (dlsym (module, "GetPluginFactory"));
        if (getFactory == nullptr)
            return;
        factory = getFactory();

        void* obj = nullptr;
        if (factory->createInstance (controllerClass, Vst::IEditController_iid, &obj) != kResultOk)
            return;
        controller = static_cast<Vst::IEditController*> (obj);
        controller->initialize (nullptr);

        if (controller->queryInterface (Vst::IConnectionPoint_iid, &obj) == kResultOk)
            controllerSide = static_cast<Vst::IConnectionPoint*> (obj);
        if (component->queryInterface (Vst::IConnectionPoint_iid, &obj) == kResultOk)
            componentSide = static_cast<Vst::IConnectionPoint*> (obj);
        if (controllerSide != nullptr && componentSide != nullptr)
            controllerSide->connect (componentSide);
    }

    ~EditControllerOf()
    {
        if (controllerSide != nullptr)
        {
            controllerSide->disconnect (componentSide);
            controllerSide->release();
        }
        if (componentSide != nullptr)
            componentSide->release();
        if (controller != nullptr)
        {
            controller->terminate();
            controller->release();
        }
        if (factory != nullptr)
            factory->release();
        if (module != nullptr)
            dlclose (module);
    }

    Vst::IEditController* get() const { return controller; }

    EditControllerOf (const EditControllerOf&) = delete;
    EditControllerOf& operator= (const EditControllerOf&) = delete;

private:
    Vst::IComponent* component = nullptr;
    void* module = nullptr;
    IPluginFactory* factory = nullptr;
    Vst::IEditController* controller = nullptr;
    Vst::IConnectionPoint* controllerSide = nullptr;
    Vst::IConnectionPoint* componentSide = nullptr;
};

void render (juce::AudioPluginInstance& p, float level, int blocks)
{
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    for (int b = 0; b < blocks; ++b)
    {
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), level, 512);
        p.processBlock (buffer, midi);
    }
}

// The plug-in's own state as a VST3 host stores it: the component's part of what JUCE's
// hosting saves. Empty, with a failure recorded, when it is not there.
juce::MemoryBlock componentState (juce::AudioPluginInstance& p)
{
    juce::MemoryBlock state, component;
    p.getStateInformation (state);
    const auto hostXml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    const auto* element = hostXml != nullptr ? hostXml->getChildByName ("IComponent") : nullptr;
    if (element == nullptr || ! component.fromBase64Encoding (element->getAllSubText().trim()))
        ADD_FAILURE() << "no component state in what the host saved";
    return component;
}

juce::AudioProcessorParameter* byName (juce::AudioPluginInstance& p, const juce::String& name)
{
    for (auto* param : p.getParameters())
        if (param->getName (64) == name)
            return param;
    return nullptr;
}

TEST (Vst3Extension, GainReductionReachedThroughTheEditController)
{
    auto p = bundles::load (bundles::Format::vst3);
    ASSERT_NE (p, nullptr);
    EditControllerOf controller (*p);
    ASSERT_NE (controller.get(), nullptr);

    void* obj = nullptr;
    ASSERT_EQ (controller.get()->queryInterface (Presonus::IGainReductionInfo_iid, &obj), kResultOk);
    auto* info = static_cast<Presonus::IGainReductionInfo*> (obj);
    ASSERT_NE (info, nullptr);
    EXPECT_EQ (info->getGainReductionValueInDb(), 0.0) << "at rest";

    byName (*p, "Low Thr")->setValueNotifyingHost (0.0f); // -60 dB
    render (*p, 0.5f, 20);
    const double reduction = info->getGainReductionValueInDb();
    EXPECT_LT (reduction, -10.0) << "a constant -6 dBFS is far over a -60 dB threshold";

    byName (*p, "Bypass")->setValueNotifyingHost (1.0f);
    render (*p, 0.5f, 2);
    EXPECT_EQ (info->getGainReductionValueInDb(), 0.0) << "bypassed";

    EXPECT_EQ (controller.get()->queryInterface (Presonus::IContextInfoHandler_iid, &obj), kResultOk);
    EXPECT_NE (obj, nullptr);
}

TEST (Vst3Extension, FactoryPresetsInTheProgramListDefaultFirst)
{
    // What a validator's program scan and a host's preset list read.
    auto p = bundles::load (bundles::Format::vst3);
    ASSERT_NE (p, nullptr);
    EditControllerOf controller (*p);
    ASSERT_NE (controller.get(), nullptr);

    void* obj = nullptr;
    ASSERT_EQ (controller.get()->queryInterface (Vst::IUnitInfo_iid, &obj), kResultOk);
    auto* units = static_cast<Vst::IUnitInfo*> (obj);
    ASSERT_EQ (units->getProgramListCount(), 1);
    Vst::ProgramListInfo list {};
    ASSERT_EQ (units->getProgramListInfo (0, list), kResultOk);
    EXPECT_EQ (list.programCount, 8);
    const auto nameOf = [&] (int index) {
        Vst::String128 name {};
        EXPECT_EQ (units->getProgramName (list.id, index, name), kResultOk);
        return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<juce::CharPointer_UTF16::CharType*> (name)));
    };
    EXPECT_EQ (nameOf (0), "Init");
    EXPECT_EQ (nameOf (1), "Mix Bus Glue");
    EXPECT_EQ (nameOf (5), "Low-End Tightener");
    units->release();

    // Choosing one through the hosted instance sets the plug-in's parameters.
    p->setCurrentProgram (2);
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    p->processBlock (buffer, midi);
    EXPECT_EQ (p->getCurrentProgram(), 2);
    // The plug-in's own state holds the preset's settings ("Drum Bus Punch": Low Thr -26).
    const auto pluginState = componentState (*p);
    const auto pluginXml = juce::AudioProcessor::getXmlFromBinary (pluginState.getData(), (int) pluginState.getSize());
    ASSERT_NE (pluginXml, nullptr);
    const auto* thr1 = pluginXml->getChildByAttribute ("id", "thr1");
    ASSERT_NE (thr1, nullptr);
    EXPECT_FLOAT_EQ ((float) thr1->getDoubleAttribute ("value"), -26.0f);
}

// Whether two of our states agree but for numbers a float's rounding apart (relative
// 1e-6): the XML element by element, and what JUCE's wrapper appends after it byte for byte.
bool sameXmlButRounding (const juce::XmlElement& a, const juce::XmlElement& b)
{
    if (a.getTagName() != b.getTagName() || a.getNumAttributes() != b.getNumAttributes()
        || a.getNumChildElements() != b.getNumChildElements())
        return false;
    for (int i = 0; i < a.getNumAttributes(); ++i)
    {
        const auto x = a.getAttributeValue (i), y = b.getAttributeValue (i);
        const auto isNumber = [] (const juce::String& t) { return t.isNotEmpty() && t.containsOnly ("-+.0123456789e"); };
        const double dx = x.getDoubleValue(), dy = y.getDoubleValue();
        if (a.getAttributeName (i) != b.getAttributeName (i)
            || (x != y && ! (isNumber (x) && isNumber (y) && std::abs (dx - dy) <= 1e-6 * std::max (1.0, std::abs (dx)))))
            return false;
    }
    for (int i = 0; i < a.getNumChildElements(); ++i)
        if (! sameXmlButRounding (*a.getChildElement (i), *b.getChildElement (i)))
            return false;
    return true;
}

testing::AssertionResult sameStateButRounding (const juce::MemoryBlock& expected, const juce::MemoryBlock& actual)
{
    // Our chunk: magic, little-endian length, the XML and its zero byte.
    const auto chunkSize = [] (const juce::MemoryBlock& b) {
        return b.getSize() < 8 ? b.getSize() : std::min (b.getSize(), 8 + (size_t) juce::ByteOrder::littleEndianInt (b.begin() + 4));
    };
    const auto xe = juce::AudioProcessor::getXmlFromBinary (expected.getData(), (int) expected.getSize());
    const auto xa = juce::AudioProcessor::getXmlFromBinary (actual.getData(), (int) actual.getSize());
    if (xe == nullptr || xa == nullptr)
        return testing::AssertionFailure() << "not our state";
    if (! sameXmlButRounding (*xe, *xa))
        return testing::AssertionFailure() << "the settings differ:\n" << xe->toString() << "\n" << xa->toString();
    const auto tail = [&] (const juce::MemoryBlock& b) {
        return juce::MemoryBlock (b.begin() + chunkSize (b), b.getSize() - chunkSize (b));
    };
    if (tail (expected) != tail (actual))
        return testing::AssertionFailure() << "what JUCE's wrapper adds after the settings differs";
    return testing::AssertionSuccess();
}

// The VST3 state the CLAP tests load (JUCE-free, they cannot make one) is what this VST3
// writes for those settings. BRAIDWELL_REGENERATE_VST3_STATE=1 rewrites it; the fixture is
// the state a JUCE 7 build (Debian 12) writes, so rewrite it there.
TEST (Vst3Extension, StateForTheClapTestsIsWhatTheVst3Writes)
{
    auto p = bundles::load (bundles::Format::vst3);
    ASSERT_NE (p, nullptr);
    for (const auto& [id, value] : kMovedSettings)
        for (auto* param : p->getParameters())
            if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (param))
                if (hosted->getParameterID() == juce::String ((juce::uint32) juce::String (id).hashCode() & 0x7fffffffu))
                    hosted->setValueNotifyingHost (hosted->isDiscrete() ? (float) value
                                                                        : hosted->getValueForText (juce::String (value)));
    render (*p, 0.1f, 4);
    const auto written = componentState (*p);
    ASSERT_GT (written.getSize(), 0u);

    const juce::File fixture (BRAIDWELL_VST3_STATE);
    if (std::getenv ("BRAIDWELL_REGENERATE_VST3_STATE") != nullptr)
    {
        ASSERT_TRUE (fixture.replaceWithData (written.getData(), written.getSize()));
    }
    juce::MemoryBlock stored;
    ASSERT_TRUE (fixture.loadFileAsData (stored)) << fixture.getFullPathName();
    EXPECT_TRUE (sameStateButRounding (stored, written)) << "check the CLAP still loads what the VST3 writes, then regenerate";
    // Built with JUCE 8, a skewed parameter set through the VST3 by its text lands a float
    // step from where JUCE 7 puts it (300 ms as 299.99997), and the state shows that step;
    // built with JUCE 7, which wrote the fixture, every byte is the same.
#if JUCE_MAJOR_VERSION < 8
    EXPECT_EQ (stored, written) << "the VST3 writes other bytes now: check the CLAP still loads them, then regenerate";
#endif
}
} // namespace
