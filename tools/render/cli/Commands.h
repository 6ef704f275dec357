#pragma once

#include "RenderOptions.h"
#include "WindowPainter.h"

#include <ostream>

// The commands. Each prints its result to out and any failure as one line to
// err, and returns the process exit status. paintWindow serves --snapshot.
class Commands
{
public:
    static int run (const RenderOptions& options, std::ostream& out, std::ostream& err, const WindowPainter& paintWindow = {});

    static int render (const RenderOptions& options, std::ostream& out, std::ostream& err, const WindowPainter& paintWindow = {});
    static int params (std::ostream& out, std::ostream& err);
    static int presets (std::ostream& out, std::ostream& err);
    static int demo (const RenderOptions& options, std::ostream& out, std::ostream& err, const WindowPainter& paintWindow = {});
};
