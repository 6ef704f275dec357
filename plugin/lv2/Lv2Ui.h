#pragma once

#include "EmbeddedWindow.h"
#include "MessageLoop.h"

#include <lv2/ui/ui.h>

#include <vector>

class Lv2Plugin;

// The plug-in's window as an LV2 X11 UI, on the plugin instance it is given (instance
// access). Every change the window makes to a parameter (a control, the threshold link,
// A/B, a preset, undo) goes to the host as a write to its port, between touch calls for
// a drag, so the host's port, its automation and the sound agree. On opening, the ports
// of a session the host loaded from an older release learn the settings the state holds.
class Lv2Ui : private juce::AudioProcessorListener
{
public:
    struct Host
    {
        LV2UI_Write_Function write = nullptr;
        LV2UI_Controller controller = nullptr;
        const LV2UI_Resize* resize = nullptr; // may be null
        const LV2UI_Touch* touch = nullptr;   // may be null
    };

    Lv2Ui (Lv2Plugin& plugin, void* parent, Host host, float scale);
    ~Lv2Ui() override;

    LV2UI_Widget widget() const;
    void portEvent (std::uint32_t port, std::uint32_t size, std::uint32_t format, const void* buffer);
    int idle();
    void setScale (float scale);

private:
    struct Pending
    {
        enum class Kind { value, begin, end } kind;
        int index;
    };

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override;
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void tellHostOfStateSettings();
    void flush();
    void write (int index);
    void touch (int index, bool grabbed);

    messageloop::HostDriven messageLoop;
    Lv2Plugin& plugin;
    Host host;
    std::vector<Pending> pending;
    std::vector<float> hostValue; // what the host last told of each parameter's port; NaN: not yet
    bool told = false;
    EmbeddedWindow window;
};
