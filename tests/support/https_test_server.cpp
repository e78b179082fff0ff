/*
 * Runs an HTTPS server as a child process and keeps its certificates, served root and request log
 * in one temporary directory. The constructor makes the certificates, starts the Python script and
 * reads the port from the script's standard output, so url() has a real port once the object
 * exists. From then on the two processes exchange state through files: put() writes into the root,
 * while stored() and requests() read back from disk. The destructor stops the child before the
 * directory is removed. A separate helper builds JPEG bytes in memory.
 */
#include "https_test_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <jpeglib.h>

extern char** environ;

namespace bc::test {

namespace {

// The result points into the strings of `args`, so `args` must outlive it and stay unchanged until
// the spawn call returns. The closing null marks the end of the list for posix_spawnp.
std::vector<char*> argv_of(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// Runs a program to its end with its output thrown away; throws when it cannot be started or fails.
void run(const std::vector<std::string>& args) {
    std::vector<char*> argv = argv_of(args);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) throw std::runtime_error("cannot start " + args[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // Death by a signal counts as failure too. A missing program may show up as a spawn error or
    // as exit status 127, depending on the C library; both end in a throw.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(args[0] + " failed");
}

// A self-signed certificate for this machine's loopback names, with its key.
void make_certificate(const std::filesystem::path& cert, const std::filesystem::path& key) {
    run({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2",
         "-subj", "/CN=localhost", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost", "-keyout", key.string(),
         "-out", cert.string()});
}

// Reads the server's "port N" line, waiting at most ten seconds for it.
int read_port(int fd) {
    std::string line;
    char c = 0;
    while (line.find('\n') == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        // A child that exits early closes its end of the pipe: poll wakes, read returns 0, and
        // this throws without waiting out the timeout.
        if (poll(&p, 1, 10000) <= 0 || read(fd, &c, 1) != 1) throw std::runtime_error("the test server did not start");
        line += c;
    }
    // "port 45123\n" gives 45123; a line of another form is quoted in the exception.
    int port = 0;
    if (std::sscanf(line.c_str(), "port %d", &port) != 1) throw std::runtime_error("the test server said " + line);
    return port;
}

// A loopback port bound but not listening: it stays reserved and connections to it are refused.
int refusing_socket(int& port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, which asks the kernel to pick a free one;
    // getsockname then tells which it was.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &length) != 0) {
        throw std::runtime_error("no loopback port for refused connections");
    }
    port = ntohs(a.sin_port);
    return s;
}

}  // namespace

HttpsTestServer::HttpsTestServer(Certificate certificate) {
    const auto& d = dir_.path();
    std::filesystem::create_directories(d / "root");
    ca_file_ = d / "trusted.pem";
    make_certificate(ca_file_, d / "trusted.key");
    std::string cert = ca_file_.string();
    std::string key = (d / "trusted.key").string();
    // ca_file_ keeps naming the first certificate in both cases. For an untrusted server only the
    // pair handed to the script changes, so a client that trusts ca_file() must reject the
    // connection.
    if (certificate == Certificate::untrusted) {
        cert = (d / "other.pem").string();
        key = (d / "other.key").string();
        make_certificate(cert, key);
    }
    std::vector<std::string> args = {"python3", BC_TEST_SUPPORT_DIR "/https_test_server.py", "--root",
                                     (d / "root").string(), "--cert", cert, "--key", key,
                                     "--log", (d / "requests.log").string()};
    std::vector<char*> argv = argv_of(args);
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("no pipe for the test server");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const int failed = posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its copy of the write end, or read_port would never see end of file
    // when the child dies.
    close(out[1]);
    try {
        if (failed != 0) throw std::runtime_error("cannot start python3 for the test server");
        port_ = read_port(out[0]);
        refused_socket_ = refusing_socket(refused_port_);
    } catch (...) {
        close(out[0]);
        // The destructor does not run for a constructor that throws, so the child is killed and
        // reaped here. pid_ names a child only if the spawn worked; kill with the initial -1 would
        // signal every process this user may signal.
        if (failed == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        throw;
    }
    close(out[0]);
}

HttpsTestServer::~HttpsTestServer() {
    if (refused_socket_ >= 0) close(refused_socket_);
    kill(pid_, SIGTERM);
    // Waiting reaps the child and ensures it has ended before dir_, destroyed after this body,
    // deletes the files it uses.
    waitpid(pid_, nullptr, 0);
}

std::string HttpsTestServer::url(std::string_view path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + "/" + std::string(path);
}

std::string HttpsTestServer::refused_url(std::string_view path) const {
    return "https://127.0.0.1:" + std::to_string(refused_port_) + "/" + std::string(path);
}

void HttpsTestServer::put(const std::string& path, std::string_view bytes) const {
    // `path` must be relative: joining an absolute one would discard the root. An existing file is
    // replaced, and the temporary stream closes at the end of its statement, so the bytes are
    // written out before put() returns.
    const auto file = dir_.path() / "root" / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string HttpsTestServer::stored(const std::string& path) const {
    // A missing file reads as an empty string, just like an empty file.
    std::ifstream in(dir_.path() / "root" / path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> HttpsTestServer::requests() const {
    std::vector<std::string> lines;
    // The log is read afresh on each call; before it exists the list is empty.
    std::ifstream in(dir_.path() / "requests.log");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string solid_jpeg(int width, int height, unsigned char red, unsigned char green, unsigned char blue) {
    jpeg_compress_struct c{};
    jpeg_error_mgr errors{};
    // The error manager must be in place before jpeg_create_compress, which may already report
    // through it. The standard one ends the process on a fatal error.
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer the library allocates the output itself and grows it as needed; the
    // caller frees it.
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = static_cast<JDIMENSION>(width);
    c.image_height = static_cast<JDIMENSION>(height);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first, and the quality call comes
    // after because it adjusts them.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    jpeg_start_compress(&c, TRUE);
    // One row serves for every scanline since all are alike. At width 2 it holds 6 bytes, and
    // pixel 1 fills indexes 3 to 5.
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
        row[x * 3] = red;
        row[x * 3 + 1] = green;
        row[x * 3 + 2] = blue;
    }
    while (c.next_scanline < c.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    // `buffer` and `size` are final only after jpeg_finish_compress, and destroying the compressor
    // does not free the buffer.
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&c);
    std::free(buffer);
    return bytes;
}

}  // namespace bc::test
