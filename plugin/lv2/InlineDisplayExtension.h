#pragma once

#include <lv2/core/lv2.h>

// Ardour's inline-display extension for LV2: a small picture the host shows in its mixer
// strip. No distribution installs a header for it, so its definitions are written out here,
// laid out as hosts that implement it expect them.
#define QF_INLINEDISPLAY_PREFIX "http://harrisonconsoles.com/lv2/inlinedisplay#"
// The plug-in's extension data: the render function.
#define QF_INLINEDISPLAY__interface QF_INLINEDISPLAY_PREFIX "interface"
// The host's feature: how run() asks for the picture to be drawn again.
#define QF_INLINEDISPLAY__queue_draw QF_INLINEDISPLAY_PREFIX "queue_draw"

extern "C"
{
// Cairo's ARGB32: premultiplied, one native-endian 32-bit word per pixel, rows `stride`
// bytes apart. The plug-in owns the pixels; they stay valid until the next render or cleanup.
typedef struct
{
    unsigned char* data;
    int width;
    int height;
    int stride;
} LV2_Inline_Display_Image_Surface;

typedef void* LV2_Inline_Display_Handle;

typedef struct
{
    LV2_Inline_Display_Handle handle;
    // Real-time safe: called from run().
    void (*queue_draw) (LV2_Inline_Display_Handle handle);
} LV2_Inline_Display;

typedef struct
{
    // On the host's GUI thread: a picture at most `w` wide and `max_h` high, or null.
    LV2_Inline_Display_Image_Surface* (*render) (LV2_Handle instance, uint32_t w, uint32_t max_h);
} LV2_Inline_Display_Interface;
}
