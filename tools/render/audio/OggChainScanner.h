#pragma once

#include <cstddef>

// Follows an Ogg stream's pages, fed its bytes in any pieces, to tell a chained stream
// (one logical stream after another, as `cat a.ogg b.ogg` makes) from a single one:
// libsndfile reads only the first of a chain and ends there as if that were all.
class OggChainScanner
{
public:
    void feed (const char* bytes, size_t count) noexcept;

    // How many logical streams began after another had already started: 0 for one.
    int chainedStreams() const noexcept { return chained; }

private:
    static constexpr size_t kHeaderBytes = 27;

    unsigned char header[kHeaderBytes] {};
    size_t headerHave = 0;
    size_t laceLeft = 0; // lacing values still to come
    size_t bodyLeft = 0;
    bool pastFirstPages = false; // a page that opens no stream was seen
    bool lost = false;           // not Ogg pages (any more): stop following
    int chained = 0;
};
