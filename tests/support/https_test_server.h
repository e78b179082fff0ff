#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "temp_dir.h"

namespace bc::test {

// A local HTTPS server for one test (https_test_server.py): it serves the files written with
// put() and misbehaves at the paths that file lists (/hang/, /slow/, /fail500/, ...). Its
// certificate, made with openssl for 127.0.0.1 and localhost, is in ca_file(); an untrusted
// server presents another one that ca_file() does not hold.
class HttpsTestServer {
public:
    enum class Certificate { trusted, untrusted };

    explicit HttpsTestServer(Certificate certificate = Certificate::trusted);
    ~HttpsTestServer();
    HttpsTestServer(const HttpsTestServer&) = delete;
    HttpsTestServer& operator=(const HttpsTestServer&) = delete;

    // "https://127.0.0.1:PORT/" followed by `path`.
    std::string url(std::string_view path = {}) const;
    // A root on this machine where nothing listens: every connection is refused.
    std::string refused_url(std::string_view path = {}) const;
    const std::filesystem::path& ca_file() const { return ca_file_; }
    // Writes a file the server serves, at a path relative to its root.
    void put(const std::string& path, std::string_view bytes) const;
    // The bytes of a file under the root: one put() there, or the bodies POST /collect/ kept.
    std::string stored(const std::string& path) const;
    // "METHOD /path" of every request so far, in order.
    std::vector<std::string> requests() const;

private:
    TempDir dir_;
    std::filesystem::path ca_file_;
    pid_t pid_ = -1;
    int port_ = 0;
    int refused_socket_ = -1;
    int refused_port_ = 0;
};

// A baseline JPEG of width x height pixels of one colour.
std::string solid_jpeg(int width, int height, unsigned char red = 200, unsigned char green = 60, unsigned char blue = 30);

}  // namespace bc::test
