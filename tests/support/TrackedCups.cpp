/*
 * Wraps CupsSpooler so that every call that makes the scheduler work first marks ServerTime as
 * stale. The virtual clock then asks again whether the scheduler may act before it moves on. The
 * constructor registers the scheduler as a peer, and the destructor removes it.
 */
#include "support/TrackedCups.h"

#include "support/CupsServer.h"

namespace testsupport {

// The watch lambda reads mayAct and stuck each time it is asked, so a test may set them after
// construction.
TrackedCups::TrackedCups(ServerTime& time, std::chrono::milliseconds timeLimit)
    : CupsSpooler(timeLimit),
      time_(time),
      id_(time.watch([this] { return mayAct ? mayAct() : testScheduler().hasWork(stuck); })) {}

TrackedCups::~TrackedCups() { time_.unwatch(id_); }

// Closing a queue with a document open ends the document.
void TrackedCups::close(platform::QueueHandle handle) {
    // Marked before the call and even if the call fails, since a request that was sent may still
    // set the scheduler to work.
    time_.asked();
    CupsSpooler::close(handle);
}

platform::SpoolResult TrackedCups::deleteJob(platform::QueueHandle handle, std::uint32_t jobId) {
    time_.asked();
    return CupsSpooler::deleteJob(handle, jobId);
}

platform::SpoolResult TrackedCups::startDocument(platform::QueueHandle handle, const std::string& documentName) {
    time_.asked();
    return CupsSpooler::startDocument(handle, documentName);
}

platform::SpoolResult TrackedCups::write(platform::QueueHandle handle, const std::string& bytes, std::size_t& written) {
    time_.asked();
    return CupsSpooler::write(handle, bytes, written);
}

platform::SpoolResult TrackedCups::endDocument(platform::QueueHandle handle) {
    time_.asked();
    return CupsSpooler::endDocument(handle);
}

platform::SpoolResult TrackedCups::addQueue(const platform::QueueSpec& spec) {
    time_.asked();
    return CupsSpooler::addQueue(spec);
}

platform::SpoolResult TrackedCups::deleteQueue(const std::string& name) {
    time_.asked();
    return CupsSpooler::deleteQueue(name);
}

platform::DeviceList TrackedCups::localDevices() {
    time_.asked();
    return CupsSpooler::localDevices();
}

}  // namespace testsupport
