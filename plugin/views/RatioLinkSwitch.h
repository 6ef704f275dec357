#pragma once

class MultibandProcessor;

// The window's Ratio Link switch. Switched to Per band, each band starts at the shared
// ratio, so the sound does not jump: the bands' ratios take the shared value, then the
// switch moves, as one undo step with one host gesture per parameter that changes.
// Switched back to Shared, the switch moves alone: the shared ratio governs again as it
// stood. A host, a preset, A/B and undo set the switch as it is, copying nothing. Message
// thread.
namespace ratiolinkswitch
{
void flip (MultibandProcessor&);
}
