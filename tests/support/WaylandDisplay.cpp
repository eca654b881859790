/*
 * Starts a private compositor in virtual mode under its own message bus, with HOME and the XDG
 * folders in a temporary folder. A script installed there prints a line whenever a window comes,
 * changes or goes. The compositor's output reaches a reader thread through a pipe. The thread logs
 * it and parses each line into states_, a history of window lists where every change adds a full
 * snapshot. start() waits on the condition variable until the ready line or the end of output
 * arrives. changes() and since() read the history under the same lock.
 */
#include "support/WaylandDisplay.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <exception>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "support/ServerProcess.h"

namespace testsupport {

namespace {

// How long start() waits for the ready line before it gives up.
constexpr auto StartLimit = std::chrono::seconds(15);

// The report, run inside the compositor: a line for each window that comes
// or changes ("quill-window ID PID DIALOG X Y W H INSIDE-W INSIDE-H TITLE"),
// one for each that goes ("quill-gone ID"), and "quill-ready W H" first.
constexpr const char* Report = R"(function told(c) {
    var f = c.frameGeometry, b = c.bufferGeometry;
    print("quill-window " + c.internalId + " " + c.pid + " " + (c.transient || c.dialog ? 1 : 0) + " " +
          Math.round(f.x) + " " + Math.round(f.y) + " " + Math.round(f.width) + " " + Math.round(f.height) + " " +
          Math.round(b.width) + " " + Math.round(b.height) + " " + c.caption);
}
function watch(c) {
    told(c);
    c.frameGeometryChanged.connect(function() { told(c); });
    c.bufferGeometryChanged.connect(function() { told(c); });
    c.captionChanged.connect(function() { told(c); });
    c.transientChanged.connect(function() { told(c); });
}
print("quill-ready " + workspace.virtualScreenSize.width + " " + workspace.virtualScreenSize.height);
workspace.clientList().forEach(watch);
workspace.clientAdded.connect(watch);
workspace.clientRemoved.connect(function(c) { print("quill-gone " + c.internalId); });
)";

// Declares the script as enabled by default and points to code/main.js, which start() writes under
// contents/.
constexpr const char* ReportMetadata = R"({
    "KPlugin": { "Id": "quillreport", "Name": "quillreport", "EnabledByDefault": true },
    "KPackageStructure": "KWin/Script",
    "X-Plasma-API": "javascript",
    "X-Plasma-MainScript": "code/main.js"
}
)";

// The flush is checked, so a failed write throws, and start() turns that into its reason.
void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path);
    out << text;
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

// Failure does not throw: error_ keeps the reason, and the temporary folder with its log is kept.
WaylandDisplay::WaylandDisplay(int width, int height) {
    if (const std::string why = start(width, height); !why.empty()) {
        error_ = why;
        stop();  // the log stays for the message to point at
    }
}

std::string WaylandDisplay::start(int width, int height) {
    // The counter, together with the process id, gives each display in any test process its own
    // socket name.
    static std::atomic<int> count{0};
    const std::string installed = "/usr/bin/kwin_wayland";
    const std::string session = "/usr/bin/dbus-run-session";
    for (const std::string& p : {installed, session})
        if (::access(p.c_str(), X_OK) != 0) return p + " is not installed";
    std::string log;
    std::filesystem::path kwin;
    // Any filesystem error here becomes the returned reason instead of an exception.
    try {
        folder_ = makeTempFolder("quill-wl");
        log = (folder_ / "kwin.log").string();
        std::filesystem::create_directory(folder_ / "run");
        std::filesystem::permissions(folder_ / "run", std::filesystem::perms::owner_all);
        // The report runs as a script the compositor finds among its own.
        writeFile(folder_ / "data/kwin/scripts/quillreport/metadata.json", ReportMetadata);
        writeFile(folder_ / "data/kwin/scripts/quillreport/contents/code/main.js", Report);
        // Enables the script in the private configuration that XDG_CONFIG_HOME points to.
        writeFile(folder_ / "config/kwinrc", "[Plugins]\nquillreportEnabled=true\n");
        // The installed program has file capabilities, which stop it here: a
        // copy runs without them.
        kwin = folder_ / "kwin_wayland";
        std::filesystem::copy_file(installed, kwin);
    } catch (const std::exception& e) {
        return e.what();
    }
    socket_ = "quill-wayland-" + std::to_string(::getpid()) + "-" + std::to_string(++count);

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return "pipe failed";
    const std::string home = folder_.string();
    try {
        // Its output comes through the pipe: the child opens its end anew.
        compositor_ = startServer(session,
                                  {"dbus-run-session", "--", kwin.string(), "--virtual", "--width",
                                   std::to_string(width), "--height", std::to_string(height), "--socket", socket_,
                                   "--no-lockscreen", "--no-global-shortcuts", "--no-kactivities"},
                                  "/proc/self/fd/" + std::to_string(fds[1]),
                                  {{"XDG_RUNTIME_DIR", runtimeFolder()},
                                   {"HOME", home},
                                   {"XDG_CONFIG_HOME", home + "/config"},
                                   {"XDG_DATA_HOME", home + "/data"},
                                   {"XDG_CACHE_HOME", home + "/cache"},
                                   {"QT_QPA_PLATFORM", ""},
                                   // Drawn by the processor, which starts quicker than its OpenGL.
                                   {"KWIN_COMPOSE", "Q"},
                                   // No accessibility bus, which would outlive the compositor.
                                   {"NO_AT_BRIDGE", "1"}});
    } catch (const std::exception& e) {
        ::close(fds[0]);
        ::close(fds[1]);
        // Both pipe ends are closed, because no reader thread will own the read end.
        return e.what();
    }
    ::close(fds[1]);
    // The parent's write end is already closed, so read() sees end of file once the compositor and
    // its bus have closed theirs.
    reader_ = std::thread([this, fd = fds[0]] { read(fd); });

    std::unique_lock<std::mutex> held(lock_);
    // The predicate covers a notify that came before this wait and any spurious wakeup.
    ready_.wait_for(held, StartLimit, [this] { return running_ || ended_; });
    if (running_) return {};
    return std::string("kwin_wayland ") + (ended_ ? "ended" : "did not start") + "; see " + log;
}

