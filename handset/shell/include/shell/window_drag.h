#pragma once
#include <optional>

namespace handset {

struct WindowPlace {
    int left = 0;
    int top = 0;
    bool operator==(const WindowPlace&) const = default;
};

// Moving the window by its skin: the pointer keeps its offset from the window's corner
// while the left button is held. Desktop coordinates throughout.
class WindowDrag {
public:
    void Press(int pointerX, int pointerY, WindowPlace window);
    // Where the window goes for this pointer position; none unless a drag is under way.
    std::optional<WindowPlace> Follow(int pointerX, int pointerY) const;
    void Release() { active_ = false; }

private:
    bool active_ = false;
    int offsetX_ = 0;
    int offsetY_ = 0;
};

}  // namespace handset
