#pragma once

#include "RenderOptions.h"

#include <ostream>

// "render --out-dir": each input through its own processor with the same settings, several
// at once, each written to the folder under its own name. One file's failure is reported
// and the others carry on.
class BatchRender
{
public:
    // Returns 0 if every file rendered, 1 if any failed, 2 for bad settings (then nothing
    // is written).
    static int run (const RenderOptions& options, std::ostream& out, std::ostream& err);
};
