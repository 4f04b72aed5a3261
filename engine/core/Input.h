#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;       // screen pixels, origin bottom left
    Vector2 deltaPosition;  // since the previous frame
};

enum class Key { Escape, A, Space, Count };

// Touches, the primary pointer and keys as of the current frame. Devices and tests feed it
// through the same injection calls; the state changes only when a frame begins.
class Input {
public:
    static int TouchCount();
    static const Touch& GetTouch(int index);
    static const std::vector<Touch>& Touches();
    static const Touch* FindTouch(int fingerId);

    // Button 0 follows the first touch.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 MousePosition();

    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    static bool GetKeyUp(Key key);

    static bool MultiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);  // stored only; every finger is still reported

    // Injection.
    static void TouchDown(int fingerId, Vector2 position);
    static void TouchMove(int fingerId, Vector2 position);
    static void TouchUp(int fingerId, Vector2 position);
    static void TouchUp(int fingerId);
    static void TouchCancel(int fingerId);
    static void TouchVanish(int fingerId);  // gone without an ended phase
    static void KeyDown(Key key);
    static void KeyUp(Key key);
    static void KeyPress(Key key);  // down this frame, up the next

    // Frame loop.
    static void BeginFrame();
    static void Reset();
};

}  // namespace engine
