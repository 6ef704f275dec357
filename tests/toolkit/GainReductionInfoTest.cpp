/*
 * Checks how a plug-in reports gain reduction to a host and learns its mixer channel from it. A
 * fake handler hands out a fake provider through queryInterface, and the object under test reads
 * the channel id, index and name from that provider. The fakes count references, so the tests can
 * also prove that a provider is held while in use and given back once. They live on the stack and
 * must outlive the object that holds them.
 */
#include "GainReductionInfo.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// The interfaces have virtual functions but no virtual destructor, which is usual for
// reference-counted ones. The fakes are never deleted through a base pointer.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor")

// A host's context-info provider: counts references, answers from its own table.
struct FakeProvider : Presonus::IContextInfoProvider
{
    // An empty string stands for a value the host does not supply, and the getter then reports
    // failure instead of returning empty text.
    juce::String id, name;
    Steinberg::int32 index = -1;
    bool hasIndex = false;
    // refs rises and falls with the holders, while releases only grows. One release too many
    // therefore shows even if refs alone looked plausible.
    int refs = 0, releases = 0;

    Steinberg::tresult PLUGIN_API getContextInfoValue (Steinberg::int32& value, Steinberg::FIDString key) override
    {
        // On failure value is left unwritten, so a caller must look at the result code first.
        if (std::strcmp (key, "index") != 0 || ! hasIndex)
            return Steinberg::kResultFalse;
        value = index;
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API getContextInfoString (Steinberg::Vst::TChar* text, Steinberg::int32 maxChars, Steinberg::FIDString key) override
    {
        const juce::String* source = std::strcmp (key, "id") == 0 ? &id : std::strcmp (key, "name") == 0 ? &name : nullptr;
        if (source == nullptr || source->isEmpty())
            return Steinberg::kResultFalse;
        // The limit is passed in bytes, hence the factor of two for 16-bit characters.
        source->copyToUTF16 (reinterpret_cast<juce::CharPointer_UTF16::CharType*> (text), (size_t) (maxChars + 1) * 2);
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void** obj) override
    {
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return (Steinberg::uint32) ++refs; }
    Steinberg::uint32 PLUGIN_API release() override
    {
        // Reaching zero deletes nothing, because the test owns the provider and still reads its
        // counters afterwards.
        ++releases;
        return (Steinberg::uint32) --refs;
    }
};

// A host's component handler that offers the provider through queryInterface.
struct FakeHandler : Steinberg::FUnknown
{
    FakeProvider* provider = nullptr;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID requested, void** obj) override
    {
        if (provider != nullptr && Steinberg::FUnknownPrivate::iidEqual (requested, Presonus::IContextInfoProvider_iid))
        {
            // An interface handed out by queryInterface carries a reference that the receiver must
            // release. This is the one the tests later count.
            provider->addRef();
            *obj = provider;
            return Steinberg::kResultOk;
        }
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    // The count is constant because the handler's lifetime is its scope in the test.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
};

JUCE_END_IGNORE_WARNINGS_GCC_LIKE

TEST (GainReductionInfo, ReportsNegativeDbAboveTheFloor)
{
    // The floor lies at 0.05 and belongs to the silent side: 0.05 reports 0, while 0.06 reports
    // -0.06. The sign flips, since the feed gives reduction as a positive amount.
    const struct { float reduction; double reported; } cases[] = { { 0.0f, 0.0 }, { 0.04f, 0.0 }, { 0.05f, 0.0 }, { 0.06f, -0.06 }, { 6.0f, -6.0 } };
    for (const auto& c : cases)
    {
        qf::GainReductionInfo info ([&] { return c.reduction; });
        // The tolerance absorbs the step from float to double, as 0.06f is not exactly 0.06.
        EXPECT_NEAR (info.getGainReductionValueInDb(), c.reported, 1e-6) << c.reduction;
    }
    // A missing feed must read as no reduction rather than be called.
    qf::GainReductionInfo unset (nullptr);
    EXPECT_EQ (unset.getGainReductionValueInDb(), 0.0);
}

TEST (GainReductionInfo, InterfaceLookup)
{
    qf::GainReductionInfo info ([] { return 0.0f; });
    void* obj = &info;

    EXPECT_EQ (info.queryIEditController (Presonus::IGainReductionInfo_iid, &obj), Steinberg::kResultOk);
    // With several interface bases, each base can sit at its own address. Comparing with the cast
    // pointer proves that the right one was stored, not merely the object's start.
    EXPECT_EQ (obj, static_cast<Presonus::IGainReductionInfo*> (&info));
    EXPECT_EQ (info.queryIEditController (Presonus::IContextInfoHandler_iid, &obj), Steinberg::kResultOk);
    EXPECT_EQ (obj, static_cast<Presonus::IContextInfoHandler*> (&info));

    // The base interface only through queryInterface.
    EXPECT_EQ (info.queryIEditController (Steinberg::FUnknown_iid, &obj), Steinberg::kNoInterface);
    // obj still held the handler pointer from the query before, so null shows that a failed lookup
    // clears it.
    EXPECT_EQ (obj, nullptr);
    EXPECT_EQ (info.queryInterface (Steinberg::FUnknown_iid, &obj), Steinberg::kResultOk);
    // Both interfaces derive from FUnknown, so the lookup has to settle on one of them for the
    // base.
    EXPECT_EQ (obj, static_cast<Presonus::IGainReductionInfo*> (&info));

    // A non-null start is needed again, or the null check below would prove nothing.
    obj = &info;
    EXPECT_EQ (info.queryInterface (Presonus::IContextInfoProvider_iid, &obj), Steinberg::kNoInterface);
    EXPECT_EQ (obj, nullptr);

    // The fixed number shows that reference counting does not control this object's lifetime, so
    // it can live on the stack.
    EXPECT_EQ (info.addRef(), 1000u);
    EXPECT_EQ (info.release(), 1000u);
}

TEST (GainReductionInfo, ChannelContextFromTheHost)
{
    // keyOf is the text whose hash should become the channel key: the id if there is one,
    // otherwise # and the index, as in #3. Empty means the key stays 0.
    const struct { const char* name; const char* id; const char* channelName; bool hasIndex; int index; juce::String keyOf; } cases[] = {
        { "id and name", "track-7", "Drums", false, 0, "track-7" },
        { "index fallback", "", "Bass", true, 3, "#3" },
        { "negative index is no id", "", "Pad", true, -1, "" },
        { "no id and no index", "", "", false, 0, "" },
    };
    for (const auto& c : cases)
    {
        // Declared before info, so it is destroyed after it and is still there when info releases
        // it.
        FakeProvider provider;
        provider.id = c.id;
        provider.name = c.channelName;
        provider.hasIndex = c.hasIndex;
        provider.index = c.index;
        FakeHandler handler;
        handler.provider = &provider;

        qf::GainReductionInfo info ([] { return 0.0f; });
        info.setIComponentHandler (&handler);
        // Zero is reserved for no channel, so a text that happens to hash to 0 is expected as 1.
        const int expectedKey = c.keyOf.isEmpty() ? 0 : (c.keyOf.hashCode() == 0 ? 1 : c.keyOf.hashCode());
        EXPECT_EQ (info.getChannelKey(), expectedKey) << c.name;
        EXPECT_EQ (info.getChannelName(), c.channelName) << c.name;
        // True even in the last case, where the provider answers nothing: holding a provider is
        // what counts, not getting data from it.
        EXPECT_TRUE (info.isRefreshing()) << c.name;

        // The handler is not set again, so the new name can only come from asking the held
        // provider once more.
        provider.name = "Renamed";
        info.notifyContextInfoChange();
        EXPECT_EQ (info.getChannelName(), "Renamed") << c.name;
    }
}

TEST (GainReductionInfo, NullHandlerAfterAValidOneReleasesTheProviderOnce)
{
    FakeProvider provider;
    provider.id = "a";
    FakeHandler handler;
    handler.provider = &provider;
    {
        qf::GainReductionInfo info ([] { return 0.0f; });
        info.setIComponentHandler (&handler);
        EXPECT_EQ (provider.refs, 1);
        info.setIComponentHandler (nullptr);
        EXPECT_EQ (provider.releases, 1);
        EXPECT_EQ (provider.refs, 0);
        EXPECT_FALSE (info.isRefreshing());

        // A handler without a provider leaves nothing held either.
        FakeHandler bare;
        info.setIComponentHandler (&bare);
        EXPECT_FALSE (info.isRefreshing());
    }
    // The destructor has now run as well, and must not release a provider that was already given
    // back.
    EXPECT_EQ (provider.releases, 1);
}

TEST (GainReductionInfo, DestructionReleasesAHeldProvider)
{
    FakeProvider provider;
    FakeHandler handler;
    handler.provider = &provider;
    {
        qf::GainReductionInfo info ([] { return 0.0f; });
        info.setIComponentHandler (&handler);
    }
    // The inner scope ended without a null handler being set, so this release came from the
    // destructor.
    EXPECT_EQ (provider.releases, 1);
    EXPECT_EQ (provider.refs, 0);
}
} // namespace
