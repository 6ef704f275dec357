/*
 * Answers the host's queries for two extension interfaces and keeps the channel's key and name up
 * to date. The host passes in a component handler, from which a context provider is obtained and
 * held. The channel is read at once, again whenever the host reports a change, and by timer while
 * a provider is held. The key is atomic and the name sits behind a spin lock, so they can be read
 * while a refresh stores new ones.
 */
#include "GainReductionInfo.h"

namespace qf
{
namespace
{
constexpr Steinberg::tresult kOk = Steinberg::kResultOk;
constexpr Steinberg::tresult kNoInterface = Steinberg::kNoInterface;
constexpr float kReportFloorDb = 0.05f;
constexpr int kRefreshIntervalMs = 1000;
constexpr int kContextStringChars = 160;

juce::String readContextString (Presonus::IContextInfoProvider& provider, Steinberg::FIDString key)
{
    // The provider is offered 159 of the 160 zeroed characters, so a string that fills them still
    // ends in a zero.
    Steinberg::Vst::TChar text[kContextStringChars] = {};
    if (provider.getContextInfoString (text, kContextStringChars - 1, key) != kOk)
        return {};
    return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (text)));
}
} // namespace

GainReductionInfo::GainReductionInfo (std::function<float()> source) : gainReduction (std::move (source)) {}

GainReductionInfo::~GainReductionInfo()
{
    // The timer stops first, so no refresh can use the provider after its reference is given back.
    stopTimer();
    if (contextProvider != nullptr)
        contextProvider->release();
}

int32_t GainReductionInfo::queryIEditController (const Steinberg::TUID iid, void** obj)
{
    if (Steinberg::FUnknownPrivate::iidEqual (iid, Presonus::IGainReductionInfo_iid))
    {
        *obj = static_cast<Presonus::IGainReductionInfo*> (this);
        return kOk;
    }
    if (Steinberg::FUnknownPrivate::iidEqual (iid, Presonus::IContextInfoHandler_iid))
    {
        *obj = static_cast<Presonus::IContextInfoHandler*> (this);
        return kOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

Steinberg::tresult PLUGIN_API GainReductionInfo::queryInterface (const Steinberg::TUID iid, void** obj)
{
    // Both interfaces derive from FUnknown, so the cast must go through one of them, and the same
    // one each time, since hosts compare FUnknown pointers to identify an object.
    if (Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::FUnknown_iid))
    {
        *obj = static_cast<Presonus::IGainReductionInfo*> (this);
        return kOk;
    }
    return queryIEditController (iid, obj);
}

Steinberg::uint32 PLUGIN_API GainReductionInfo::addRef() { return 1000; }
Steinberg::uint32 PLUGIN_API GainReductionInfo::release() { return 1000; }

double PLUGIN_API GainReductionInfo::getGainReductionValueInDb()
{
    // A reduction of 6.0 is reported as -6.0. No source, or a NaN from it, gives 0.
    if (gainReduction)
    {
        const float reduction = gainReduction();
        if (reduction > kReportFloorDb)
            return -(double) reduction;
    }
    return 0.0;
}

void GainReductionInfo::setIComponentHandler (Steinberg::FUnknown* handler)
{
    // The old reference is dropped before the new handler is asked, so a null handler or one
    // without a provider leaves none held.
    if (contextProvider != nullptr)
    {
        contextProvider->release();
        contextProvider = nullptr;
    }

    if (handler != nullptr)
    {
        void* provider = nullptr;
        // A successful query adds a reference, which the next handler change or the destructor
        // releases.
        if (handler->queryInterface (Presonus::IContextInfoProvider_iid, &provider) == kOk && provider != nullptr)
            contextProvider = static_cast<Presonus::IContextInfoProvider*> (provider);
    }

    refreshChannel();

    if (contextProvider != nullptr)
        startTimer (kRefreshIntervalMs);
    else
        stopTimer();
}

void PLUGIN_API GainReductionInfo::notifyContextInfoChange() { refreshChannel(); }

void GainReductionInfo::timerCallback() { refreshChannel(); }

void GainReductionInfo::refreshChannel()
{
    if (contextProvider == nullptr)
        return;

    auto id = readContextString (*contextProvider, "id");
    auto name = readContextString (*contextProvider, "name");

    if (id.isEmpty())
    {
        // Index 0 is a valid channel, so -1 marks one that was not filled in. Index 3 becomes
        // "#3".
        Steinberg::int32 index = -1;
        if (contextProvider->getContextInfoValue (index, "index") == kOk && index >= 0)
            id = "#" + juce::String (index);
    }

    if (id.isEmpty())
    {
        channelKey.store (0);
    }
    else
    {
        const int hash = id.hashCode();
        // 0 means unknown, so an id that happens to hash to 0 is stored as 1.
        channelKey.store (hash == 0 ? 1 : hash);
    }

    const juce::SpinLock::ScopedLockType lock (channelNameLock);
    // The swap keeps the lock's hold short. The old text is freed after the lock opens, because
    // name was declared before it.
    channelName.swapWith (name);
}

juce::String GainReductionInfo::getChannelName() const
{
    const juce::SpinLock::ScopedLockType lock (channelNameLock);
    return channelName;
}
} // namespace qf
