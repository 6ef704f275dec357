#pragma once

// GTK hosts (through suil) size their window from the embedded window's X11 size hints,
// not from the size asked for: without these they keep the first size, and a smaller
// window sits in black margins. Base, minimum and maximum all say the editor's size.
void publishFixedSize (void* nativeWindow, int width, int height);
