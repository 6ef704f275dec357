#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class MultibandProcessor;

// The window hosts open: the multiband editor inside the toolkit's scaled editor, which
// adds the size button, with the presets, A/B compare and undo in its strip. Matches
// MultibandProcessor::EditorFactory. Message thread.
juce::AudioProcessorEditor* createPluginWindow (MultibandProcessor&);
