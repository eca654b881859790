/*
 * Ties a test's virtual clock to real time while watched peers, child processes and sockets, have
 * work in flight. ServerTime hooks the clock's advance callback. Each watched peer registers a
 * predicate saying whether it is busy, and pass uses these to decide whether virtual time must
 * slow to real time. TrackedLauncher and TrackedSockets wrap the platform's launcher and socket
 * factory. They call asked before each request and report the handles or sockets still waiting for
 * an answer. The socket wrappers share a Book with their factory, which lists the live sockets and
 * the expected reply count for each peer.
 */
#include "support/ServerTime.h"

#include <poll.h>

#include <algorithm>
#include <limits>

namespace testsupport {

ServerTime::ServerTime(ui::VirtualClock& clock) : clock_(clock) {
    // The hook captures this, so the destructor clears it.
    clock_.onAdvance = [this](std::uint32_t ms) { pass(ms); };
}

ServerTime::~ServerTime() { clock_.onAdvance = nullptr; }

int ServerTime::watch(std::function<bool()> mayAct) {
    peers_.emplace(nextId_, std::move(mayAct));
    // A new peer makes pass ask all the predicates on its next call.
    stale_ = true;
    return nextId_++;
}

void ServerTime::unwatch(int id) { peers_.erase(id); }

void ServerTime::pass(std::uint32_t ms) {
    // Idle holds until the next request; busy is looked at again as the clock moves on.
    if (stale_ || (busy_ && clock_.elapsed() >= askAgain_)) {
        stale_ = false;
        // Busy if any peer says so. That answer is reused until RecheckMs more virtual
        // milliseconds have passed, or until stale_ is set again.
        busy_ = std::any_of(peers_.begin(), peers_.end(), [](const auto& p) { return p.second(); });
        askAgain_ = clock_.elapsed() + RecheckMs;
    }
    if (!busy_) {
        // Going idle drops the anchor, so the next busy spell starts a fresh pairing of real and
        // virtual time.
        anchored_ = false;
        return;
    }
    const Clock::time_point now = Clock::now();
    if (!anchored_) {
        anchored_ = true;
        realStart_ = now;
        // This step's ms is backed out, so the step that found the peers busy is also paid for in
        // real time.
        virtualStart_ = clock_.elapsed() - ms;
    }
    // The peers work in real time: the clock waits for it to catch up.
    const Clock::time_point due = realStart_ + std::chrono::milliseconds(clock_.elapsed() - virtualStart_);
    // For example, anchored with elapsed 1000 after a 50 ms step, virtualStart_ is 950. When
    // elapsed reaches 1200, due is realStart_ plus 250 ms; if only 100 ms have really passed, poll
    // with no descriptors sleeps the other 150. Rounding up means it never sleeps short.
    if (due > now)
        ::poll(nullptr, 0, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(due - now).count()));
}

// --- Processes ---------------------------------------------------------------

TrackedLauncher::TrackedLauncher(platform::ProcessLauncher& launcher, ServerTime& time)
    : launcher_(launcher), time_(time), id_(time.watch([this] { return running(); })) {}

TrackedLauncher::~TrackedLauncher() { time_.unwatch(id_); }

platform::ProcessHandle TrackedLauncher::startWith(const std::string& commandLine, bool hidden,
                                                   const platform::Environment& environment) {
    // Reported before the launch, so ServerTime hears of the request even if the launch fails.
    time_.asked();
    const platform::ProcessHandle h = launcher_.startWith(commandLine, hidden, environment);
    // A zero handle means nothing started, so it is not tracked.
    if (h != 0) running_.insert(h);
    return h;
}

// Detached processes give no handle, so they are announced but never counted as running.
void TrackedLauncher::startDetached(const std::string& commandLine, bool hidden) {
    time_.asked();
    launcher_.startDetached(commandLine, hidden);
}

platform::WaitResult TrackedLauncher::poll(platform::ProcessHandle handle) {
    const platform::WaitResult r = launcher_.poll(handle);
    // Any result other than Running ends tracking of that handle.
    if (r != platform::WaitResult::Running) running_.erase(handle);
    return r;
}

void TrackedLauncher::close(platform::ProcessHandle handle) {
    running_.erase(handle);
    launcher_.close(handle);
}

// --- Sockets -----------------------------------------------------------------

namespace {

class TrackedTcp;
class TrackedDatagram;

}  // namespace

// Shared by the factory and every socket it made, so a socket that outlives the factory can still
// remove itself from these sets.
struct TrackedSockets::Book {
    std::set<const TrackedTcp*> tcp;
    std::set<const TrackedDatagram*> datagram;
    std::map<std::pair<std::string, std::uint16_t>, Replies> peers;
    ServerTime* time = nullptr;  // none once the factory is gone

    // Does nothing once the factory is gone.
    void asked() const {
        if (time) time->asked();
    }
    bool outstanding() const;
};

namespace {

using Book = TrackedSockets::Book;

// Outstanding from a connect or send until connected and acknowledged, or failed.
class TrackedTcp : public platform::TcpClient {
public:
    TrackedTcp(std::unique_ptr<platform::TcpClient> inner, std::shared_ptr<Book> book)
        : inner_(std::move(inner)), book_(std::move(book)) {
        // Listed for as long as it lives, so Book::outstanding can ask it.
        book_->tcp.insert(this);
    }
    ~TrackedTcp() override { book_->tcp.erase(this); }

