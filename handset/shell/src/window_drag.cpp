/*
 * Press stores the pointer's offset from the window corner; Follow subtracts it: pressing at
 * (110,205) on a window at (100,200), then pointer (150,250) gives (140,245).
 */
#include "shell/window_drag.h"

namespace handset {

void WindowDrag::Press(int pointerX, int pointerY, WindowPlace window) {
    active_ = true;
    offsetX_ = pointerX - window.left;
    offsetY_ = pointerY - window.top;
}

std::optional<WindowPlace> WindowDrag::Follow(int pointerX, int pointerY) const {
    if (!active_) return std::nullopt;
    return WindowPlace{pointerX - offsetX_, pointerY - offsetY_};
}

}  // namespace handset
