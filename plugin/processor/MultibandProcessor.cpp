#include "MultibandProcessor.h"

#include "FactoryPresets.h"
#include "GainReductionInfo.h"
#include "SavedState.h"
#include "StateRevision.h"
#include "Vst3AudioPath.h"

juce::AudioProcessor::BusesProperties MultibandProcessor::stereoBuses()
{
    return BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

MultibandProcessor::MultibandProcessor (EditorFactory factory)
    : juce::AudioProcessor (stereoBuses()),
      apvts (*this, nullptr, savedstate::kRootType, layout()),
      editorFactory (std::move (factory)),
      grInfo (std::make_unique<qf::GainReductionInfo> ([this] { return hostGainReductionDb(); })),
      vst3AudioPath (std::make_unique<qf::Vst3AudioPath> (*this))
{
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = raw (*params::all()[i].family, params::all()[i].index);
    bypassValue = values[(size_t) params::indexOf (params::kBypass)];
    EngineParameters fields;
    auto* source = engineSources.data();
    engineparameters::forEachField (fields, [this, &source] (const params::Family& family, auto&) {
        for (int i = 0; i < family.count(); ++i)
            *source++ = values[(size_t) params::indexOf (family, i)];
    });

    savedstate::initialise (apvts);
}

std::atomic<float>* MultibandProcessor::raw (const params::Family& family, int index) const
{
    auto* value = apvts.getRawParameterValue (params::id (family, index));
    jassert (value != nullptr);
    return value;
}

juce::RangedAudioParameter& MultibandProcessor::parameter (const params::Family& family, int index) const
{
    auto* p = apvts.getParameter (params::id (family, index));
    jassert (p != nullptr);
    return *p;
}

MultibandProcessor::~MultibandProcessor() = default;

const juce::String MultibandProcessor::getName() const { return "QF Braidwell"; }

void MultibandProcessor::prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock)
{
    engine.prepare (newSampleRate, withListeningAids (readParameters()));
    listeningMeters.prepare (newSampleRate, std::min (2, getTotalNumOutputChannels()), maximumExpectedSamplesPerBlock);
    setLatencySamples (0);
}

void MultibandProcessor::restart() noexcept
{
    engine.prepare (engine.getSampleRate(), withListeningAids (readParameters()));
    listeningMeters.restart();
}

void MultibandProcessor::releaseResources() {}

void MultibandProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const auto p = withListeningAids (readParameters());
    const auto* const* channels = buffer.getArrayOfReadPointers();
    const int n = buffer.getNumSamples();
    const bool measured = buffer.getNumChannels() >= listeningMeters.channels() && listeningMeters.channels() > 0;
    if (measured)
        listeningMeters.measureInput (channels, n);
    engine.process (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), n, p);
    if (measured)
        listeningMeters.measureOutput (channels, n, ! p.bypass);
}

EngineParameters MultibandProcessor::withListeningAids (EngineParameters p) const noexcept
{
    p.delta = deltaOn.load();
    p.bypassGainDb = matchOn.load() ? listeningMeters.matchGainDb() : 0.0f;
    return p;
}

EngineParameters MultibandProcessor::readParameters() const noexcept
{
    // The one place where choices become what the engine takes.
    EngineParameters p;
    const auto* source = engineSources.data();
    engineparameters::forEachField (p, [&source] (const params::Family& family, auto& field) {
        for (int i = 0; i < engineparameters::size (field); ++i)
            engineparameters::read (family, engineparameters::member (field, i), (*source++)->load());
    });
    return p;
}

float MultibandProcessor::hostGainReductionDb() const noexcept
{
    return params::isOn (bypassValue->load()) ? 0.0f : publishedValues.largestGainReductionDb();
}

double MultibandProcessor::getTailLengthSeconds() const { return 0.0; }
bool MultibandProcessor::acceptsMidi() const { return false; }
bool MultibandProcessor::producesMidi() const { return false; }

juce::AudioProcessorEditor* MultibandProcessor::createEditor()
{
    return editorFactory != nullptr ? editorFactory (*this) : nullptr;
}

bool MultibandProcessor::hasEditor() const { return editorFactory != nullptr; }
// The factory presets are the host's programs (VST3) and presets (LV2), in menu order,
// under the names the window shows. (Hosts keep a program's number or a preset's address,
// not its name: "Init" was listed as "Default" before.)
int MultibandProcessor::getNumPrograms() { return (int) factoryPresets().size(); }

int MultibandProcessor::getCurrentProgram()
{
    const auto origin = compare.activeOrigin();
    const auto& programs = factoryPresets();
    for (size_t i = 0; i < programs.size(); ++i)
        if (! origin.user && origin.name == programs[i].name)
            return (int) i;
    return 0;
}

void MultibandProcessor::setCurrentProgram (int index)
{
    const auto& programs = factoryPresets();
    if (juce::isPositiveAndBelow (index, programs.size()))
        compare.loadPreset (programs[(size_t) index].snapshot(), programs[(size_t) index].name, false);
}

const juce::String MultibandProcessor::getProgramName (int index)
{
    const auto& programs = factoryPresets();
    return juce::isPositiveAndBelow (index, programs.size()) ? programs[(size_t) index].name : "";
}

void MultibandProcessor::changeProgramName (int, const juce::String&) {}

void MultibandProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    savedstate::write (apvts, destData, compare.toXml().get());
}

void MultibandProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (const auto document = savedstate::parse (data, sizeInBytes))
    {
        staterevision::migrate (*document, apvts);
        savedstate::apply (apvts, *document);
        compare.restore (*document);
    }
}

juce::VST3ClientExtensions* MultibandProcessor::getVST3ClientExtensions() { return this; }

int32_t MultibandProcessor::queryIEditController (const Steinberg::TUID iid, void** obj)
{
    return grInfo->queryIEditController (iid, obj);
}

int32_t MultibandProcessor::queryIAudioProcessor (const Steinberg::TUID iid, void** obj)
{
    return vst3AudioPath->query (iid, obj);
}

void MultibandProcessor::setIComponentHandler (Steinberg::FUnknown* handler)
{
    grInfo->setIComponentHandler (handler);
}

bool MultibandProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();
    return in == out && (out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo());
}

juce::AudioProcessorParameter* MultibandProcessor::getBypassParameter() const
{
    return &parameter (params::kBypass);
}