    bool outstanding() const {
        const platform::SendStatus s = inner_->sendStatus();
        // Outstanding while connecting, or while a send is unfinished: either still being sent, or
        // written and awaiting acknowledgement.
        return inner_->state() == platform::SocketState::Connecting || s == platform::SendStatus::Sending ||
               s == platform::SendStatus::Written;
    }

    void connect(const std::string& host, std::uint16_t port) override {
        book_->asked();
        inner_->connect(host, port);
    }
    int state() const override { return inner_->state(); }
    void send(const std::string& bytes) override {
        book_->asked();
        inner_->send(bytes);
    }
    platform::SendStatus sendStatus() const override { return inner_->sendStatus(); }
    std::size_t bytesSent() const override { return inner_->bytesSent(); }
    void close() override { inner_->close(); }
    void progress() override { inner_->progress(); }
    std::optional<platform::IoWait> ioWait() const override { return inner_->ioWait(); }

private:
    std::unique_ptr<platform::TcpClient> inner_;
    std::shared_ptr<Book> book_;
};

// Outstanding from a send until the datagrams its peer sends back for it
// have arrived, or the socket is closed.
class TrackedDatagram : public platform::DatagramSocket {
public:
    TrackedDatagram(std::unique_ptr<platform::DatagramSocket> inner, std::shared_ptr<Book> book)
        : inner_(std::move(inner)), book_(std::move(book)) {
        // Counts every datagram the inner socket receives, then forwards it to whatever handler
        // was set on this wrapper.
        inner_->onDataArrival = [this](std::size_t bytes) {
            ++arrived_;
            if (onDataArrival) onDataArrival(bytes);
        };
        book_->datagram.insert(this);
    }
    ~TrackedDatagram() override { book_->datagram.erase(this); }

    bool outstanding() const { return !closed_ && arrived_ < expected_; }

    bool setRemote(const std::string& host, std::uint16_t port) override {
        // Kept as the key for looking up the peer's reply count in send.
        host_ = host;
        port_ = port;
        return inner_->setRemote(host, port);
    }
    bool send(const std::string& bytes) override {
        book_->asked();
        const bool sent = inner_->send(bytes);
        // A failed send adds no expected replies.
        if (!sent) return false;
        const auto peer = book_->peers.find({host_, port_});
        // An unknown peer sets expected_ to the maximum, which keeps the socket outstanding until
        // it is closed. Once at the maximum it stays there, so the addition cannot overflow. For
        // example, sending twice to a peer that answers 2 per request makes expected_ 4.
        if (peer == book_->peers.end())
            expected_ = std::numeric_limits<std::size_t>::max();
        else if (expected_ != std::numeric_limits<std::size_t>::max())
            expected_ += peer->second(bytes);
        return true;
    }
    std::optional<platform::Datagram> read() override { return inner_->read(); }
    std::size_t waiting() const override { return inner_->waiting(); }
    void close() override {
        // A closed socket no longer counts, however many replies were still due.
        closed_ = true;
        inner_->close();
    }
    void progress() override { inner_->progress(); }
    std::optional<platform::IoWait> ioWait() const override { return inner_->ioWait(); }

private:
    std::unique_ptr<platform::DatagramSocket> inner_;
    std::shared_ptr<Book> book_;
    std::string host_;
    std::uint16_t port_ = 0;
    std::size_t expected_ = 0;
    std::size_t arrived_ = 0;
    bool closed_ = false;
};

}  // namespace

bool TrackedSockets::Book::outstanding() const {
    return std::any_of(tcp.begin(), tcp.end(), [](const TrackedTcp* s) { return s->outstanding(); }) ||
           std::any_of(datagram.begin(), datagram.end(), [](const TrackedDatagram* s) { return s->outstanding(); });
}

TrackedSockets::TrackedSockets(platform::SocketFactory& sockets, ServerTime& time)
    : sockets_(sockets), book_(std::make_shared<Book>()), id_(time.watch([this] { return book_->outstanding(); })) {
    // Sockets reach the ServerTime only through the book, so clearing this pointer in the
    // destructor cuts them off.
    book_->time = &time;
}

TrackedSockets::~TrackedSockets() {
    // The watch is removed before the pointer is cleared; sockets still alive after that stop
    // reporting requests.
    book_->time->unwatch(id_);
    book_->time = nullptr;
}

void TrackedSockets::answers(const std::string& host, std::uint16_t port, Replies replies) {
    // A later call for the same host and port replaces the earlier count function.
    book_->peers[{host, port}] = std::move(replies);
}

std::unique_ptr<platform::TcpClient> TrackedSockets::tcpClient() {
    return std::make_unique<TrackedTcp>(sockets_.tcpClient(), book_);
}

std::unique_ptr<platform::DatagramSocket> TrackedSockets::datagramSocket() {
    return std::make_unique<TrackedDatagram>(sockets_.datagramSocket(), book_);
}

}  // namespace testsupport
