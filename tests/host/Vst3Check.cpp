// A VST3 module as a host first meets it, for a system the plug-in is installed on: loads
// the bundle's library, enters the module, reads its factory and makes its audio
// component (the plug-in's processor comes up), then leaves the module. Exit status 0
// when all of that works.
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s PLUGIN.vst3\n", argv[0]);
        return 2;
    }
    char* real = realpath (argv[1], nullptr);
    const std::string bundle = real != nullptr ? real : argv[1];
    std::free (real);
    const auto name = bundle.substr (bundle.find_last_of ('/') + 1);
    const auto library = bundle + "/Contents/x86_64-linux/" + name.substr (0, name.size() - 5) + ".so";
    void* module = dlopen (library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
    {
        std::printf ("%s: %s\n", library.c_str(), dlerror());
        return 1;
    }
    using Entry = bool (*) (void*);
    using Exit = bool (*)();
    using GetFactory = Steinberg::IPluginFactory* (*)();
    auto enter = reinterpret_cast<Entry> (dlsym (module, "ModuleEntry"));
    auto leave = reinterpret_cast<Exit> (dlsym (module, "ModuleExit"));
    auto getFactory = reinterpret_cast<GetFactory> (dlsym (module, "GetPluginFactory"));
    if (enter == nullptr || leave == nullptr || getFactory == nullptr || ! enter (module))
    {
        std::printf ("%s: not a VST3 module\n", library.c_str());
        return 1;
    }
    bool made = false;
    if (auto* factory = getFactory())
    {
        Steinberg::PFactoryInfo info {};
        factory->getFactoryInfo (&info);
        std::printf ("%s: %s, %d classes\n", name.c_str(), info.vendor, (int) factory->countClasses());
        for (Steinberg::int32 i = 0; i < factory->countClasses(); ++i)
        {
            Steinberg::PClassInfo classInfo {};
            factory->getClassInfo (i, &classInfo);
            std::printf ("  %s (%s)\n", classInfo.name, classInfo.category);
            if (std::strcmp (classInfo.category, kVstAudioEffectClass) != 0)
                continue;
            void* component = nullptr;
            const Steinberg::TUID iid = INLINE_UID (0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802); // IComponent
            if (factory->createInstance (classInfo.cid, iid, &component) == Steinberg::kResultOk && component != nullptr)
            {
                made = true;
                static_cast<Steinberg::Vst::IComponent*> (component)->release();
            }
        }
        factory->release();
    }
    leave();
    std::printf ("%s\n", made ? "its audio component was made: ok" : "no audio component: NOT as expected");
    return made ? 0 : 1;
}
