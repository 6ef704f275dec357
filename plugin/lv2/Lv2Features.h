#pragma once

#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <cstring>

// What an LV2 host hands the plug-in and its window: features by URI, options by key.
namespace lv2features
{
// The data of the host's feature, or null when it offers none.
template <typename T>
const T* feature (const LV2_Feature* const* features, const char* uri)
{
    for (auto* const* f = features; f != nullptr && *f != nullptr; ++f)
        if (std::strcmp ((*f)->URI, uri) == 0)
            return static_cast<const T*> ((*f)->data);
    return nullptr;
}

// The host's option `key` when it is of `type` and the size of T, or null.
template <typename T>
const T* option (const LV2_Options_Option* options, const LV2_URID_Map* map, const char* key, const char* type)
{
    if (options == nullptr || map == nullptr)
        return nullptr;
    const auto keyUrid = map->map (map->handle, key);
    const auto typeUrid = map->map (map->handle, type);
    for (auto* o = options; o->key != 0; ++o)
        if (o->key == keyUrid && o->type == typeUrid && o->size == sizeof (T) && o->value != nullptr)
            return static_cast<const T*> (o->value);
    return nullptr;
}
} // namespace lv2features
