// A VST3 module as a host first meets it, for a system the plug-in is installed on: loads
// the bundle's library, enters the module, reads its factory and makes its audio
// component (the plug-in's processor comes up), then leaves the module. Exit status 0
// when all of that works.
#include "Vst3Host.h"

#include <cstdio>
#include <cstring>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s PLUGIN.vst3\n", argv[0]);
        return 2;
    }
    Vst3Host host (argv[1]);
    if (! host.error().empty())
    {
        std::printf ("%s\n", host.error().c_str());
        return 1;
    }
    Steinberg::PFactoryInfo info {};
    host.factory()->getFactoryInfo (&info);
    std::printf ("%s: %s, %d classes\n", argv[1], info.vendor, (int) host.factory()->countClasses());
    for (Steinberg::int32 i = 0; i < host.factory()->countClasses(); ++i)
    {
        Steinberg::PClassInfo classInfo {};
        host.factory()->getClassInfo (i, &classInfo);
        std::printf ("  %s (%s)\n", classInfo.name, classInfo.category);
    }
    const bool made = Vst3Host::Instance (host).created();
    std::printf ("%s\n", made ? "its audio component was made: ok" : "no audio component: NOT as expected");
    return made ? 0 : 1;
}
