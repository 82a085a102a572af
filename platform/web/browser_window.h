#pragma once

namespace platform {

// The canvas's size on the page in CSS pixels (what SDL takes as the window's size); left
// as it is when the page has no canvas.
void BrowserCanvasSize(int* width, int* height);

}  // namespace platform
