#pragma once

#include "HostParameters.h"
#include "InputsToOutputs.h"
#include "Lv2InlineDisplay.h"
#include "Lv2Ports.h"
#include "MessageLoop.h"
#include "MultibandProcessor.h"

#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <array>
#include <atomic>
#include <memory>

// One instance of the plug-in in an LV2 host: the processor behind the ports. A port's
// value is applied when it changes, so a session's ports, the saved state and the window
// agree without the plug-in ever writing its own inputs.
class Lv2Plugin
{
public:
    // Null for a sample rate that is not positive.
    static std::unique_ptr<Lv2Plugin> create (double sampleRate, const LV2_Feature* const* features);
    ~Lv2Plugin();

    void connect (std::uint32_t port, void* data) noexcept;
    void activate();
    // The host's audio thread: no allocation, no lock of ours, no log.
    void run (std::uint32_t numSamples) noexcept;

    LV2_State_Status save (LV2_State_Store_Function store, LV2_State_Handle handle);
    LV2_State_Status restore (LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle);

    MultibandProcessor& getProcessor() noexcept { return *processor; }
    Lv2InlineDisplay& inlineDisplay() noexcept { return display; }
    HostParameters& parameters() noexcept { return hostParameters; }

    // While the window holds a parameter (a drag), its port's changes are the window's own
    // values coming back late from the host and are passed over. Message thread.
    void holdForWindow (int parameterIndex, bool held) noexcept;

    // The key the state is saved under: the earlier release's, so its sessions load.
    static std::string stateKey();

private:
    Lv2Plugin (double sampleRate, const LV2_URID_Map* map, int maxBlock, const LV2_Inline_Display* queueDraw);
    void applyPorts() noexcept;
    void applyBypass (bool portChanged, bool enabledChanged) noexcept;
    void writeMeters (std::uint32_t numSamples) noexcept;

    static constexpr int kChannels = 2;

    messageloop::Instance messageLoop;
    messageloop::Owned<MultibandProcessor> processor;
    HostParameters hostParameters { *processor };
    const int maxBlock;
    LV2_URID stateKeyUrid = 0, atomString = 0;

    std::array<float*, 4> audio {};
    qf::InputsToOutputs inputs;
    // By the parameter table's index. Null for a port the host left unconnected (one of a
    // later release is optional): its parameter follows the state and the window.
    std::array<const float*, params::kNumParameters> controls {};
    // What each port held at the last block; a port is applied only when this changes.
    // It starts at the defaults: a session from before the ports existed leaves them at
    // their defaults, and its saved state must win.
    std::array<float, params::kNumParameters> lastSeen {};
    std::array<std::atomic<bool>, params::kNumParameters> heldByWindow {};
    std::array<float*, lv2ports::kNumMeters> meters {};
    Lv2InlineDisplay display;
    float* latencyPort = nullptr;
    const float* enabledPort = nullptr;
    float lastEnabled = 1.0f;
    bool startPending = true;
    juce::MidiBuffer noMidi;
};