void WaylandDisplay::read(int fd) {
    std::ofstream log(folder_ / "kwin.log");
    std::string pending;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // An interrupted read is retried. A return of zero or less ends the loop.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        log.write(buffer, n);
        log.flush();
        pending.append(buffer, static_cast<std::size_t>(n));
        // Only complete lines are taken, and a partial line waits in pending for the next chunk.
        // For example, the chunks "a\nb" and "c\n" give the lines "a" and "bc".
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
            take(pending.substr(0, end));
    }
    ::close(fd);
    // Set under the lock, so start() cannot miss it between its predicate check and its wait.
    std::lock_guard<std::mutex> held(lock_);
    ended_ = true;
    ready_.notify_all();
}

// One line of the compositor's output; the report's lines start "js: quill-".
void WaylandDisplay::take(const std::string& line) {
    // Searched anywhere in the line, since the compositor puts a prefix before the script's
    // output.
    const std::size_t at = line.find("quill-");
    if (at == std::string::npos) return;
    std::istringstream in(line.substr(at));
    std::string word;
    in >> word;
    std::lock_guard<std::mutex> held(lock_);
    if (word == "quill-ready") {
        in >> width_ >> height_;
        running_ = true;
        ready_.notify_all();
        return;
    }
    // The latest snapshot is copied, changed and appended whole, so each entry returned by since()
    // is a complete window list.
    Windows now = states_.back();
    Window w;
    in >> w.id;
    const auto it = std::find_if(now.begin(), now.end(), [&](const Window& x) { return x.id == w.id; });
    if (word == "quill-gone") {
        // A departure of an unknown window adds no snapshot.
        if (it == now.end()) return;
        now.erase(it);
    } else if (word == "quill-window") {
        // A line with missing or malformed numbers is dropped.
        if (!(in >> w.pid >> w.dialog >> w.x >> w.y >> w.width >> w.height >> w.insideWidth >> w.insideHeight)) return;
        in.get();  // the space before the title
        std::getline(in, w.title);
        // A new id is appended and a known one is replaced in place, so windows keep their order
        // of arrival.
        if (it == now.end())
            now.push_back(std::move(w));
        else
            *it = std::move(w);
    } else {
        return;
    }
    states_.push_back(std::move(now));
}

// Counts the snapshots after the first, so since(changes()) returns only the latest one.
std::size_t WaylandDisplay::changes() const {
    std::lock_guard<std::mutex> held(lock_);
    return states_.size() - 1;
}

std::vector<WaylandDisplay::Windows> WaylandDisplay::since(std::size_t from) const {
    std::lock_guard<std::mutex> held(lock_);
    // A start index past the end is clamped to the last snapshot. For example, with 3 snapshots,
    // from 5 becomes 2 and one list is returned.
    from = std::min(from, states_.size() - 1);
    return {states_.begin() + static_cast<std::ptrdiff_t>(from), states_.end()};
}

std::string WaylandDisplay::describe(const Windows& windows) {
    std::ostringstream out;
    for (const Window& w : windows)
        out << " [\"" << w.title << "\"" << (w.dialog ? " dialog" : "") << " at " << w.x << "," << w.y << " " << w.width
            << "x" << w.height << ", inside " << w.insideWidth << "x" << w.insideHeight << "]";
    // An empty list still gives visible text.
    return windows.empty() ? " nothing" : out.str();
}

void WaylandDisplay::stop() {
    // The group goes whole: the message bus with the compositor.
    if (compositor_ > 0) stopServer(compositor_, std::chrono::seconds(2));
    // Reset so that a second stop() does nothing.
    compositor_ = -1;
    if (reader_.joinable()) reader_.join();  // its output ends with them
}

WaylandDisplay::~WaylandDisplay() {
    stop();
    std::error_code ec;
    // The folder is removed only after a successful start, so a failed start keeps the log that
    // error_ points to.
    if (!folder_.empty() && started()) std::filesystem::remove_all(folder_, ec);
}

}  // namespace testsupport
