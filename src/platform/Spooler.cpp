/*
 * Shared defaults of the spooler interface. The optional operations (queue administration, listing
 * local devices, job watches and outcomes) fail with NotSupported or report nothing. The current
 * printer is taken from defaultQueue on first use and then kept. Each action may wait ten seconds
 * in all, less whatever spend has added since newAction.
 */
#include "platform/Spooler.h"

#include <algorithm>

namespace platform {

const std::string& Spooler::currentPrinter() {
    // The default is asked for only once: an empty name is kept too, so later calls ask nothing
    // until setCurrentPrinter.
    if (!current_) current_ = defaultQueue();
    return *current_;
}

void Spooler::setCurrentPrinter(std::string name) { current_ = std::move(name); }

SpoolResult Spooler::addQueue(const QueueSpec&) { return SpoolResult::failed(SpoolError::NotSupported); }

SpoolResult Spooler::deleteQueue(const std::string&) { return SpoolResult::failed(SpoolError::NotSupported); }

DeviceList Spooler::localDevices() { return {SpoolResult::failed(SpoolError::NotSupported), {}}; }

bool isLocalDeviceUri(const std::string& uri) {
    for (const char* scheme : {"usb:", "parallel:", "serial:"})
        if (uri.starts_with(scheme)) return true;
    return false;
}

std::string Spooler::serverName() const { return {}; }

void Spooler::newAction() { spent_ = std::chrono::milliseconds(0); }

SpoolResult Spooler::watchJobs(const std::string&) { return SpoolResult::failed(SpoolError::NotSupported); }

void Spooler::unwatchJobs(const std::string&) {}

std::chrono::seconds Spooler::watchLease(const std::string&) const { return std::chrono::seconds(0); }

SpoolResult Spooler::renewWatch(const std::string&) { return SpoolResult::failed(SpoolError::NotSupported); }

std::chrono::milliseconds Spooler::timeLimit() const { return std::chrono::seconds(10); }

std::chrono::milliseconds Spooler::timeLeft() const {
    // Clamped at zero, so with 12 s spent of a 10 s limit the result is 0 rather than -2 s.
    return std::max(timeLimit() - spent_, std::chrono::milliseconds(0));
}

bool Spooler::silentInAction() const { return false; }

void Spooler::noteSilence() {}

JobOutcome Spooler::jobOutcome(const std::string&, std::uint32_t) { return JobOutcome::Unknown; }

}  // namespace platform
