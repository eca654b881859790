#pragma once
// The spooler watches the jobs of a queue for as long as this lives, so that
// it can tell how a job ended that it no longer lists; the watch is renewed
// before the lease the spooler granted runs out. Where the spooler refuses
// the watch, the end of a job it no longer knows is untold, and the debug
// log says so.

#include <cstdint>
#include <string>

#include "ui/Application.h"

namespace foundation {

class WizardModule;

class JobWatch {
public:
    JobWatch(WizardModule& module, std::string queue);
    ~JobWatch();
    JobWatch(const JobWatch&) = delete;
    JobWatch& operator=(const JobWatch&) = delete;

private:
    // Renews the watch once half its lease has passed, and so on.
    void renewLater();

    WizardModule& m_;
    std::string queue_;
    bool watching_ = false;
    ui::TimedCall renewal_;
};

// What the spooler's word on a job means for the run that sent it.
enum class Delivery {
    Delivered,     // the spooler reports it completed
    Failed,        // any other end, still queued, or an end the spooler will not tell
    ServerSilent,  // the print server could not be reached or did not answer
};

// Whether job `jobId` of `queue` reached the printer, as the spooler tells;
// the debug log says why one did not.
Delivery JobDelivery(WizardModule& module, const std::string& queue, std::uint32_t jobId);

}  // namespace foundation
