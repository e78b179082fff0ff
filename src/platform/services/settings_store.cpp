#include "platform/services/settings_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

namespace bc {

namespace detail {
void CloseSqlite::operator()(sqlite3* db) const { sqlite3_close(db); }
void FinalizeSqlite::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
}  // namespace detail

namespace {

namespace fs = std::filesystem;
using Connection = std::unique_ptr<sqlite3, detail::CloseSqlite>;
using Statement = std::unique_ptr<sqlite3_stmt, detail::FinalizeSqlite>;
using Value = std::variant<int, float, std::string>;

// Why the file could not be used. A damaged file has bad content and is repaired; any other
// failure (locked, no permission, I/O) leaves the file alone.
struct OpenError {
    bool damaged;
    std::string reason;
};

constexpr int busy_timeout_ms = 5000;
constexpr const char* type_words[] = {"int", "float", "string"};
constexpr const char* create_table_sql =
    "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL)";
constexpr const char* upsert_sql =
    "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* select_rows_sql = "SELECT key, type, value FROM settings";
// A settings file is a few pages; a damaged file larger than this is too big to read for salvage.
constexpr std::uintmax_t salvage_limit_bytes = 64u << 20;

bool is_damage(int result) {
    const int primary = result & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

[[noreturn]] void fail(sqlite3* db, int result) {
    throw OpenError{is_damage(result), sqlite3_errmsg(db)};
}

Statement prepare(sqlite3* db, const char* sql, unsigned flags = 0) {
    sqlite3_stmt* raw = nullptr;
    const int result = sqlite3_prepare_v3(db, sql, -1, flags, &raw, nullptr);
    Statement statement(raw);
    if (result != SQLITE_OK) fail(db, result);
    return statement;
}

// Runs a statement that yields at most one row and returns its first column as text.
std::string single_text(sqlite3* db, const char* sql) {
    Statement statement = prepare(db, sql);
    const int result = sqlite3_step(statement.get());
    if (result == SQLITE_DONE) return {};
    if (result != SQLITE_ROW) fail(db, result);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
    return text ? text : "";
}

std::string column_string(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
    return text ? std::string(text, size) : std::string();
}

const char* type_word(SettingsStore::Type type) { return type_words[static_cast<std::size_t>(type)]; }

std::optional<SettingsStore::Type> type_named(std::string_view word) {
    for (const auto type : {SettingsStore::Type::Int, SettingsStore::Type::Float, SettingsStore::Type::String}) {
        if (word == type_word(type)) return type;
    }
    return std::nullopt;
}

// Floats are kept as their 32-bit pattern: a REAL column turns NaN into NULL and may fold
// -0.0 into 0, so only the bits read back exactly.
std::optional<float> float_from_bits(sqlite3_int64 bits) {
    if (bits < 0 || bits > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
}

// Text is bound without a copy: the caller's strings outlive the statement's step and reset.
int bind_row(sqlite3_stmt* statement, const std::string& key, const Value& value) {
    int result = sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (result != SQLITE_OK) return result;
    result = sqlite3_bind_text(statement, 2, type_word(static_cast<SettingsStore::Type>(value.index())), -1,
                               SQLITE_STATIC);
    if (result != SQLITE_OK) return result;
    if (const int* number = std::get_if<int>(&value)) return sqlite3_bind_int(statement, 3, *number);
    if (const float* number = std::get_if<float>(&value)) {
        return sqlite3_bind_int64(statement, 3, std::bit_cast<std::uint32_t>(*number));
    }
    const std::string& text = std::get<std::string>(value);
    return sqlite3_bind_text64(statement, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

int upsert_row(sqlite3_stmt* upsert, const std::string& key, const Value& value) {
    int result = bind_row(upsert, key, value);
    if (result == SQLITE_OK) result = sqlite3_step(upsert);
    sqlite3_reset(upsert);
    sqlite3_clear_bindings(upsert);
    return result;
}

// One stored row: its value, or why it cannot be read. Columns key, type, value from `first`.
struct StoredRow {
    std::string key;
    std::optional<Value> value;
    std::string why;
};

StoredRow read_row(sqlite3_stmt* row, int first) {
    StoredRow read;
    read.key = column_string(row, first);
    if (sqlite3_column_type(row, first) != SQLITE_TEXT) {
        read.why = "its key is not text";
        return read;
    }
    const std::string word = column_string(row, first + 1);
    const std::optional<SettingsStore::Type> type =
        sqlite3_column_type(row, first + 1) == SQLITE_TEXT ? type_named(word) : std::nullopt;
    const int storage = sqlite3_column_type(row, first + 2);
    const sqlite3_int64 number = sqlite3_column_int64(row, first + 2);
    if (!type) {
        read.why = "its type '" + word + "' is unknown";
    } else if (*type == SettingsStore::Type::Int && storage != SQLITE_INTEGER) {
        read.why = "its value is not a whole number";
    } else if (*type == SettingsStore::Type::Int &&
               (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())) {
        read.why = "its value " + std::to_string(number) + " is beyond the int range";
    } else if (*type == SettingsStore::Type::Int) {
        read.value = static_cast<int>(number);
    } else if (*type == SettingsStore::Type::Float) {
        const std::optional<float> bits = storage == SQLITE_INTEGER ? float_from_bits(number) : std::nullopt;
        if (bits) read.value = *bits;
        else read.why = "its value is not a stored float";
    } else if (storage == SQLITE_TEXT) {
        read.value = column_string(row, first + 2);
    } else {
        read.why = "its value is not text";
    }
    return read;
}

// Steps through every row of the settings table; the last step's result.
int each_row(sqlite3* db, const std::function<void(StoredRow&&)>& take) {
    Statement rows = prepare(db, select_rows_sql);
    int result;
    while ((result = sqlite3_step(rows.get())) == SQLITE_ROW) take(read_row(rows.get(), 0));
    return result;
}

// A failed write in words for the player, with SQLite's own message after it.
std::string write_failure_words(sqlite3* db, int result) {
    const int primary = result & 0xff;
    const int extended = sqlite3_extended_errcode(db);
    const bool file_error = primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN;
    const int error_number = file_error ? sqlite3_system_errno(db) : 0;
    const char* cause = nullptr;
    if (primary == SQLITE_FULL || error_number == ENOSPC || error_number == EDQUOT) {
        cause = "the disk is full";
    } else if (error_number == EFBIG) {
        cause = "the file has reached the size limit for files";
    } else if (error_number == EROFS) {
        cause = "the disk is read-only";
    } else if (extended == SQLITE_READONLY_DIRECTORY || (primary == SQLITE_CANTOPEN && error_number == EACCES)) {
        cause = "its folder is read-only";
    } else if (primary == SQLITE_READONLY) {
        cause = "the file is read-only";
    } else if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
        cause = "another program is holding the file";
    } else if (primary == SQLITE_IOERR) {
        cause = "the disk reported an input/output error";
    } else if (is_damage(result)) {
        cause = "the file is damaged";
    }
    std::string detail = sqlite3_errmsg(db);
    if (error_number != 0) detail += ": " + std::error_code(error_number, std::generic_category()).message();
    return cause ? std::string(cause) + " (" + detail + ")" : detail;
}

fs::path journal_of(const fs::path& file) {
    fs::path journal = file;
    journal += "-journal";
    return journal;
}

bool taken(const fs::path& path) {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path, ignored));
}

// A rename or link is durable only once its folder is synced.
void sync_folder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    ::close(fd);
}

void sync_file(const fs::path& file, std::error_code& error) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || fsync(fd) != 0) error = std::error_code(errno, std::generic_category());
    if (fd >= 0) ::close(fd);
}

