/*
 * Runs a private snmpd agent for a test on a free loopback UDP port. The constructor first rejects
 * unsafe texts and a missing binary, then makes a temporary folder and hands startWithRetries an
 * attempt that picks a port and calls start(). start() writes the configuration, launches the
 * agent in the foreground and probes it with answers() until it replies twice. answerOn() tells
 * TrackedSockets how many datagrams the agent sends back, so the virtual clock can wait for them.
 * stop() and the destructor end the process and remove the folder.
 */
#include "support/SnmpServer.h"
#include "support/ServerProcess.h"
#include "support/ServerTime.h"
#include "support/SnmpReplies.h"
#include "support/TempDir.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <vector>

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

// A v1 GetRequest for sysDescr.0 with the community.
std::vector<std::uint8_t> probe(const std::string& community) {
    // The reply is never parsed: answers() only needs some datagram back, so this request only has
    // to be one the agent answers for the right community.
    const std::vector<std::uint8_t> oid = {0x2B, 6, 1, 2, 1, 1, 1, 0};
    // Each length here is written as a single byte, taken from the size of the part it wraps.
    std::vector<std::uint8_t> bind = {0x30, static_cast<std::uint8_t>(oid.size() + 4), 0x06,
                                      static_cast<std::uint8_t>(oid.size())};
    bind.insert(bind.end(), oid.begin(), oid.end());
    bind.insert(bind.end(), {0x05, 0x00});
    std::vector<std::uint8_t> pdu = {0x02, 1, 1, 0x02, 1, 0, 0x02, 1, 0, 0x30, static_cast<std::uint8_t>(bind.size())};
    pdu.insert(pdu.end(), bind.begin(), bind.end());
    std::vector<std::uint8_t> body = {0x02, 1, 0, 0x04, static_cast<std::uint8_t>(community.size())};
    body.insert(body.end(), community.begin(), community.end());
    body.insert(body.end(), {0xA0, static_cast<std::uint8_t>(pdu.size())});
    body.insert(body.end(), pdu.begin(), pdu.end());
    std::vector<std::uint8_t> message = {0x30, static_cast<std::uint8_t>(body.size())};
    message.insert(message.end(), body.begin(), body.end());
    return message;
}

// The texts go into snmpd.conf as they are, and the two panel lines sit inside double quotes. A
// quote would end the value early, and a line break would start a new directive.
void checkText(const std::string& text) {
    if (text.find_first_of("\"\r\n") != std::string::npos)
        throw std::invalid_argument("snmpd: a configured text holds a quote or a line break");
}

}  // namespace

SnmpServer::SnmpServer(SnmpdOptions options, std::chrono::milliseconds startTimeout) : options_(std::move(options)) {
    for (const auto* text : {&options_.community, &options_.sysDescr, &options_.line1, &options_.line2})
        checkText(*text);
    if (::access(binary(), X_OK) != 0)
        throw std::runtime_error(std::string(binary()) + " is missing: install the package snmpd");
    // Holds the configuration, the log and the persistent state, so nothing touches the system's
    // own snmpd files.
    root_ = makeTempFolder("quill-snmpd");
    startWithRetries(
        "snmpd", root_,
        [&] {
            // The port is picked inside the attempt, just before start(), so each attempt binds a
            // port found free right then.
            port_ = freeLoopbackPort(SOCK_DGRAM, options_.address);
            start(startTimeout);
        },
        [this] { stop(); });
}

SnmpServer::~SnmpServer() {
    stop();
    // The error_code form keeps the destructor from throwing when removal fails.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

void SnmpServer::answerOn(TrackedSockets& sockets) const {
    // Counts one reply only while the agent runs and the community matches. A request with another
    // community, or one sent to a stopped agent, counts zero replies, so it never holds the
    // virtual clock.
    sockets.answers(options_.address, port_, [this](const std::string& request) -> std::size_t {
        return running() && snmp::community(request) == options_.community ? 1 : 0;
    });
}

std::string SnmpServer::agent() const { return "udp:" + options_.address + ":" + std::to_string(port_); }

std::string SnmpServer::log() const { return readFile((root_ / "snmpd.log").string()); }

void SnmpServer::start(std::chrono::milliseconds timeout) {
    const std::string conf = (root_ / "snmpd.conf").string();
    {
        std::ofstream out(conf);
        out << "rocommunity " << options_.community << "\n"
            << "sysdescr " << options_.sysDescr << "\n"
            << "override 1.3.6.1.2.1.43.16.5.1.2.1.1 octet_str \"" << options_.line1 << "\"\n"
            << "override 1.3.6.1.2.1.43.16.5.1.2.1.2 octet_str \"" << options_.line2 << "\"\n";
    }
    const std::string logFile = (root_ / "snmpd.log").string();
    const std::string persist = (root_ / "persist").string();
    const std::string listen = agent();
    // -f keeps snmpd in the foreground, so pid_ is the agent itself and waitpid can see it exit.
    // -C skips the default configuration files, and the persistent directory stays in the
    // temporary folder.
    pid_ = startServer(binary(), {"snmpd", "-f", "-C", "-c", conf, "-Lf", logFile, listen}, "",
                       {{"SNMP_PERSISTENT_DIR", persist}, {"MIBS", ""}});
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        int status = 0;
        // The WNOHANG check reaps an agent that died at start-up. pid_ is reset so stop() does not
        // signal a process that is already gone.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            throw std::runtime_error("snmpd exited (status " + std::to_string(status) + "):\n" + log());
        }
        // Two answers in a row: right after its first one, a freshly started
        // agent on a busy machine may still drop a request now and then.
        if (answers(std::chrono::milliseconds(100)) && answers(std::chrono::milliseconds(100))) return;
    }
    throw std::runtime_error("snmpd does not answer:\n" + log());
}

// One probe; waits on the socket for the reply, never on a clock.
bool SnmpServer::answers(std::chrono::milliseconds timeout) const {
    // The socket is connected, so recv only accepts datagrams from the agent's address. Any reply
    // within the timeout counts, whatever its content.
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const sockaddr_in sa = loopbackAddress(options_.address, port_);
    const auto request = probe(options_.community);
    bool ok = false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) == 0 &&
        ::send(fd, request.data(), request.size(), 0) == static_cast<ssize_t>(request.size())) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(timeout.count())) > 0) {
            std::uint8_t reply[1500];
            ok = ::recv(fd, reply, sizeof reply, 0) > 0;
        }
    }
    ::close(fd);
    return ok;
}

void SnmpServer::stop() {
    // A no-op when nothing runs, so the destructor may follow a failed start or an earlier stop().
    if (pid_ <= 0) return;
    stopServer(pid_, std::chrono::seconds(5));
    pid_ = -1;
}

}  // namespace testsupport
