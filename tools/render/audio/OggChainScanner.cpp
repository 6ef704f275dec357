#include "OggChainScanner.h"

#include <algorithm>
#include <cstring>

void OggChainScanner::feed (const char* bytes, size_t count) noexcept
{
    const auto* in = reinterpret_cast<const unsigned char*> (bytes);
    while (count > 0 && ! lost)
    {
        if (laceLeft > 0)
        {
            bodyLeft += *in++;
            --count;
            --laceLeft;
        }
        else if (bodyLeft > 0)
        {
            const auto skip = std::min (bodyLeft, count);
            bodyLeft -= skip;
            in += skip;
            count -= skip;
        }
        else
        {
            const auto take = std::min (kHeaderBytes - headerHave, count);
            std::memcpy (header + headerHave, in, take);
            headerHave += take;
            in += take;
            count -= take;
            if (headerHave < kHeaderBytes)
                return;
            headerHave = 0;
            if (std::memcmp (header, "OggS", 4) != 0 || header[4] != 0)
            {
                lost = true;
                return;
            }
            // Streams multiplexed together all begin before any other page; one that begins
            // later is chained after them.
            const bool beginsStream = (header[5] & 0x02) != 0;
            if (beginsStream && pastFirstPages)
                ++chained;
            pastFirstPages = pastFirstPages || ! beginsStream;
            laceLeft = header[26];
        }
    }
}
