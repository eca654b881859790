#pragma once
// The CUPS spooler on the test scheduler, as a peer of ServerTime: a call
// that sends or cancels a job, administers a queue or lists devices is a
// request; the scheduler may act while it has a job that can still move.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/cups/CupsSpooler.h"
#include "support/ServerTime.h"

namespace testsupport {

class TrackedCups : public platform::CupsSpooler {
public:
    explicit TrackedCups(ServerTime& time, std::chrono::milliseconds timeLimit = DefaultTimeLimit);
    ~TrackedCups() override;
    TrackedCups(const TrackedCups&) = delete;
    TrackedCups& operator=(const TrackedCups&) = delete;

    // Queues whose device takes nothing: their jobs never move, whatever
    // the scheduler tries.
    std::vector<std::string> stuck;
    // When set, whether the scheduler may still act, in place of its jobs
    // (a test that knows that a backend hangs for good).
    std::function<bool()> mayAct;

    void close(platform::QueueHandle handle) override;
    platform::SpoolResult deleteJob(platform::QueueHandle handle, std::uint32_t jobId) override;
    platform::SpoolResult startDocument(platform::QueueHandle handle, const std::string& documentName) override;
    platform::SpoolResult write(platform::QueueHandle handle, const std::string& bytes, std::size_t& written) override;
    platform::SpoolResult endDocument(platform::QueueHandle handle) override;
    platform::SpoolResult addQueue(const platform::QueueSpec& spec) override;
    platform::SpoolResult deleteQueue(const std::string& name) override;
    platform::DeviceList localDevices() override;

private:
    ServerTime& time_;
    int id_;
};

}  // namespace testsupport
