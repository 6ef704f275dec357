#pragma once

#include "ContainerLayout.h"

#include <sndfile.h>

// A regular file as libsndfile's virtual I/O, read with one size field of its header
// rewritten (see ContainerLayout::Patch); the file itself is not touched.
class PatchedFileReader
{
public:
    // Takes no ownership of fd.
    PatchedFileReader (int fd, juce::int64 length, ContainerLayout::Patch patch);

    SF_VIRTUAL_IO& callbacks() noexcept { return io; }

private:
    sf_count_t read (void* destination, sf_count_t count);

    int fd;
    juce::int64 length;
    ContainerLayout::Patch patch;
    sf_count_t position = 0;
    SF_VIRTUAL_IO io {};
};
