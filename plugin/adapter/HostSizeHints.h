#pragma once

// GTK 3 hosts (through suil) size their window from the embedded window's X11 size hints,
// not from the size asked for: without these they keep the first size, and a smaller
// window sits in black margins. The base size says the editor's size.
void publishFixedSize (void* nativeWindow, int width, int height);
