#pragma once

#include "ListeningBar.h"
#include "MultibandEditor.h"
#include "MultibandProcessor.h"
#include "PluginWindow.h"
#include "ScaledEditor.h"
#include "ViewsTestSupport.h"

#include <memory>

// The plug-in's window as a host opens it, in a configuration home of its own, with the
// parts under it the tests reach into.
struct EditorWindow
{
    ScopedConfigHome home;
    MultibandProcessor processor { createPluginWindow };
    std::unique_ptr<juce::AudioProcessorEditor> editor { processor.createEditor() };
    MultibandEditor& content = dynamic_cast<MultibandEditor&> (dynamic_cast<qf::ScaledEditor&> (*editor).getInner());
    ListeningBar& bar = content.getListeningBar();
};