void configure(sqlite3* db) {
    sqlite3_busy_timeout(db, busy_timeout_ms);
    // The rollback journal is kept between writes: a commit zeroes its header in place and, under
    // FULL, syncs it before returning, so it is durable without making or removing a folder entry
    // (and syncing the folder) on every write. A hot journal of any mode is rolled back all the same.
    if (single_text(db, "PRAGMA journal_mode=PERSIST") != "persist") {
        throw OpenError{false, "it cannot use a rollback journal"};
    }
    single_text(db, "PRAGMA synchronous=FULL");
}

Connection connect_to(const fs::path& file, int flags) {
    sqlite3* raw = nullptr;
    const int result = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    Connection db(raw);
    if (!db) throw OpenError{false, sqlite3_errstr(result)};
    if (result != SQLITE_OK) fail(db.get(), result);
    configure(db.get());
    return db;
}

struct Statements {
    Statement upsert;
    Statement data_version;
};

Statements prepare_statements(sqlite3* db) {
    sqlite3_stmt* raw = nullptr;
    const int prepared = sqlite3_prepare_v3(db, upsert_sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    Statements statements{Statement(raw), nullptr};
    // A statement that does not fit the table means the table is not ours.
    if ((prepared & 0xff) == SQLITE_ERROR) {
        throw OpenError{true, std::string("its settings table has an unexpected layout: ") + sqlite3_errmsg(db)};
    }
    if (prepared != SQLITE_OK) fail(db, prepared);
    statements.data_version = prepare(db, "PRAGMA data_version", SQLITE_PREPARE_PERSISTENT);
    return statements;
}

long long data_version(sqlite3* db, sqlite3_stmt* statement) {
    const int result = sqlite3_step(statement);
    const long long version = sqlite3_column_int64(statement, 0);
    sqlite3_reset(statement);
    if (result != SQLITE_ROW) fail(db, result);
    return version;
}

// The database header: the fields below are the same in every file this store writes
// (rollback journal, UTF-8, no reserved bytes). A different value changes how SQLite reads
// the whole file or makes it read-only for good, so it is damage.
constexpr std::size_t header_size = 100;
constexpr char header_magic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
constexpr unsigned char header_fixed[] = {1, 1, 0, 64, 32, 32};  // bytes 18 to 23
constexpr std::size_t header_fixed_at = 18;
constexpr std::size_t header_format_at = 44;    // schema format, 1 to 4, big-endian
constexpr std::size_t header_encoding_at = 56;  // text encoding, 1 = UTF-8, big-endian
constexpr unsigned default_page_size = 4096;

unsigned read_big_endian(const unsigned char* bytes) {
    return static_cast<unsigned>(bytes[0]) << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3];
}

