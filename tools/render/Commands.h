#pragma once

#include "RenderOptions.h"

#include <ostream>

// The three commands. Each prints its result to out and any failure as one line to
// err, and returns the process exit status.
class Commands
{
public:
    static int run (const RenderOptions& options, std::ostream& out, std::ostream& err);

    static int render (const RenderOptions& options, std::ostream& out, std::ostream& err);
    static int params (std::ostream& out);
    static int demo (const RenderOptions& options, std::ostream& out, std::ostream& err);
};
