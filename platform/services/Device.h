#pragma once
// The device services that the course's own code asks for: screen state,
// focus and key notifications, the browser and quitting. A real screen and
// the script driver each implement them.

#include <functional>
#include <string>

namespace services {

enum class DisplayMode { Normal, FullScreenInteractive };
enum class Alignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
enum class ScaleMode { ExactFit, ShowAll, NoBorder, NoScale };
enum class IdleMode { Normal, KeepAwake };

// A key press; a handler may cancel what the platform would do with it
// (the hardware Back key leaves the app unless cancelled).
struct KeyEvent {
    std::string name;  // "back", "escape", "space", "a", …
    bool defaultCancelled = false;
    void cancelDefault() { defaultCancelled = true; }
};

class Device {
public:
    virtual ~Device() = default;
    virtual void setDisplayMode(DisplayMode) = 0;
    virtual void setAlignment(Alignment) = 0;
    virtual void setScaleMode(ScaleMode) = 0;
    virtual void setIdleMode(IdleMode) = 0;
    virtual void onFocusLost(std::function<void()>) = 0;
    virtual void onFocusGained(std::function<void()>) = 0;
    virtual void onKeyDown(std::function<void(KeyEvent&)>) = 0;
    // Opens an http or https address in the system browser; `target` is the
    // window it is meant for ("_blank": a new one). Other schemes are refused.
    virtual void openUrl(const std::string& url, const std::string& target) = 0;
    // Ends the run with this status once the current handler returns.
    virtual void quit(int exitCode) = 0;
};

}  // namespace services
