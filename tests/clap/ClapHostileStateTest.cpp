// Saved states from a damaged session or a crafted preset, given to the built CLAP through
// state.load as a host gives them: refused, the settings as they were.
#include "ClapHost.h"
#include "HostileStates.h"

#include <gtest/gtest.h>

namespace claphostilestate
{
using hostilestates::Shape;

void expectRefusedKeepingTheSettings (const std::vector<std::uint8_t>& bytes)
{
    ClapHost::Instance instance (builtPlugin());
    ASSERT_TRUE (instance.created());
    instance.set ("out", -3.0);
    instance.flush();
    const auto before = instance.save();
    EXPECT_FALSE (instance.load (bytes, 65536));
    EXPECT_EQ (instance.get ("out"), -3.0);
    EXPECT_EQ (instance.save(), before);
}

class ClapHostileState : public ::testing::TestWithParam<Shape> {};

TEST_P (ClapHostileState, RefusedKeepingTheSettings) { expectRefusedKeepingTheSettings (hostilestates::wrap (GetParam().xml)); }

INSTANTIATE_TEST_SUITE_P (Shapes, ClapHostileState, ::testing::ValuesIn (hostilestates::refusedShapes()),
                          [] (const auto& shape) { return std::string (shape.param.name); });

TEST (ClapHostileState, ForeignBytesRefusedKeepingTheSettings)
{
    ClapHost::Instance source (builtPlugin());
    ASSERT_TRUE (source.created());
    for (const auto& [name, bytes] : hostilestates::foreignBytes (source.save()))
    {
        SCOPED_TRACE (name);
        expectRefusedKeepingTheSettings (bytes);
    }
}

TEST (ClapHostileState, OddButSoundShapesLoad)
{
    for (const auto& shape : hostilestates::acceptedShapes())
    {
        ClapHost::Instance instance (builtPlugin());
        ASSERT_TRUE (instance.created());
        EXPECT_TRUE (instance.load (hostilestates::wrap (shape.xml), 65536)) << shape.name;
        EXPECT_EQ (instance.get ("out"), 6.0) << shape.name;
    }
}
} // namespace claphostilestate
