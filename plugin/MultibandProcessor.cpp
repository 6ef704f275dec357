#include "MultibandProcessor.h"

#include "Decibels.h"
#include "SavedState.h"
#include "toolkit/ScaledEditor.h"
#include "views/MultibandEditor.h"

namespace
{
constexpr int kLinkIntervalMs = 33;
} // namespace

juce::AudioProcessor::BusesProperties MultibandProcessor::stereoBuses()
{
    return BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

MultibandProcessor::MultibandProcessor()
    : juce::AudioProcessor (stereoBuses()),
      apvts (*this, nullptr, savedstate::kRootType, layout()),
      grInfo ([this] { return hostGainReductionDb(); })
{
    for (int b = 0; b < ids::kNumBands; ++b)
    {
        const int n = b + 1;
        thrParam[b] = apvts.getRawParameterValue (ids::numbered (ids::kThr, n));
        attParam[b] = apvts.getRawParameterValue (ids::numbered (ids::kAtt, n));
        relParam[b] = apvts.getRawParameterValue (ids::numbered (ids::kRel, n));
        lvlParam[b] = apvts.getRawParameterValue (ids::numbered (ids::kLvl, n));
        bypParam[b] = apvts.getRawParameterValue (ids::numbered (ids::kByp, n));
        soloParam[b] = apvts.getRawParameterValue (ids::numbered (ids::kSolo, n));
    }
    for (int c = 0; c < ids::kNumCrossovers; ++c)
        xoParam[c] = apvts.getRawParameterValue (ids::numbered (ids::kXo, c + 1));

    ratioParam = apvts.getRawParameterValue (ids::kRatio);
    dryParam = apvts.getRawParameterValue (ids::kDry);
    outParam = apvts.getRawParameterValue (ids::kOut);
    linkParam = apvts.getRawParameterValue (ids::kLink);
    autoParam = apvts.getRawParameterValue (ids::kAuto);
    bypassParam = apvts.getRawParameterValue (ids::kBypass);
    lvlAllParam = apvts.getRawParameterValue (ids::kLevelAll);

    savedstate::initialise (apvts);

    startTimer (kLinkIntervalMs);
}

MultibandProcessor::~MultibandProcessor()
{
    stopTimer();
}

const juce::String MultibandProcessor::getName() const { return "QF Braidwell"; }

void MultibandProcessor::prepareToPlay (double newSampleRate, int)
{
    engine.prepare (newSampleRate, readParameters());
    setLatencySamples (0);
}

void MultibandProcessor::releaseResources() {}

void MultibandProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    engine.process (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), buffer.getNumSamples(), readParameters());
}

EngineParameters MultibandProcessor::readParameters() const noexcept
{
    EngineParameters p;
    for (int b = 0; b < ids::kNumBands; ++b)
    {
        p.thr[b] = thrParam[b]->load();
        p.att[b] = attParam[b]->load();
        p.rel[b] = relParam[b]->load();
        p.lvl[b] = lvlParam[b]->load();
        p.byp[b] = bypParam[b]->load();
        p.solo[b] = soloParam[b]->load();
    }
    for (int c = 0; c < ids::kNumCrossovers; ++c)
        p.xo[c] = xoParam[c]->load();
    p.ratio = ratioParam->load();
    p.link = linkParam->load();
    p.autoRelease = autoParam->load();
    p.dry = dryParam->load();
    p.out = outParam->load();
    p.lvlAll = lvlAllParam->load();
    p.bypass = bypassParam->load();
    return p;
}

float MultibandProcessor::hostGainReductionDb() const noexcept
{
    if (bypassParam->load() > 0.5f)
        return 0.0f;
    float reduction = 0.0f;
    for (const auto& gr : bandGainReductionDb)
        reduction = std::max (reduction, gr.load());
    return reduction;
}

double MultibandProcessor::getTailLengthSeconds() const { return 0.0; }
bool MultibandProcessor::acceptsMidi() const { return false; }
bool MultibandProcessor::producesMidi() const { return false; }

juce::AudioProcessorEditor* MultibandProcessor::createEditor()
{
    // Hosts get the window through the size wrapper; the multiband editor itself never
    // knows it is scaled.
    return new qf::ScaledEditor (*this, MultibandEditor::create (*this).release());
}

bool MultibandProcessor::hasEditor() const { return true; }
int MultibandProcessor::getNumPrograms() { return 1; }
int MultibandProcessor::getCurrentProgram() { return 0; }
void MultibandProcessor::setCurrentProgram (int) {}
const juce::String MultibandProcessor::getProgramName (int) { return {}; }
void MultibandProcessor::changeProgramName (int, const juce::String&) {}

void MultibandProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    savedstate::write (apvts, destData);
}

void MultibandProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    savedstate::read (apvts, data, sizeInBytes);
    // Restored thresholds are not a user's move: the link only re-snapshots them.
    thresholdLink.invalidate();
}

juce::VST3ClientExtensions* MultibandProcessor::getVST3ClientExtensions() { return &grInfo; }

int32_t MultibandProcessor::queryIEditController (const Steinberg::TUID iid, void** obj)
{
    return grInfo.queryIEditController (iid, obj);
}

void MultibandProcessor::setIComponentHandler (Steinberg::FUnknown* handler)
{
    grInfo.setIComponentHandler (handler);
}

bool MultibandProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();
    return in == out && (out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo());
}

juce::AudioProcessorParameter* MultibandProcessor::getBypassParameter() const
{
    return apvts.getParameter (ids::kBypass);
}

void MultibandProcessor::timerCallback() { linkThresholds(); }

void MultibandProcessor::linkThresholds()
{
    float current[ids::kNumBands];
    for (int b = 0; b < ids::kNumBands; ++b)
        current[b] = thrParam[b]->load();

    thresholdLink.tick (current, linkParam->load() > 0.5f, [this] (int band, float db) {
        if (auto* parameter = apvts.getParameter (ids::numbered (ids::kThr, band + 1)))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (db));
    });
}
