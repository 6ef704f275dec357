#pragma once

#include <lilv/lilv.h>
#include <lv2/urid/urid.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// A small LV2 host on lilv, the library most LV2 hosts are built on: it finds the built
// bundle through LV2_PATH, maps URIDs, owns one instance with a buffer for every port,
// and saves and restores state as hosts do. No JUCE and none of the plug-in's code.
class LilvHost
{
public:
    LilvHost();
    ~LilvHost();

    const LilvPlugin* plugin() const { return found; }
    LilvWorld* world() const { return lilvWorld; }
    LV2_URID_Map* map() { return &mapFeature; }
    const LV2_Feature* const* features() const { return featureList.data(); }

    // One running instance of the plug-in, stereo, its control ports at their defaults.
    class Instance
    {
    public:
        // `extraFeatures`: features of the host's beyond the URID map, such as Ardour's.
        // `unconnected`: symbols of control ports the host leaves unconnected, as it may
        // any port described as optional.
        Instance (LilvHost& host, double sampleRate, const std::vector<const LV2_Feature*>& extraFeatures = {},
                  const std::set<std::string>& unconnected = {});
        ~Instance();

        void set (const std::string& symbol, float value);
        float get (const std::string& symbol) const;
        // Processes a stereo block in place (left, right); ports keep their values.
        void run (float* left, float* right, int numSamples);
        // With the buffers given to the audio ports, as a host may share them between ports.
        void run (const float* const* inputs, float* const* outputs, int numSamples);
        void activate();

        // The state as a host saves it, as Turtle.
        std::string saveState();
        // Restores a state as a host does: port values it holds go to the ports.
        bool restore (const LilvState* state);

        LilvInstance* lilv() const { return instance; }
        uint32_t portIndex (const std::string& symbol) const;

    private:
        LilvHost& host;
        LilvInstance* instance = nullptr;
        std::vector<float> controls;
        std::vector<float> audioIn[2], audioOut[2];
        std::vector<uint32_t> audioInPorts, audioOutPorts;
        std::map<std::string, uint32_t> bySymbol;
        std::vector<unsigned char> atomIn, atomOut;
    };

    std::string uri (const char* suffix = "") const;

private:
    static LV2_URID mapUri (LV2_URID_Map_Handle, const char* uri);
    static const char* unmapUri (LV2_URID_Unmap_Handle, LV2_URID urid);

    LilvWorld* lilvWorld = nullptr;
    const LilvPlugin* found = nullptr;
    std::vector<std::string> uris;
    LV2_URID_Map mapFeature {};
    LV2_URID_Unmap unmapFeature {};
    LV2_Feature mapEntry {}, unmapEntry {};
    std::vector<const LV2_Feature*> featureList;
};
