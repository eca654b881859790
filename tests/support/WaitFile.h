/*
 * Blocks until a file that another process writes passes a test, or until a timeout ends. It
 * watches the file's folder, and each inotify event only wakes the loop to read the file and test
 * it again. The result is a gtest assertion that names the path when the wait fails.
 */
#pragma once
// Waits for a file written by another process to meet a condition, woken by
// inotify events on its folder rather than by sleeping.

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace testsupport {

inline ::testing::AssertionResult waitForFile(const std::string& path,
                                              const std::function<bool(const std::string&)>& ready,
                                              std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto folder = std::filesystem::path(path).parent_path().string();
    int fd = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (fd < 0) return ::testing::AssertionFailure() << "cannot watch " << folder;
    // The folder is watched rather than the file, so the file's creation or its arrival by rename
    // also wakes the loop.
    inotify_add_watch(fd, folder.c_str(), IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool ok = false;
    for (;;) {
        // Checked before the first wait, so a file that is already ready returns at once.
        if (std::filesystem::exists(path) && ready(readFile(path))) {
            ok = true;
            break;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fd, POLLIN, 0};
        // The wait is bounded by the time left. The non-blocking reads drain every queued event,
        // so the next poll does not return at once for events already seen.
        if (::poll(&p, 1, static_cast<int>(left.count())) > 0) {
            char buf[4096];
            while (::read(fd, buf, sizeof buf) > 0) {
            }
        }
    }
    ::close(fd);
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << path << " was not as awaited after " << timeout.count() << " ms";
}

}  // namespace testsupport