void write_big_endian(unsigned char* bytes, unsigned value) {
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

// The header's page size; 0 when the field holds none.
unsigned page_size_of(const unsigned char* header) {
    const unsigned field = static_cast<unsigned>(header[16]) << 8 | header[17];
    const unsigned size = field == 1 ? 65536 : field;
    return size >= 512 && std::has_single_bit(size) ? size : 0;
}

bool header_fields_fixed(const unsigned char* header) {
    const unsigned format = read_big_endian(header + header_format_at);
    return page_size_of(header) != 0 &&
           std::memcmp(header + header_fixed_at, header_fixed, sizeof header_fixed) == 0 && format >= 1 &&
           format <= 4 && read_big_endian(header + header_encoding_at) == 1;
}

// What is wrong with the start of the file, or empty. SQLite itself takes an empty file or
// one shorter than a page for a new database and would write a fresh one over it; this store
// puts a new file in place only whole (see create_file), so such a file is always damage.
std::string header_damage(const unsigned char* header, sqlite3_int64 file_size) {
    if (file_size == 0) return "the file is empty";
    if (file_size < static_cast<sqlite3_int64>(header_size)) return "the file is cut short";
    if (std::memcmp(header, header_magic, sizeof header_magic) != 0) return "the file is not a database";
    if (!header_fields_fixed(header)) return "its header is damaged";
    if (file_size < page_size_of(header)) return "the file is cut short";
    return {};
}

// Reads the start of the file through SQLite's own handle: a descriptor of ours, once
// closed, would drop the locks SQLite holds on the file. The size comes from the file system,
// as SQLite reports a file of one byte as empty.
std::string header_damage(sqlite3* db, const fs::path& path) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    if (error) throw OpenError{false, "its size cannot be read: " + error.message()};
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods) {
        throw OpenError{false, "its file handle is not available"};
    }
    unsigned char header[header_size] = {};
    const int read = file->pMethods->xRead(file, header, sizeof header, 0);
    if (read != SQLITE_OK && read != SQLITE_IOERR_SHORT_READ) throw OpenError{false, "it cannot be read"};
    return header_damage(header, static_cast<sqlite3_int64>(size));
}

