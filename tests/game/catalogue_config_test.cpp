/*
 * Reads the server and publisher-account JSON files through load_catalogue_servers and
 * load_publisher_accounts and checks both what comes out and what is refused. One test loads the
 * files that ship beside the default level file, while the others write their own into a temporary
 * folder. Accepted hosts come back normalised, whereas a refused file ends in a std::runtime_error
 * whose text must name the file and the problem.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <stdexcept>
#include <string>

#include "ads/catalogue_config.h"
#include "content/level_data.h"
#include "support/temp_dir.h"

// The catalogue's configuration files: the shipped ones, and clear refusals of bad ones.
namespace bc {
namespace {

// Takes the folder from the default level file, so the configuration files must stay in that same
// folder to be found.
std::filesystem::path shipped(const char* name) { return default_level_file().parent_path() / name; }

TEST(CatalogueConfig, TheShippedFilesNameNoHostAndThirtyNineAccountsWithThisBuildsOne) {
    const catalogue_servers servers = load_catalogue_servers(shipped(servers_file_name));
    EXPECT_EQ(servers.local_server, "");
    EXPECT_EQ(servers.global_server, "");
    EXPECT_EQ(servers.geo_ip_service, "");
    const publisher_accounts publisher = load_publisher_accounts(shipped(publisher_accounts_file_name));
    // ASSERT rather than EXPECT, because the next line indexes the list and must not run on an
    // empty one.
    ASSERT_EQ(publisher.accounts.size(), 39u);
    EXPECT_EQ(publisher.accounts[static_cast<std::size_t>(publisher.build_account)].name, "brindlecrest_games");
    // A set drops repeats, so two accounts sharing a code would leave it with fewer than 39
    // entries.
    std::set<std::string> codes;
    for (const publisher_account& a : publisher.accounts) codes.insert(a.code);
    EXPECT_EQ(codes.size(), 39u) << "every account has a code of its own";
}

TEST(CatalogueConfig, HostsAreHttpsRootsEndingInASlashAndTheCaFileCountsFromTheFilesFolder) {
    test::TempDir dir;
    std::ofstream(dir.path() / "dev.pem") << "certificate";
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // loader opens the file.
    std::ofstream(dir.path() / "servers.json")
        << R"({"local_server": "https://127.0.0.1:8443", "global_server": "https://promo.example/global//",
               "ca_file": "dev.pem"})";
    const catalogue_servers servers = load_catalogue_servers(dir.path() / "servers.json");
    // A root without a final slash gains one and "global//" is cut to a single slash, so a
    // relative path can be appended directly.
    EXPECT_EQ(servers.local_server, "https://127.0.0.1:8443/");
    EXPECT_EQ(servers.global_server, "https://promo.example/global/");
    EXPECT_EQ(servers.geo_ip_service, "");
    EXPECT_EQ(servers.ca_file, (dir.path() / "dev.pem").string());
}

TEST(CatalogueConfig, ABadFileIsRefusedNamingItAndWhatIsWrong) {
    // The servers flag picks which loader reads the text, and problem is a fragment the message
    // must contain, not the whole message.
    const struct {
        const char* name;
        bool servers;
        const char* text;
        const char* problem;
    } cases[] = {
        {"not json", true, "{", "is not valid JSON"},
        {"a list", true, "[]", "must hold a JSON object"},
        {"plain http host", true, R"({"local_server": "http://promo.example/"})", "must be an https address"},
        {"host with a space", true, R"({"geo_ip_service": "https://geo .example"})", "must be an https address"},
        {"host not a text", true, R"({"global_server": 5})", "\"global_server\" must be a text"},
        {"missing ca file", true, R"({"ca_file": "none.pem"})", "is missing"},
        {"no accounts", false, R"({"build_account": "a", "accounts": []})", "must be a list of accounts"},
        {"upper-case code", false, R"({"build_account": "a", "accounts": [{"name": "a", "code": "AB", "server": "local"}]})",
         "must be lower-case"},
        {"unknown server", false, R"({"build_account": "a", "accounts": [{"name": "a", "code": "a", "server": "moon"}]})",
         "must be local or global"},
        {"twice the same name", false,
         R"({"build_account": "a", "accounts": [{"name": "a", "code": "a", "server": "local"},
                                                {"name": "a", "code": "b", "server": "local"}]})",
         "a name of its own"},
        {"build account unknown", false, R"({"build_account": "z", "accounts": [{"name": "a", "code": "a", "server": "local"}]})",
         "must name one of the accounts"},
    };
    test::TempDir dir;
    const auto file = dir.path() / "config.json";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Opening the stream truncates the file, so no case sees text left by the one before.
        std::ofstream(file) << c.text;
        try {
            if (c.servers) {
                load_catalogue_servers(file);
            } else {
                load_publisher_accounts(file);
            }
            // Reached only when the loader returned without throwing; SCOPED_TRACE then tells
            // which case was accepted.
            ADD_FAILURE() << "taken";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(file.string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        }
    }
    EXPECT_THROW(load_catalogue_servers(dir.path() / "absent.json"), std::runtime_error);
}

}  // namespace
}  // namespace bc
