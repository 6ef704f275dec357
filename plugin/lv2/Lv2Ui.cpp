#include "Lv2Ui.h"

#include "Lv2Plugin.h"
#include "Lv2Ports.h"

#include <cmath>
#include <limits>

Lv2Ui::Lv2Ui (Lv2Plugin& p, void* parent, Host h, float scale)
    : plugin (p),
      host (h),
      hostValue ((size_t) params::kNumParameters, std::numeric_limits<float>::quiet_NaN()),
      window (p.getProcessor(), parent, [this] (int width, int height) {
          if (host.resize != nullptr && host.resize->ui_resize != nullptr)
              host.resize->ui_resize (host.resize->handle, width, height);
      })
{
    pending.reserve (256);
    window.setHostScale (scale);
    const auto size = window.size();
    if (host.resize != nullptr && host.resize->ui_resize != nullptr)
        host.resize->ui_resize (host.resize->handle, size.getWidth(), size.getHeight());
    plugin.getProcessor().addListener (this);
}

Lv2Ui::~Lv2Ui()
{
    plugin.getProcessor().removeListener (this);
    for (int i = 0; i < params::kNumParameters; ++i)
        plugin.holdForWindow (i, false);
}

LV2UI_Widget Lv2Ui::widget() const { return window.nativeHandle(); }

void Lv2Ui::setScale (float scale) { window.setHostScale (scale); }

void Lv2Ui::portEvent (std::uint32_t port, std::uint32_t size, std::uint32_t format, const void* buffer)
{
    if (format == 0 && size == sizeof (float) && buffer != nullptr && lv2ports::isParameter (port))
        hostValue[(size_t) lv2ports::parameterOf (port)] = *static_cast<const float*> (buffer);
}

// Only the window's own changes, on the message thread, go back to the host: the audio
// thread's come from the ports themselves.
void Lv2Ui::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float)
{
    if (messageloop::isMessageThread() && juce::isPositiveAndBelow (index, params::kNumParameters))
        pending.push_back ({ Pending::Kind::value, index });
}

void Lv2Ui::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index)
{
    if (! juce::isPositiveAndBelow (index, params::kNumParameters))
        return;
    plugin.holdForWindow (index, true);
    pending.push_back ({ Pending::Kind::begin, index });
}

void Lv2Ui::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index)
{
    if (juce::isPositiveAndBelow (index, params::kNumParameters))
        pending.push_back ({ Pending::Kind::end, index });
}

// A session saved before the ports existed holds its settings in the state alone, and its
// ports sit at their defaults; the first idle call tells the host the state's values.
void Lv2Ui::tellHostOfStateSettings()
{
    told = true;
    auto& parameters = plugin.parameters();
    for (int i = 0; i < parameters.size(); ++i)
    {
        // The host's own bypass may be what holds the bypass on; its port stays the user's.
        if (i == parameters.bypassIndex())
            continue;
        const float known = hostValue[(size_t) i];
        if (! std::isnan (known) && std::abs (known - parameters.plain (i)) > 1.0e-4f * (1.0f + std::abs (known)))
            write (i);
    }
}

void Lv2Ui::write (int index)
{
    float value = plugin.parameters().plain (index);
    // Several changes within one idle period send the latest value once.
    if (hostValue[(size_t) index] == value)
        return;
    hostValue[(size_t) index] = value;
    host.write (host.controller, lv2ports::parameterPort (index), sizeof (float), 0, &value);
}

void Lv2Ui::touch (int index, bool grabbed)
{
    if (host.touch != nullptr && host.touch->touch != nullptr)
        host.touch->touch (host.touch->handle, lv2ports::parameterPort (index), grabbed);
}

void Lv2Ui::flush()
{
    // Taken whole first: a write may make the host call back into us.
    auto batch = std::move (pending);
    pending.clear();
    pending.reserve (256);
    for (const auto& p : batch)
    {
        switch (p.kind)
        {
            case Pending::Kind::begin: touch (p.index, true); break;
            case Pending::Kind::value: write (p.index); break;
            case Pending::Kind::end:
                touch (p.index, false);
                plugin.holdForWindow (p.index, false);
                break;
        }
    }
}

int Lv2Ui::idle()
{
    messageLoop.dispatchPending();
    if (! told)
        tellHostOfStateSettings();
    flush();
    return 0;
}
