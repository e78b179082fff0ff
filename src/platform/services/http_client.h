#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/system.h"

namespace bc {

class World;

// What every request is allowed. Only https is spoken, to the server and in redirects, and the
// peer's certificate and host name are always verified; `ca_file` names the certificates to
// trust instead of the system's (tests and the development server), with verification still on.
// The system's certificates are looked up in `ca_directory` by their hashed names, one at a time
// as a handshake needs them: loading the whole bundle costs some 20 ms a connection, and every
// connection a frame starts would stall that frame by as much.
struct HttpSettings {
    std::string ca_file;
    std::string ca_directory = "/etc/ssl/certs";
    long connect_timeout_ms = 10000;
    long total_timeout_ms = 30000;
    // A transfer slower than `low_speed_bytes` a second for `low_speed_seconds` is given up.
    long low_speed_bytes = 256;
    long low_speed_seconds = 10;
    // Pictures of the largest size allowed stay well under this.
    std::size_t max_body_bytes = 2 * 1024 * 1024;
    long max_redirects = 3;
};

// One request in flight or finished. Timed sequences wait for it through a named awaiter,
//   wait_until answered{[r] { return r->done(); }};
//   co_await answered;
// since GCC 12 destroys a temporary awaiter's captures twice.
class HttpRequest {
public:
    bool done() const { return done_; }
    // Completed with a 2xx status.
    bool ok() const { return done_ && error_.empty(); }
    // The HTTP status of the last answer, 0 when none came.
    long status() const { return status_; }
    const std::string& body() const { return body_; }
    // Why the request failed, in words for the log; empty while running and on success.
    const std::string& error() const { return error_; }
    const std::string& url() const { return url_; }

private:
    friend class HttpClient;
    explicit HttpRequest(std::string url) : url_(std::move(url)) {}

    std::string url_;
    std::string body_;
    std::string error_;
    long status_ = 0;
    bool done_ = false;
};

// HTTPS over libcurl's multi interface, driven once a frame: begin_frame moves every transfer
// on as far as it can without waiting and completes the finished ones. No call ever blocks a
// frame; host names are resolved on libcurl's resolver threads.
class HttpClient : public System {
public:
    explicit HttpClient(World& world);
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    HttpSettings settings;

    std::shared_ptr<const HttpRequest> get(std::string url);
    std::shared_ptr<const HttpRequest> post(std::string url, std::string body, std::string content_type);
    // Requests not yet done.
    std::size_t in_flight() const { return transfers_.size(); }

    void begin_frame(World& world) override;

    // Whether this libcurl resolves host names without blocking the calling thread.
    static bool resolves_in_background();

private:
    struct Transfer;

    std::shared_ptr<const HttpRequest> start(std::unique_ptr<Transfer> transfer);
    void finish(Transfer& transfer, int curl_code);

    void* multi_ = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace bc
