// The LV2 entry points: the plug-in (lv2_descriptor) and its window (lv2ui_descriptor).
#include "Lv2Features.h"
#include "Lv2Plugin.h"
#include "Lv2Ui.h"

#include <lv2/atom/atom.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/options/options.h>

#include <cstring>
#include <memory>

namespace
{
Lv2Plugin& pluginOf (LV2_Handle handle) { return *static_cast<Lv2Plugin*> (handle); }
Lv2Ui& uiOf (LV2UI_Handle handle) { return *static_cast<Lv2Ui*> (handle); }

using lv2features::feature;

LV2_State_Status saveState (LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle state, uint32_t,
                            const LV2_Feature* const*)
{
    return pluginOf (handle).save (store, state);
}

LV2_State_Status restoreState (LV2_Handle handle, LV2_State_Retrieve_Function retrieve, LV2_State_Handle state, uint32_t,
                               const LV2_Feature* const*)
{
    return pluginOf (handle).restore (retrieve, state);
}

const LV2_State_Interface stateInterface { saveState, restoreState };

const LV2_Inline_Display_Interface inlineDisplayInterface { [] (LV2_Handle handle, uint32_t width, uint32_t maxHeight) {
    return pluginOf (handle).inlineDisplay().render (width, maxHeight);
} };

const void* pluginExtension (const char* uri)
{
    if (std::strcmp (uri, LV2_STATE__interface) == 0)
        return &stateInterface;
    if (std::strcmp (uri, QF_INLINEDISPLAY__interface) == 0)
        return &inlineDisplayInterface;
    return nullptr;
}

const LV2_Descriptor pluginDescriptor {
    JucePlugin_LV2URI,
    [] (const LV2_Descriptor*, double rate, const char*, const LV2_Feature* const* features) -> LV2_Handle {
        return Lv2Plugin::create (rate, features).release();
    },
    [] (LV2_Handle handle, uint32_t port, void* data) { pluginOf (handle).connect (port, data); },
    [] (LV2_Handle handle) { pluginOf (handle).activate(); },
    [] (LV2_Handle handle, uint32_t samples) { pluginOf (handle).run (samples); },
    [] (LV2_Handle) {},
    [] (LV2_Handle handle) { delete &pluginOf (handle); },
    pluginExtension,
};

// ui:scaleFactor from the host's options, 1 when it gives none.
float scaleFrom (const LV2_Options_Option* options, const LV2_URID_Map* map)
{
    const auto* scale = lv2features::option<float> (options, map, LV2_UI__scaleFactor, LV2_ATOM__Float);
    return scale != nullptr ? *scale : 1.0f;
}

const LV2_URID_Map* uiMap = nullptr;

uint32_t uiGetOptions (LV2_Handle, LV2_Options_Option*) { return LV2_OPTIONS_SUCCESS; }

uint32_t uiSetOptions (LV2_Handle handle, const LV2_Options_Option* options)
{
    uiOf (handle).setScale (scaleFrom (options, uiMap));
    return LV2_OPTIONS_SUCCESS;
}

const LV2UI_Idle_Interface idleInterface { [] (LV2UI_Handle handle) { return uiOf (handle).idle(); } };
// The host may size its window as it likes; the window keeps the size chosen in it.
const LV2UI_Resize resizeInterface { nullptr, [] (LV2UI_Feature_Handle, int, int) { return 0; } };
const LV2_Options_Interface optionsInterface { uiGetOptions, uiSetOptions };

const LV2UI_Descriptor uiDescriptor {
    JucePlugin_LV2URI ":UI",
    [] (const LV2UI_Descriptor*, const char*, const char*, LV2UI_Write_Function write, LV2UI_Controller controller,
        LV2UI_Widget* widget, const LV2_Feature* const* features) -> LV2UI_Handle {
        auto* plugin = const_cast<Lv2Plugin*> (feature<Lv2Plugin> (features, LV2_INSTANCE_ACCESS_URI));
        auto* parent = const_cast<void*> (feature<void> (features, LV2_UI__parent));
        if (plugin == nullptr || parent == nullptr || write == nullptr || widget == nullptr)
            return nullptr;
        uiMap = feature<LV2_URID_Map> (features, LV2_URID__map);
        Lv2Ui::Host host;
        host.write = write;
        host.controller = controller;
        host.resize = feature<LV2UI_Resize> (features, LV2_UI__resize);
        host.touch = feature<LV2UI_Touch> (features, LV2_UI__touch);
        const auto scale = scaleFrom (feature<LV2_Options_Option> (features, LV2_OPTIONS__options), uiMap);
        auto ui = std::make_unique<Lv2Ui> (*plugin, parent, host, scale);
        // No window without the host's: it may have destroyed it already.
        if (ui->widget() == nullptr)
            return nullptr;
        *widget = ui->widget();
        return ui.release();
    },
    [] (LV2UI_Handle handle) { delete &uiOf (handle); },
    [] (LV2UI_Handle handle, uint32_t port, uint32_t size, uint32_t format, const void* buffer) {
        uiOf (handle).portEvent (port, size, format, buffer);
    },
    [] (const char* uri) -> const void* {
        if (std::strcmp (uri, LV2_UI__idleInterface) == 0)
            return &idleInterface;
        if (std::strcmp (uri, LV2_UI__resize) == 0)
            return &resizeInterface;
        if (std::strcmp (uri, LV2_OPTIONS__interface) == 0)
            return &optionsInterface;
        return nullptr;
    },
};
} // namespace

extern "C"
{
LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t index) { return index == 0 ? &pluginDescriptor : nullptr; }

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor (uint32_t index) { return index == 0 ? &uiDescriptor : nullptr; }
}