// Gives a copy of a damaged file the header fields this store always writes, so that SQLite
// can read the pages behind a damaged header. The page count is cleared so that SQLite goes
// by the size of the copy; a page cut short is left out, as its rows would read as zeros.
void restore_header(std::string& bytes) {
    auto* header = reinterpret_cast<unsigned char*>(bytes.data());
    std::memcpy(header, header_magic, sizeof header_magic);
    if (page_size_of(header) == 0) {
        header[16] = default_page_size >> 8;
        header[17] = default_page_size & 0xff;
    }
    std::memcpy(header + header_fixed_at, header_fixed, sizeof header_fixed);
    write_big_endian(header + 28, 0);
    write_big_endian(header + header_format_at, 4);
    write_big_endian(header + header_encoding_at, 1);
    bytes.resize(bytes.size() / page_size_of(header) * page_size_of(header));
}

// What could still be read from a damaged file.
struct Salvage {
    std::vector<std::pair<std::string, Value>> rows;
    std::vector<std::string> dropped;  // one line per unreadable setting
    bool complete = false;             // every row of the table was reached
};

// Takes one row of a salvage query (columns rowid, key, type, value) unless it was met before.
void salvage_row(sqlite3_stmt* row, std::set<sqlite3_int64>& met, Salvage& salvage) {
    if (!met.insert(sqlite3_column_int64(row, 0)).second) return;
    StoredRow read = read_row(row, 1);
    if (read.value) {
        salvage.rows.emplace_back(std::move(read.key), std::move(*read.value));
    } else {
        salvage.dropped.push_back("dropped setting '" + read.key + "': " + read.why);
    }
}

// The statement, or null when it does not compile against this file.
Statement try_prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    return Statement(raw);
}

// Reads the table in order; where a damaged page stops the scan, the key index still names
// the rows behind it, and each is looked up on its own.
void salvage_rows(sqlite3* db, Salvage& salvage) {
    std::set<sqlite3_int64> met;
    const Statement scan = try_prepare(db, "SELECT rowid, key, type, value FROM settings NOT INDEXED");
    if (!scan) return;
    int result;
    while ((result = sqlite3_step(scan.get())) == SQLITE_ROW) salvage_row(scan.get(), met, salvage);
    salvage.complete = result == SQLITE_DONE;
    if (salvage.complete) return;

    std::vector<sqlite3_int64> indexed;
    if (const Statement index = try_prepare(db, "SELECT rowid FROM settings INDEXED BY sqlite_autoindex_settings_1")) {
        while (sqlite3_step(index.get()) == SQLITE_ROW) indexed.push_back(sqlite3_column_int64(index.get(), 0));
    }
    const Statement lookup = try_prepare(db, "SELECT rowid, key, type, value FROM settings WHERE rowid = ?1");
    if (!lookup) return;
    for (const sqlite3_int64 rowid : indexed) {
        if (met.contains(rowid)) continue;
        sqlite3_bind_int64(lookup.get(), 1, rowid);
        if (sqlite3_step(lookup.get()) == SQLITE_ROW) salvage_row(lookup.get(), met, salvage);
        sqlite3_reset(lookup.get());
    }
}

