/*
 * Asks the spooler to watch a queue's jobs for as long as a JobWatch lives, and renews that watch
 * through a chain of timed UI calls. Each call is set for half the current lease, and each
 * successful renewal sets the next one. The destructor drops the pending renewal before it ends
 * the watch. JobDelivery stands apart from the watch: it turns the spooler's outcome for one job
 * into a Delivery, and logs a reason for every outcome except Completed and NoAnswer.
 */
#include "foundation/JobWatch.h"

#include <chrono>
#include <string>
#include <utility>

#include "foundation/WizardModule.h"
#include "platform/Platform.h"
#include "platform/Spooler.h"

namespace foundation {

JobWatch::JobWatch(WizardModule& module, std::string queue) : m_(module), queue_(std::move(queue)) {
    // No queue, no job to watch.
    if (queue_.empty()) return;
    const platform::SpoolResult watched = m_.os().spooler().watchJobs(queue_);
    // Only a granted watch is recorded here, so only a granted watch is renewed or released.
    watching_ = watched.ok();
    // A server that does not answer is met by the calls that follow.
    if (!watched.ok() && !watched.serverSilent())
        m_.WriteLog("No job events from the spooler for " + queue_ + " (error " + std::to_string(watched.error) +
                    "): a job it no longer lists is not delivered");
    if (watching_) renewLater();
}

JobWatch::~JobWatch() {
    // The renewal's callback captures this, so it is dropped before the watch ends and before the
    // members go away.
    renewal_.reset();
    if (watching_) m_.os().spooler().unwatchJobs(queue_);
}

void JobWatch::renewLater() {
    const auto lease = std::chrono::duration_cast<std::chrono::milliseconds>(m_.os().spooler().watchLease(queue_));
    // A lease of 0 never runs out.
    if (lease.count() <= 0) return;
    // For example, a lease of 60 s puts the renewal at 30000 ms. A failed renewal schedules
    // nothing more, so the watch then lapses when its lease runs out.
    renewal_ = m_.ui().callAfter(static_cast<std::uint32_t>(lease.count() / 2), [this] {
        const platform::SpoolResult renewed = m_.os().spooler().renewWatch(queue_);
        if (renewed.ok())
            renewLater();
        else if (!renewed.serverSilent())
            m_.WriteLog("The spooler did not renew the watch of " + queue_ + " (error " +
                        std::to_string(renewed.error) + ")");
    });
}

Delivery JobDelivery(WizardModule& module, const std::string& queue, std::uint32_t jobId) {
    using platform::JobOutcome;
    const char* why = "";
    // There is no default case: an outcome that none of these cases covers reaches the log with an
    // empty reason and counts as Failed.
    switch (module.os().spooler().jobOutcome(queue, jobId)) {
        case JobOutcome::Completed:
            return Delivery::Delivered;
        case JobOutcome::NoAnswer:
            // This returns without a log line; the caller tells the unreachable server apart by
            // this value.
            return Delivery::ServerSilent;
        case JobOutcome::Pending:
            why = "it is still queued";
            break;
        case JobOutcome::Canceled:
            why = "the spooler cancelled it";
            break;
        case JobOutcome::Aborted:
            why = "the spooler aborted it";
            break;
        case JobOutcome::Failed:
            why = "the spooler's answer tells no end of it";
            break;
        case JobOutcome::Unknown:
            why = "the spooler no longer knows it and did not watch its queue";
            break;
    }
    module.WriteLog("Job " + std::to_string(jobId) + " of " + queue + " not delivered: " + why);
    return Delivery::Failed;
}

}  // namespace foundation
