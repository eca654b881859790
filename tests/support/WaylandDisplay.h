#pragma once
// A private Wayland compositor for tests of real windows: kwin_wayland on a
// virtual screen, on a message bus of its own, with a socket of its own in a
// runtime folder of its own, and what the compositor itself says of the
// windows it shows: a script run inside it reports each window that comes,
// changes or goes. Stopped with the object, or with the test program.

#include <sys/types.h>

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class WaylandDisplay {
public:
    // Starts kwin_wayland with one screen of `width` x `height` and returns
    // once its report runs. When it fails to start, whatever did start is
    // stopped again and error() says why.
    explicit WaylandDisplay(int width = 1280, int height = 800);
    ~WaylandDisplay();
    WaylandDisplay(const WaylandDisplay&) = delete;
    WaylandDisplay& operator=(const WaylandDisplay&) = delete;

    bool started() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // For WAYLAND_DISPLAY and XDG_RUNTIME_DIR.
    const std::string& socket() const { return socket_; }
    std::string runtimeFolder() const { return (folder_ / "run").string(); }

    // The screen as the compositor has it.
    int width() const { return width_; }
    int height() const { return height_; }

    // A window the compositor shows: its own id for it, its title and
    // process, whether it stands over another window (a dialog), its outer
    // geometry on the screen, frame included, and the size of its inside.
    struct Window {
        std::string id;
        std::string title;
        int pid = 0;
        bool dialog = false;
        int x = 0, y = 0, width = 0, height = 0;
        int insideWidth = 0, insideHeight = 0;
    };
    using Windows = std::vector<Window>;

    // How many changes the compositor has reported so far.
    std::size_t changes() const;
    // The windows on screen after each change from number `from` on (after
    // the last change when `from` is changes()). Safe to call from any thread.
    std::vector<Windows> since(std::size_t from) const;
    Windows windows() const { return since(changes()).back(); }
    // For a failure message: every window on screen.
    static std::string describe(const Windows& windows);

private:
    std::string start(int width, int height);
    void read(int fd);  // the compositor's output, line by line, until it ends
    void take(const std::string& line);
    void stop();

    std::filesystem::path folder_;
    pid_t compositor_ = -1;
    std::string socket_;
    std::string error_;
    int width_ = 0, height_ = 0;

    mutable std::mutex lock_;
    std::condition_variable ready_;
    bool running_ = false;  // its report runs
    bool ended_ = false;    // its output ended
    std::vector<Windows> states_{Windows{}};
    std::thread reader_;
};

}  // namespace testsupport
