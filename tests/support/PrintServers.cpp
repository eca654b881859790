/*
 * Implements a loopback IPP server that reads whole HTTP requests, answers some operations
 * properly and fails the rest in the way its Answer chooses. The constructor starts an accept
 * thread, run, which starts one thread per connection to run serve. serve loops over the requests
 * on that connection: it reads the head, then the body by Content-Length or in chunks, then picks
 * a reply from the IPP operation code. A pipe, stop_, is written once by the destructor and polled
 * alongside every socket, so each thread wakes and returns. The destructor then joins the accept
 * thread before the connection threads.
 */
#include "support/PrintServers.h"

#include <strings.h>

#include <chrono>
#include <cstdint>
#include <cstring>

namespace testsupport {

namespace {

// IPP operation codes, compared with the two bytes that follow the version at the start of each
// request body.
constexpr int GetPrinterAttributes = 0x000B, CreateJob = 0x0005;

// Appends value as two bytes, high byte first: 0x1234 gives 0x12 then 0x34. Only the low 16 bits
// survive.
void put16(std::string& out, int value) {
    out += static_cast<char>((value >> 8) & 0xff);
    out += static_cast<char>(value & 0xff);
}

// Appends one attribute as a tag byte, the name's length and the name, then the value's length and
// the value. For example, "printer-name" (12 bytes) gets the length bytes 0x00 0x0C.
void attribute(std::string& out, int tag, const std::string& name, const std::string& value) {
    out += static_cast<char>(tag);
    put16(out, static_cast<int>(name.size()));
    out += name;
    put16(out, static_cast<int>(value.size()));
    out += value;
}

struct Attribute {
    int tag;
    std::string name, value;
};

// A successful IPP response to `request`, with the attributes in `group`.
std::string ippAnswer(const std::string& request, int group, const std::vector<Attribute>& attributes) {
    // Version 2.0, successful-ok, the request's id.
    std::string body = std::string("\x02\x00\x00\x00", 4) + request.substr(4, 4);
    // Group tag that opens the charset and language attributes carried by every response.
    body += '\x01';
    attribute(body, 0x47, "attributes-charset", "utf-8");
    attribute(body, 0x48, "attributes-natural-language", "en");
    // The caller's group tag comes next, then its attributes, then the byte that closes the
    // attribute list.
    body += static_cast<char>(group);
    for (const auto& a : attributes) attribute(body, a.tag, a.name, a.value);
    body += '\x03';
    // Content-Length counts only the IPP body, so the client can read the whole reply without the
    // server closing the connection.
    return "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

bool sendAll(int fd, const std::string& bytes) {
    // True only if a single send call takes every byte; a short send counts as a failure.
    // MSG_NOSIGNAL turns a write to a closed peer into an error rather than SIGPIPE, so a client
    // that hangs up cannot kill the test process.
    return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

// The value of a header line of `head`, or empty.
std::string header(const std::string& head, const char* name) {
    // The search starts at the first CRLF, so the request line is never taken for a header. Names
    // match without regard to case.
    for (std::size_t at = 0; (at = head.find("\r\n", at)) != std::string::npos;) {
        at += 2;
        if (::strncasecmp(head.c_str() + at, name, std::strlen(name)) != 0) continue;
        std::size_t value = at + std::strlen(name);
        // The colon must come right after the name, so a longer header name that merely begins
        // with this name is skipped.
        if (value >= head.size() || head[value] != ':') continue;
        value = head.find_first_not_of(' ', value + 1);
        // Leading spaces are dropped. The value runs to the next CRLF, or to the end of head for
        // the last line, since head excludes the blank line.
        return head.substr(value, head.find("\r\n", value) - value);
    }
    return {};
}

}  // namespace

FailingIppServer::FailingIppServer(Answer answer, std::string queue, int trickleMs)
    : LoopbackSocket(SOCK_STREAM), answer_(answer), queue_(std::move(queue)), trickleMs_(trickleMs) {
    // Both must succeed before the thread starts, because run polls both the listening socket and
    // stop_[0].
    if (::listen(fd(), 16) != 0 || ::pipe2(stop_, O_CLOEXEC) != 0)
        throw std::runtime_error("no failing IPP server on " + endpoint());
    thread_ = std::thread([this] { run(); });
}

// The byte written to stop_ is never read back, so every later poll on stop_[0] sees it and all
// threads stop, not just one.
FailingIppServer::~FailingIppServer() {
    (void)!::write(stop_[1], "x", 1);
    // The accept thread is joined first, so connections_ gains no new thread while the loop below
    // joins it.
    thread_.join();
    for (auto& t : connections_) t.join();
    ::close(stop_[0]);
    ::close(stop_[1]);
}

bool FailingIppServer::readable(int fd, int timeoutMs) {
    pollfd p[2] = {{fd, POLLIN, 0}, {stop_[0], POLLIN, 0}};
    // False on timeout, on a poll error, or once stop_ is readable even if fd also has data; a
    // stop always wins.
    return ::poll(p, 2, timeoutMs) > 0 && !p[1].revents && p[0].revents;
}

bool FailingIppServer::stopped(int timeoutMs) {
    pollfd p{stop_[0], POLLIN, 0};
    // Any nonzero poll result, including an error, counts as stopped. Zero means the time ran out
    // with no stop.
    return ::poll(&p, 1, timeoutMs) != 0;
}

void FailingIppServer::run() {
    while (readable(fd())) {
        const int c = ::accept4(fd(), nullptr, nullptr, SOCK_CLOEXEC);
        // A failed accept just goes back to waiting.
        if (c < 0) continue;
        std::lock_guard lock(mutex_);
        // Each connection gets its own thread, which closes its socket after serve returns. These
        // threads are joined only in the destructor.
        connections_.emplace_back([this, c] {
            serve(c);
            ::close(c);
        });
    }
}

void FailingIppServer::serve(int c) {
    std::string in;
    // Reads until `in` holds `n` bytes; false once the peer or the server stops.
    auto fill = [&](std::size_t n) {
        char buffer[4096];
        while (in.size() < n) {
            // Each wait has no timeout, so a silent client holds its thread until the server is
            // destroyed.
            if (!readable(c)) return false;
            const ssize_t got = ::recv(c, buffer, sizeof buffer, 0);
            if (got <= 0) return false;
            in.append(buffer, static_cast<std::size_t>(got));
        }
        return true;
    };
    // Returns the position of mark in `in`, reading more each round until it appears. Returns npos
    // when the peer closes or the server stops.
    auto until = [&](const char* mark) {
        std::size_t at;
        while ((at = in.find(mark)) == std::string::npos)
            if (!fill(in.size() + 1)) return std::string::npos;
        return at;
    };
    // Serves requests one after another on the same connection, until a read fails or a branch
    // below returns.
    for (;;) {
        // One request: its head, then its body whole, by length or in chunks.
        const std::size_t headEnd = until("\r\n\r\n");
        if (headEnd == std::string::npos) return;
        const std::string head = in.substr(0, headEnd);
        // Drops the head and its blank line, leaving in `in` any body bytes already read.
        in.erase(0, headEnd + 4);
        const bool chunked = header(head, "Transfer-Encoding") == "chunked";
        // A document is taken, as the scheduler takes it.
        if (chunked && header(head, "Expect") == "100-continue" && !sendAll(c, "HTTP/1.1 100 Continue\r\n\r\n")) return;
        std::string body;
        if (chunked) {
            for (;;) {
                const std::size_t lineEnd = until("\r\n");
                if (lineEnd == std::string::npos) return;
                // The size line is hex. For "5\r\nhello\r\n": lineEnd is 1, fill waits for 1+2+5+2
                // = 10 bytes, "hello" is taken from offset 3, and all 10 bytes are erased. The
                // final "0\r\n\r\n" ends the loop.
                const std::size_t size = std::stoul(in.substr(0, lineEnd), nullptr, 16);
                if (!fill(lineEnd + 2 + size + 2)) return;
                body += in.substr(lineEnd + 2, size);
                in.erase(0, lineEnd + 2 + size + 2);
                if (size == 0) break;
            }
        } else {
            const std::string length = header(head, "Content-Length");
            // A missing Content-Length means an empty body.
            const std::size_t size = length.empty() ? 0 : std::stoul(length);
            if (!fill(size)) return;
            body = in.substr(0, size);
            in.erase(0, size);
        }
        // The operation is bytes 2 and 3 of the request, big-endian. A body under eight bytes is
        // too short to hold the request id that ippAnswer copies, so it gets -1 and falls through
        // to the Answer branches.
        const int operation =
            body.size() >= 8 ? (static_cast<std::uint8_t>(body[2]) << 8) | static_cast<std::uint8_t>(body[3]) : -1;
        // Slowly delays every answer by trickleMs, and drops the connection without answering if
        // the server stops meanwhile.
        if (answer_ == Answer::Slowly && stopped(trickleMs_)) return;
        if (operation == GetPrinterAttributes) {
            const std::string uri = "ipp://" + endpoint() + "/printers/" + queue_;
            const std::string answer =
                ippAnswer(body, 0x04, {{0x42, "printer-name", queue_}, {0x45, "printer-uri-supported", uri}});
            // The pause falls amid the attributes, after the head.
            const std::size_t part = answer_ == Answer::Pauses ? answer.find("printer-name") : answer.size();
            // With Pauses, the answer goes out in two parts, split where the printer-name
            // attribute's name begins, with a wait of trickleMs between them. Otherwise part is
            // the whole answer and the second send is skipped.
            if (!sendAll(c, answer.substr(0, part))) return;
            if (part < answer.size() && (stopped(trickleMs_) || !sendAll(c, answer.substr(part)))) return;
        } else if (operation == CreateJob) {
            // The job id is 1, written as a four-byte big-endian integer.
            if (!sendAll(c, ippAnswer(body, 0x02, {{0x21, "job-id", std::string("\0\0\0\1", 4)}}))) return;
        } else if (answer_ == Answer::Slowly) {
            // The default queue, the list of queues, no jobs.
            if (!sendAll(c, ippAnswer(body, 0x04, {{0x42, "printer-name", queue_}}))) return;
        } else if (answer_ == Answer::Unauthorized) {
            if (!sendAll(c,
                         "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"CUPS\"\r\n"
                         "Content-Length: 0\r\n\r\n"))
                return;
        } else if (answer_ == Answer::Trickle) {
            const std::string answer =
                "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: 100000\r\n\r\n";
            // For as long as the client listens, or until the test would hang.
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            // Sends the head one byte per trickleMs, then zero bytes, until three seconds pass, a
            // send fails, or the server stops.
            for (std::size_t i = 0; std::chrono::steady_clock::now() < end; ++i) {
                if (!sendAll(c, std::string(1, i < answer.size() ? answer[i] : '\0')) || stopped(trickleMs_)) return;
            }
            return;
        } else {
            // Nothing, and Pauses for any other operation, end up here: input is read and
            // discarded until the peer closes or the server stops, and nothing is sent.
            for (char buffer[4096]; readable(c) && ::recv(c, buffer, sizeof buffer, 0) > 0;) {
            }
            return;
        }
    }
}

}  // namespace testsupport
