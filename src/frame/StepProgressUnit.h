#pragma once
// Repainting during a long operation on the GUI thread.

// Processes the pending window events, discarding keyboard and mouse input
// and close requests, so windows repaint while the user cannot start a second
// operation (or close the window) before the running one ends.
void RepaintDiscardingInput();
