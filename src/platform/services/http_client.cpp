/*
 * Runs HTTPS requests on a libcurl multi handle, moved forward once per frame. get() and post()
 * fill a Transfer, start() sets its limits and adds it to the multi handle, and the caller keeps a
 * shared HttpRequest to poll. begin_frame() drives the transfers, during which receive() collects
 * the body; finish() then records the outcome and the Transfer is dropped. The HttpRequest
 * outlives it, and one that cannot start comes back already done, with an error.
 */
#include "platform/services/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>

namespace bc {

namespace {

// If the initialisation throws, the flag stays unset and the next client tries again.
void global_init_once() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::runtime_error("libcurl could not be initialised");
    });
}

CURLM* as_multi(void* multi) { return static_cast<CURLM*>(multi); }

}  // namespace

// A request's easy handle with what it receives and the limits it is held to.
struct HttpClient::Transfer {
    std::shared_ptr<HttpRequest> request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    // libcurl does not copy the post body or the header list, so both must live as long as the
    // easy handle.
    std::string post_body;
    std::size_t max_body = 0;
    // Tells a body over the cap from other write failures, which libcurl reports with the same
    // code.
    bool too_large = false;
    char error_text[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The handle goes before the header list it still points to.
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }

    // Keeps the body while it stays under the cap; returning less than was given aborts.
    static std::size_t receive(char* data, std::size_t size, std::size_t count, void* self) {
        auto& t = *static_cast<Transfer*>(self);
        const std::size_t bytes = size * count;
        // Exactly the cap still fits: with a cap of 100 and 90 held, 10 more bytes are kept and 11
        // abort.
        if (t.request->body_.size() + bytes > t.max_body) {
            t.too_large = true;
            return 0;
        }
        t.request->body_.append(data, bytes);
        return bytes;
    }
};

HttpClient::HttpClient(World&) {
    global_init_once();
    multi_ = curl_multi_init();
    if (!multi_) throw std::runtime_error("libcurl could not make a transfer set");
}

HttpClient::~HttpClient() {
    // Callers may still hold these requests, so each is ended with an error rather than left
    // waiting for good.
    for (const auto& t : transfers_) {
        curl_multi_remove_handle(as_multi(multi_), t->easy);
        t->request->error_ = "the game stopped before the answer came";
        t->request->done_ = true;
    }
    // Destroys the easy handles, already taken out of the multi handle, before that handle itself
    // goes.
    transfers_.clear();
    curl_multi_cleanup(as_multi(multi_));
}

bool HttpClient::resolves_in_background() {
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    // Without this feature a name lookup would block inside curl_multi_perform, and the frame with
    // it.
    return (info->features & CURL_VERSION_ASYNCHDNS) != 0;
}

std::shared_ptr<const HttpRequest> HttpClient::get(std::string url) {
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::shared_ptr<HttpRequest>(new HttpRequest(std::move(url)));
    return start(std::move(transfer));
}

std::shared_ptr<const HttpRequest> HttpClient::post(std::string url, std::string body, std::string content_type) {
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::shared_ptr<HttpRequest>(new HttpRequest(std::move(url)));
    transfer->post_body = std::move(body);
    transfer->headers = curl_slist_append(nullptr, ("Content-Type: " + content_type).c_str());
    return start(std::move(transfer));
}

std::shared_ptr<const HttpRequest> HttpClient::start(std::unique_ptr<Transfer> transfer) {
    // The Transfer stays at one heap address when its unique_ptr moves into transfers_, so this
    // reference and the pointers given to libcurl below stay valid.
    Transfer& t = *transfer;
    t.max_body = settings.max_body_bytes;
    t.easy = curl_easy_init();
    if (!t.easy) {
        t.request->error_ = "libcurl could not make a request";
        t.request->done_ = true;
        return t.request;
    }
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, t.request->url_.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
    // Holds redirects to https as well, so a server cannot send the request on to plain http.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, settings.max_redirects);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (settings.ca_file.empty()) {
        // Clearing the other source drops libcurl's built-in default, so only the configured
        // certificates count.
        curl_easy_setopt(e, CURLOPT_CAINFO, nullptr);
        curl_easy_setopt(e, CURLOPT_CAPATH, settings.ca_directory.c_str());
    } else {
        curl_easy_setopt(e, CURLOPT_CAINFO, settings.ca_file.c_str());
        curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, settings.connect_timeout_ms);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, settings.total_timeout_ms);
    // Ends a transfer that stays below this many bytes a second for low_speed_seconds.
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, settings.low_speed_bytes);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, settings.low_speed_seconds);
    // Refuses an answer whose announced length is over the cap; receive() catches those that
    // announce none.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings.max_body_bytes));
    // Addresses on this machine are never sent through a proxy the environment names.
    curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    // Signals would interrupt the game; the threaded resolver does not need them.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Cleaning up a request whose name is still being looked up must not wait for the lookup.
    curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error_text);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::receive);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    // Lets begin_frame() get from a finished easy handle back to its Transfer.
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    // Only post() makes a header list, so having one marks a POST. The explicit size lets the body
    // hold zero bytes.
    if (t.headers) {
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.post_body.data());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.post_body.size()));
    }
    if (curl_multi_add_handle(as_multi(multi_), e) != CURLM_OK) {
        t.request->error_ = "libcurl could not start the request";
        t.request->done_ = true;
        return t.request;
    }
    transfers_.push_back(std::move(transfer));
    return t.request;
}

void HttpClient::begin_frame(World&) {
    if (transfers_.empty()) return;
    int running = 0;
    curl_multi_perform(as_multi(multi_), &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(as_multi(multi_), &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        // The message is no longer valid once its handle is removed, so the Transfer and the
        // result are read out first.
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &t);
        const int code = message->data.result;
        curl_multi_remove_handle(as_multi(multi_), message->easy_handle);
        finish(*t, code);
        // Destroys the Transfer and its easy handle; `t` must not be used after this.
        std::erase_if(transfers_, [t](const std::unique_ptr<Transfer>& held) { return held.get() == t; });
    }
}

void HttpClient::finish(Transfer& t, int curl_code) {
    HttpRequest& r = *t.request;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status_);
    const auto code = static_cast<CURLcode>(curl_code);
    // Tested first, because a body cut off by receive() also arrives as a libcurl write error,
    // which would hide the reason.
    if (t.too_large || code == CURLE_FILESIZE_EXCEEDED) {
        r.error_ = "the answer is larger than " + std::to_string(t.max_body) + " bytes";
    } else if (code != CURLE_OK) {
        r.error_ = curl_easy_strerror(code);
        if (t.error_text[0] != '\0') r.error_ += std::string(": ") + t.error_text;
    } else if (r.status_ < 200 || r.status_ > 299) {
        r.error_ = "HTTP status " + std::to_string(r.status_);
    }
    // A failed request shows no partial body or error page, but keeps its status: a 503 leaves
    // status 503, the error "HTTP status 503" and an empty body.
    if (!r.error_.empty()) r.body_.clear();
    r.done_ = true;
}

}  // namespace bc