// Reads what it can of a damaged file from a copy in memory; the file itself is not touched.
Salvage salvage_file(const fs::path& file) {
    Salvage salvage;
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    if (error || size < header_size || size > salvage_limit_bytes) return salvage;
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < header_size) return salvage;
    restore_header(bytes);
    if (bytes.empty()) return salvage;

    sqlite3* raw = nullptr;
    sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr);
    Connection db(raw);
    auto* image = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
    if (!db || !image) {
        sqlite3_free(image);
        return salvage;
    }
    std::memcpy(image, bytes.data(), bytes.size());
    const auto length = static_cast<sqlite3_int64>(bytes.size());
    // SQLite frees the image when it fails or when the connection closes.
    if (sqlite3_deserialize(db.get(), "main", image, length, length,
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) != SQLITE_OK) {
        return salvage;
    }
    salvage_rows(db.get(), salvage);
    return salvage;
}

fs::path aside_name(const fs::path& file) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    fs::path base = file;
    base += ".corrupt-";
    base += stamp;
    fs::path candidate = base;
    for (int n = 2; taken(candidate) || taken(journal_of(candidate)); ++n) {
        candidate = base;
        candidate += "-" + std::to_string(n);
    }
    return candidate;
}

// SQLite's own rule: an empty journal, or one that starts with a zero byte, holds no transaction;
// it is the kept journal of the last commit, which the next write simply reuses. One that
// cannot be opened counts as holding one.
bool holds_transaction(const fs::path& journal) {
    std::ifstream in(journal, std::ios::binary);
    if (!in) return true;
    char first = 0;
    in.read(&first, 1);
    return first != 0;
}

// Copies the damaged file aside before anything replaces it, and moves a journal SQLite
// could not roll back along with it, so that no transaction of the old file ever meets a new one.
fs::path copy_aside(const fs::path& file, std::error_code& error) {
    const fs::path aside = aside_name(file);
    fs::copy_file(file, aside, error);
    if (!error) sync_file(aside, error);
    const fs::path journal = journal_of(file);
    if (!error && taken(journal) && holds_transaction(journal)) fs::rename(journal, journal_of(aside), error);
    if (error) return {};
    sync_folder(file.parent_path());
    return aside;
}

// Removes a temporary file and its journal when it goes out of scope.
struct TemporaryFile {
    fs::path path;
    ~TemporaryFile() {
        std::error_code ignored;
        fs::remove(path, ignored);
        fs::remove(journal_of(path), ignored);
    }
};

