#include "ViewsTestSupport.h"

#include "FactoryPresets.h"
#include "JuceMessageQueue.h"
#include "TemporaryFolder.h"

#include <cmath>
#include <cstdlib>
#include <dlfcn.h>

void setReal (MultibandProcessor& p, const juce::String& id, float value)
{
    auto* parameter = p.apvts.getParameter (id);
    jassert (parameter != nullptr);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void applySettings (MultibandProcessor& p, const juce::String& presetName, const Settings& settings)
{
    if (const auto* preset = findFactoryPreset (presetName))
        for (const auto& entry : preset->snapshot().entries)
            setReal (p, entry.id, entry.value);
    for (const auto& [id, value] : settings)
        setReal (p, id, value);
}

float getReal (MultibandProcessor& p, const juce::String& id)
{
    const auto* parameter = p.apvts.getParameter (id);
    return parameter->convertFrom0to1 (parameter->getValue());
}

ScopedConfigHome::ScopedConfigHome (Home kind)
    : root (createTemporaryFolder ("qf-views-")),
      home (kind == Home::blocked ? root.getChildFile ("blocker").getChildFile ("config") : root.getChildFile ("config"))
{
    if (kind == Home::blocked)
        root.getChildFile ("blocker").replaceWithText ("a regular file");
    if (const char* old = std::getenv ("XDG_CONFIG_HOME"))
    {
        hadPrevious = true;
        previous = old;
    }
    setenv ("XDG_CONFIG_HOME", home.getFullPathName().toRawUTF8(), 1);
}

ScopedConfigHome::~ScopedConfigHome()
{
    if (hadPrevious)
        setenv ("XDG_CONFIG_HOME", previous.c_str(), 1);
    else
        unsetenv ("XDG_CONFIG_HOME");
    root.deleteRecursively();
}

void ScopedConfigHome::store (const juce::String& content) const
{
    sizeFile().getParentDirectory().createDirectory();
    sizeFile().replaceWithText (content);
}

void playMusicLike (MultibandProcessor& p, int blocks, const std::function<void (int)>& afterBlock, float rightGain)
{
    p.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    juce::Random random (3);
    for (int n = 0; n < blocks; ++n)
    {
        for (int i = 0; i < 512; ++i)
        {
            const double t = (n * 512 + i) / 48000.0;
            const float sample = 0.5f * (float) std::sin (2 * M_PI * 70 * t) + 0.2f * (float) std::sin (2 * M_PI * 1500 * t)
                               + 0.05f * (float) std::sin (2 * M_PI * 7000 * t) + 0.1f * (random.nextFloat() - 0.5f);
            block.setSample (0, i, sample);
            block.setSample (1, i, sample * rightGain);
        }
        p.processBlock (block, midi);
        if (afterBlock != nullptr)
            afterBlock (n);
    }
}

juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> where, int modifiers)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (source, where, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | modifiers),
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, where, now, 1, false);
}

int dispatchPendingMessages()
{
    int dispatched = 0;
    while (dispatched < 1000 && juceloop::dispatchNextMessage())
        ++dispatched;
    return dispatched;
}

namespace
{
int xErrors = 0;

int countXError (void*, void*)
{
    ++xErrors;
    return 0;
}
} // namespace

int hostXErrors()
{
    return xErrors;
}

void installHostXErrorHandler()
{
    using Handler = int (*) (void*, void*);
    using SetHandler = Handler (*) (Handler);
    static void* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (x11 == nullptr)
        x11 = dlopen ("libX11.so.6", RTLD_LAZY);
    if (x11 != nullptr)
        if (auto set = reinterpret_cast<SetHandler> (dlsym (x11, "XSetErrorHandler")))
            set (countXError);
}
