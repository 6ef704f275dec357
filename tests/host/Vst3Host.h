#pragma once

#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A small VST3 host on the SDK's interfaces alone: loads a built .vst3 bundle with dlopen
// as hosts do, makes its audio component and drives it through IComponent and
// IAudioProcessor, with parameter changes and a process context in every block; saves
// and restores the component's state, and reads parameters through the edit controller
// the component names. No JUCE and none of the plug-in's code; nothing it does inside
// process() allocates.
class Vst3Host
{
public:
    explicit Vst3Host (const std::string& bundle);
    ~Vst3Host();
    Vst3Host (const Vst3Host&) = delete;
    Vst3Host& operator= (const Vst3Host&) = delete;

    // Why the module could not be used, empty when it can.
    const std::string& error() const noexcept { return problem; }
    Steinberg::IPluginFactory* factory() const noexcept { return pluginFactory; }

    // A parameter's VST3 id from its ID ("thr1"): what JUCE's wrapper derives from it.
    static Steinberg::Vst::ParamID idOf (const std::string& parameterId);

    class Controller;

    // One audio component with stereo buses, initialised; inactive until start().
    class Instance
    {
    public:
        explicit Instance (Vst3Host& host);
        ~Instance();
        Instance (const Instance&) = delete;
        Instance& operator= (const Instance&) = delete;

        bool created() const noexcept { return processor != nullptr; }

        // Stops if running, then sets up for the rate and largest block, activates and
        // starts processing, as a host does when playback starts or a setting changes.
        bool start (double sampleRate, std::int32_t maxSamplesPerBlock);
        // setProcessing (false) and (true) again: what hosts do at a transport stop.
        void pause();
        void stop();

        // A change for the next process(), normalised, at a sample of its block.
        void set (const std::string& id, double normalised, std::int32_t offset = 0);

        // One process() call, in place (left, right) or with separate buffers.
        Steinberg::tresult process (float* left, float* right, std::int32_t frames);
        Steinberg::tresult process (const float* const* in, float* const* out, std::int32_t frames);

        // The component's state as a host stores it in a project; empty if it gave none.
        std::vector<std::uint8_t> save();
        // Gives the component a stored state, as a host opening a project does.
        bool load (const std::vector<std::uint8_t>& bytes);

    private:
        Steinberg::Vst::IComponent* component = nullptr;
        Steinberg::Vst::IAudioProcessor* processor = nullptr;
        bool active = false, processing = false;
        double rate = 48000.0;
        std::int64_t position = 0;
        Steinberg::Vst::ProcessContext context {};

        static constexpr int kMaxQueues = 64, kMaxPoints = 16;
        // The SDK's interfaces have no virtual destructor: they are released, never deleted.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
        struct Queue : Steinberg::Vst::IParamValueQueue
        {
            Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void**) override;
            Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
            Steinberg::uint32 PLUGIN_API release() override { return 1; }
            Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return id; }
            Steinberg::int32 PLUGIN_API getPointCount() override { return count; }
            Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& offset, Steinberg::Vst::ParamValue& value) override;
            Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32 offset, Steinberg::Vst::ParamValue value, Steinberg::int32& index) override;

            Steinberg::Vst::ParamID id = 0;
            Steinberg::int32 count = 0;
            std::array<std::pair<Steinberg::int32, Steinberg::Vst::ParamValue>, kMaxPoints> points {};
        };
        // Room for every change of a block, taken from fixed storage.
        struct Changes : Steinberg::Vst::IParameterChanges
        {
            Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void**) override;
            Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
            Steinberg::uint32 PLUGIN_API release() override { return 1; }
            Steinberg::int32 PLUGIN_API getParameterCount() override { return count; }
            Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override;
            Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID& id, Steinberg::int32& index) override;
            void clear() noexcept { count = 0; }

            Steinberg::int32 count = 0;
            std::array<Queue, kMaxQueues> queues {};
        };
#pragma GCC diagnostic pop
        Changes changesIn, changesOut;
        Steinberg::IPluginFactory* madeBy = nullptr;
        friend class Vst3Host::Controller;
    };

    // The edit controller of an instance, made from the class its component names and
    // connected to it both ways, as hosts do; it has the component's state at creation.
    class Controller
    {
    public:
        explicit Controller (Instance& instance);
        ~Controller();
        Controller (const Controller&) = delete;
        Controller& operator= (const Controller&) = delete;

        bool created() const noexcept { return controller != nullptr; }

        struct Parameter
        {
            std::string title, units;
            std::int32_t stepCount;
            double defaultNormalised;
            std::int32_t flags;
        };
        std::optional<Parameter> parameter (const std::string& id) const;
        // The controller's text of a normalised value, and its value of a text.
        std::string text (const std::string& id, double normalised) const;
        std::optional<double> normalised (const std::string& id, const std::string& text) const;
        double get (const std::string& id) const;
        // The component's state, as a host hands it over after loading a project.
        bool setComponentState (const std::vector<std::uint8_t>& bytes);

    private:
        Steinberg::Vst::IEditController* controller = nullptr;
        Steinberg::Vst::IConnectionPoint* controllerSide = nullptr;
        Steinberg::Vst::IConnectionPoint* componentSide = nullptr;
    };

private:
    void* module = nullptr;
    bool (*leave)() = nullptr;
    Steinberg::IPluginFactory* pluginFactory = nullptr;
    std::string problem;
};