// Builds a settings file with these rows under a temporary name and puts it in place whole,
// so that the file never exists without its table. A damaged file is replaced (rename); an
// absent one is filled by a link, which leaves alone a file another process has just made.
void create_file(const fs::path& file, const std::vector<std::pair<std::string, Value>>& rows, bool replace) {
    fs::path temporary = file;
    temporary += ".new-" + std::to_string(getpid());
    const TemporaryFile cleanup{temporary};
    std::error_code ignored;
    fs::remove(temporary, ignored);
    fs::remove(journal_of(temporary), ignored);
    {
        const Connection db = connect_to(temporary, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        single_text(db.get(), "BEGIN");
        single_text(db.get(), create_table_sql);
        const Statement upsert = prepare(db.get(), upsert_sql);
        for (const auto& [key, value] : rows) {
            const int result = upsert_row(upsert.get(), key, value);
            if (result != SQLITE_DONE) fail(db.get(), result);
        }
        single_text(db.get(), "COMMIT");
    }
    std::error_code error;
    if (replace) {
        fs::rename(temporary, file, error);
    } else {
        fs::create_hard_link(temporary, file, error);
        if (error == std::errc::file_exists) error.clear();
    }
    if (error) throw OpenError{false, "cannot put a new file in place: " + error.message()};
    sync_folder(file.parent_path());
}

std::string count_of(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string read_only_words(const fs::path& file) {
    return "Your saved progress in " + file.string() +
           " is read-only: changes are kept for this run and saved only once the file can be written";
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) {
    open_or_repair();
    problem_ = open_problem_;
}

// The journal kept between writes goes when the store closes, so that a run under another user
// (a `prefs` command under sudo) leaves no journal behind that this user cannot write. SQLite
// removes it only while no other connection is writing, after rolling back any it must.
SettingsStore::~SettingsStore() {
    if (db_ && !read_only_) sqlite3_exec(db_.get(), "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
}

std::filesystem::path SettingsStore::file_in(const std::filesystem::path& data_dir) {
    return data_dir / "settings.db";
}

void SettingsStore::open_or_repair() {
    try {
        open();
        return;
    } catch (const OpenError& failure) {
        close();
        if (failure.damaged) {
            repair(failure.reason);
        } else {
            open_problem_ = "Your saved progress in " + file_.string() + " could not be opened (" +
                            failure.reason + "); changes will last only this run";
        }
    }
}

void SettingsStore::open() {
    std::error_code error;
    if (!file_.parent_path().empty()) fs::create_directories(file_.parent_path(), error);
    if (error) throw OpenError{false, "cannot create its folder: " + error.message()};
    if (!taken(file_)) create_file(file_, {}, false);

    db_ = connect_to(file_, SQLITE_OPEN_READWRITE);
    sqlite3* db = db_.get();
    // The first read rolls back what a writer killed mid-commit left in the journal, so the
    // checks below see the file as it was last committed.
    single_text(db, "PRAGMA schema_version");
    if (std::string damage = header_damage(db, file_); !damage.empty()) throw OpenError{true, std::move(damage)};
    // The full check: a quick check does not compare the key index with the table.
    const std::string check = single_text(db, "PRAGMA integrity_check(1)");
    if (check != "ok") {
        // The report starts with a "*** in database main ***" line; the finding follows it.
        throw OpenError{true, "integrity check failed: " + check.substr(check.find_last_of('\n') + 1)};
    }
    prepare_schema();
    load();
    read_only_ = sqlite3_db_readonly(db, "main") == 1;
    if (read_only_) open_problem_ = read_only_words(file_);
}

void SettingsStore::prepare_schema() {
    sqlite3* db = db_.get();
    Statement survey = prepare(db,
        "SELECT count(*), coalesce(sum(type = 'table' AND name = 'settings'), 0) FROM sqlite_master");
    const int result = sqlite3_step(survey.get());
    if (result != SQLITE_ROW) fail(db, result);
    const bool blank = sqlite3_column_int64(survey.get(), 0) == 0;
    const bool has_table = sqlite3_column_int64(survey.get(), 1) != 0;
    survey.reset();
    if (blank) {
        single_text(db, create_table_sql);
    } else if (!has_table) {
        throw OpenError{true, "it holds no settings table"};
    }
    Statements statements = prepare_statements(db);
    upsert_ = std::move(statements.upsert);
    data_version_ = std::move(statements.data_version);
}

void SettingsStore::load() {
    sqlite3* db = db_.get();
    // Taken before the rows: a commit in between is then read again at the next write.
    seen_version_ = data_version(db, data_version_.get());
    std::size_t unreadable = 0;
    const int result = each_row(db, [&](StoredRow&& row) {
        if (row.value) values_.insert_or_assign(std::move(row.key), std::move(*row.value));
        else ++unreadable;
    });
    if (result != SQLITE_DONE) fail(db, result);
    if (unreadable > 0) throw OpenError{true, count_of(unreadable, "setting", "settings") + " cannot be read"};
}

// Copies the damaged file aside, then puts a fresh file in its place holding every setting
// that could still be read from it.
void SettingsStore::repair(const std::string& reason) {
    const Salvage salvage = salvage_file(file_);
    repair_log_.push_back("settings store " + file_.string() + " is damaged: " + reason);
    repair_log_.insert(repair_log_.end(), salvage.dropped.begin(), salvage.dropped.end());
    const std::string progress = "Your saved progress in " + file_.string();

    std::error_code copy_error;
    const fs::path aside = copy_aside(file_, copy_error);
    std::string failure;
    if (copy_error) {
        failure = "it could not be copied aside (" + copy_error.message() + ")";
    } else {
        try {
            create_file(file_, salvage.rows, true);
            open();
        } catch (const OpenError& error) {
            close();
            failure = "a new file could not be made (" + error.reason + ")";
        }
    }
    if (!failure.empty()) {
        // The settings that could be read still serve this run.
        for (const auto& [key, value] : salvage.rows) values_.insert_or_assign(key, value);
        open_problem_ = progress + " is damaged and " + failure + ", so it was left as it is" +
                        (aside.empty() ? "" : " (a copy is at " + aside.string() + ")") + "; " +
                        count_of(salvage.rows.size(), "setting", "settings") +
                        " could still be read, and changes will last only this run";
        return;
    }

    const std::string copy = " A copy of the damaged file is at " + aside.string() + ".";
    if (salvage.rows.empty()) {
        open_problem_ = progress + " was damaged and nothing in it could be read, so the game starts with "
                        "fresh progress." + copy;
        return;
    }
    open_problem_ = progress + " was damaged and has been repaired: " +
                    count_of(salvage.rows.size(), "setting was", "settings were") + " kept";
    if (!salvage.dropped.empty()) {
        open_problem_ += ", " + count_of(salvage.dropped.size(), "setting", "settings") +
                         " could not be read and " + (salvage.dropped.size() == 1 ? "was" : "were") + " dropped";
    }
    if (!salvage.complete) open_problem_ += ", and settings in the damaged part of the file may be lost";
    open_problem_ += "." + copy;
}

void SettingsStore::close() {
    upsert_.reset();
    data_version_.reset();
    db_.reset();
    values_.clear();
}

int SettingsStore::get_int(std::string_view key, int default_value) const {
    const Value* value = find(key);
    return value && std::holds_alternative<int>(*value) ? std::get<int>(*value) : default_value;
}

float SettingsStore::get_float(std::string_view key, float default_value) const {
    const Value* value = find(key);
    return value && std::holds_alternative<float>(*value) ? std::get<float>(*value) : default_value;
}

std::string SettingsStore::get_string(std::string_view key, std::string_view default_value) const {
    const Value* value = find(key);
    return value && std::holds_alternative<std::string>(*value) ? std::get<std::string>(*value)
                                                                 : std::string(default_value);
}

int saturating_add(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

bool SettingsStore::set_int(std::string_view key, int value) { return write(key, value); }

bool SettingsStore::set_float(std::string_view key, float value) { return write(key, value); }

bool SettingsStore::set_string(std::string_view key, std::string_view value) {
    return write(key, std::string(value));
}

bool SettingsStore::has_key(std::string_view key) const { return find(key) != nullptr; }

std::vector<SettingsStore::Entry> SettingsStore::entries() const {
    std::vector<Entry> list;
    list.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        Entry entry;
        entry.key = key;
        entry.type = static_cast<Type>(value.index());
        if (const int* number = std::get_if<int>(&value)) entry.int_value = *number;
        if (const float* number = std::get_if<float>(&value)) entry.float_value = *number;
        if (const std::string* text = std::get_if<std::string>(&value)) entry.string_value = *text;
        list.push_back(std::move(entry));
    }
    return list;
}

int SettingsStore::Editor::get_int(std::string_view key, int default_value) const {
    return store_.get_int(key, default_value);
}

float SettingsStore::Editor::get_float(std::string_view key, float default_value) const {
    return store_.get_float(key, default_value);
}

std::string SettingsStore::Editor::get_string(std::string_view key, std::string_view default_value) const {
    return store_.get_string(key, default_value);
}

bool SettingsStore::Editor::has_key(std::string_view key) const { return store_.has_key(key); }

void SettingsStore::Editor::set_int(std::string_view key, int value) { store_.put(key, value); }

void SettingsStore::Editor::set_float(std::string_view key, float value) { store_.put(key, value); }

void SettingsStore::Editor::set_string(std::string_view key, std::string_view value) {
    store_.put(key, std::string(value));
}

int SettingsStore::Editor::add_int(std::string_view key, int delta) {
    const int sum = saturating_add(get_int(key), delta);
    set_int(key, sum);
    return sum;
}

bool SettingsStore::update(const std::function<void(Editor&)>& edit) {
    std::string error = begin_write();
    Editor editor(*this);
    try {
        edit(editor);
    } catch (...) {
        roll_back();
        throw;
    }
    if (unsaved_.empty()) {
        roll_back();
        return true;
    }
    if (error.empty()) error = commit_unsaved();
    if (!error.empty()) {
        record_write_failure(error);
        return false;
    }
    write_problem_.clear();
    write_reason_.clear();
    problem_ = open_problem_;
    return true;
}

bool SettingsStore::add_int(std::string_view key, int delta) {
    return update([&](Editor& editor) { editor.add_int(key, delta); });
}

// The value stays in memory even when the file cannot take it, so this run still sees it.
void SettingsStore::put(std::string_view key, Value value) {
    auto slot = values_.find(key);
    if (slot == values_.end()) {
        slot = values_.emplace(std::string(key), std::move(value)).first;
    } else {
        slot->second = std::move(value);
    }
    if (!unsaved_.contains(key)) unsaved_.emplace(key);
}

bool SettingsStore::write(std::string_view key, Value value) {
    return update([&](Editor&) { put(key, std::move(value)); });
}

std::string SettingsStore::begin_write() {
    if (!db_) return "the file could not be opened";
    if (read_only_) reconnect();
    sqlite3* db = db_.get();
    const int result = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (result != SQLITE_OK) return write_failure_words(db, result);
    try {
        take_in_outside_changes();
    } catch (const OpenError&) {
        std::string words = write_failure_words(db, sqlite3_errcode(db));
        roll_back();
        return words;
    }
    return {};
}

// Another process (`prefs set`, a tool) may have committed since this store last read the
// file; its values come in, but a key with a change of ours still pending keeps ours.
void SettingsStore::take_in_outside_changes() {
    sqlite3* db = db_.get();
    const long long version = data_version(db, data_version_.get());
    if (seen_version_ && version == *seen_version_) return;
    const int result = each_row(db, [&](StoredRow&& row) {
        if (row.value && !unsaved_.contains(row.key)) {
            values_.insert_or_assign(std::move(row.key), std::move(*row.value));
        }
    });
    if (result != SQLITE_DONE) fail(db, result);
    seen_version_ = version;
}

// A file that was read-only at open may have been made writable since: a new connection
// can then write to it, where the old one never will.
void SettingsStore::reconnect() {
    try {
        Connection fresh = connect_to(file_, SQLITE_OPEN_READWRITE);
        if (sqlite3_db_readonly(fresh.get(), "main") == 1) return;
        Statements statements = prepare_statements(fresh.get());
        upsert_ = std::move(statements.upsert);
        data_version_ = std::move(statements.data_version);
        db_ = std::move(fresh);
    } catch (const OpenError&) {
        return;
    }
    seen_version_.reset();
    read_only_ = false;
    open_problem_.clear();
}

std::string SettingsStore::commit_unsaved() {
    sqlite3* db = db_.get();
    int result = SQLITE_DONE;
    for (const std::string& key : unsaved_) {
        result = upsert_row(upsert_.get(), key, values_.find(key)->second);
        if (result != SQLITE_DONE) break;
    }
    if (result == SQLITE_DONE) result = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (result == SQLITE_OK) {
        unsaved_.clear();
        return {};
    }
    std::string words = write_failure_words(db, result);
    roll_back();
    return words;
}

// A failed statement or commit may leave the transaction open; closing it lets the next
// write start clean and leaves the file as it was last committed.
void SettingsStore::roll_back() {
    if (db_ && !sqlite3_get_autocommit(db_.get())) sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void SettingsStore::record_write_failure(const std::string& error) {
    std::string keys;
    for (const std::string& key : unsaved_) keys += (keys.empty() ? "'" : ", '") + key + "'";
    write_reason_ = error;
    write_problem_ = "could not save " + keys + " to settings store " + file_.string() + ": " + error +
                     (db_ ? "; the changes are kept for this run and saved with the next write that succeeds"
                          : "; the changes last only this run");
    problem_ = open_problem_;
    if (!problem_.empty()) problem_ += '\n';
    problem_ += write_problem_;
}

const SettingsStore::Value* SettingsStore::find(std::string_view key) const {
    const auto slot = values_.find(key);
    return slot == values_.end() ? nullptr : &slot->second;
}

}  // namespace bc
