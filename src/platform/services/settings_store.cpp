#include "platform/services/settings_store.h"

#include <sqlite3.h>

#include <bit>
#include <cstdint>
#include <ctime>
#include <initializer_list>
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
using Statement = std::unique_ptr<sqlite3_stmt, detail::FinalizeSqlite>;

// Why the file could not be used. A damaged file has bad content and is moved aside; any
// other failure (locked, no permission, I/O) leaves the file alone.
struct OpenError {
    bool damaged;
    std::string reason;
};

constexpr int busy_timeout_ms = 5000;
constexpr const char* type_words[] = {"int", "float", "string"};

bool is_damage(int result) {
    const int primary = result & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

[[noreturn]] void fail(sqlite3* db, int result) {
    throw OpenError{is_damage(result), sqlite3_errmsg(db)};
}

Statement prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    const int result = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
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

// Text is bound without a copy: the map entry outlives the statement's step and reset.
int bind_row(sqlite3_stmt* statement, const std::string& key, const std::variant<int, float, std::string>& value) {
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

fs::path journal_of(const fs::path& file) {
    fs::path journal = file;
    journal += "-journal";
    return journal;
}

bool taken(const fs::path& path) {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path, ignored));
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

// Renames the file and its journal together, so the journal never meets a new database.
fs::path move_aside(const fs::path& file, std::error_code& error) {
    const fs::path aside = aside_name(file);
    fs::rename(file, aside, error);
    if (error) return {};
    if (taken(journal_of(file))) {
        fs::rename(journal_of(file), journal_of(aside), error);
        if (error) {
            std::error_code ignored;
            fs::rename(aside, file, ignored);
            return {};
        }
    }
    return aside;
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) {
    open_or_replace();
    problem_ = open_problem_;
}

std::filesystem::path SettingsStore::file_in(const std::filesystem::path& data_dir) {
    return data_dir / "settings.db";
}

void SettingsStore::open_or_replace() {
    const auto attempt = [this]() -> std::optional<OpenError> {
        try {
            open();
            return std::nullopt;
        } catch (OpenError& error) {
            close();
            return std::move(error);
        }
    };
    const std::string name = "settings store " + file_.string();
    const std::optional<OpenError> failure = attempt();
    if (!failure) return;
    if (!failure->damaged) {
        open_problem_ = name + " could not be opened (" + failure->reason + "); settings will last only this run";
        return;
    }

    std::error_code move_error;
    const fs::path aside = move_aside(file_, move_error);
    if (move_error) {
        open_problem_ = name + " is unreadable (" + failure->reason + ") and could not be moved aside (" +
                        move_error.message() + "); it was left as it is and settings will last only this run";
        return;
    }
    open_problem_ = name + " is unreadable (" + failure->reason + "); moved it aside to " + aside.string();
    if (const std::optional<OpenError> retry = attempt()) {
        open_problem_ +=
            "; a new file could not be created (" + retry->reason + "), so settings will last only this run";
    } else {
        open_problem_ += " and started with empty settings";
    }
}

void SettingsStore::open() {
    std::error_code error;
    if (!file_.parent_path().empty()) fs::create_directories(file_.parent_path(), error);
    if (error) throw OpenError{false, "cannot create its folder: " + error.message()};

    sqlite3* raw = nullptr;
    const int result = sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);
    if (!db_) throw OpenError{false, sqlite3_errstr(result)};
    if (result != SQLITE_OK) fail(db_.get(), result);
    sqlite3_busy_timeout(db_.get(), busy_timeout_ms);

    configure();
    prepare_schema();
    load();
    if (sqlite3_db_readonly(db_.get(), "main") == 1) {
        open_problem_ = "settings store " + file_.string() + " is read-only; changes will last only this run";
    }
}

void SettingsStore::configure() const {
    sqlite3* db = db_.get();
    if (single_text(db, "PRAGMA journal_mode=DELETE") != "delete") {
        throw OpenError{false, "it cannot use a rollback journal"};
    }
    // EXTRA is FULL plus a sync of the folder after the journal is deleted: in this journal
    // mode that deletion is the commit, and without the folder sync a power cut could undo it.
    single_text(db, "PRAGMA synchronous=EXTRA");
    const std::string check = single_text(db, "PRAGMA quick_check(1)");
    if (check != "ok") {
        // The report starts with a "*** in database main ***" line; the finding follows it.
        throw OpenError{true, "integrity check failed: " + check.substr(check.find_last_of('\n') + 1)};
    }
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
        single_text(db, "CREATE TABLE IF NOT EXISTS settings ("
                        "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL)");
    } else if (!has_table) {
        throw OpenError{true, "it holds no settings table"};
    }

    sqlite3_stmt* raw = nullptr;
    const int prepared = sqlite3_prepare_v3(db,
        "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
        -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    upsert_.reset(raw);
    // A statement that does not fit the table means the table is not ours.
    if ((prepared & 0xff) == SQLITE_ERROR) {
        throw OpenError{true, std::string("its settings table has an unexpected layout: ") + sqlite3_errmsg(db)};
    }
    if (prepared != SQLITE_OK) fail(db, prepared);
}

void SettingsStore::load() {
    sqlite3* db = db_.get();
    Statement rows = prepare(db, "SELECT key, type, value FROM settings");
    int result;
    while ((result = sqlite3_step(rows.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = rows.get();
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT) throw OpenError{true, "a key is not text"};
        std::string key = column_string(row, 0);
        const std::string word = column_string(row, 1);
        const std::optional<Type> type = sqlite3_column_type(row, 1) == SQLITE_TEXT ? type_named(word) : std::nullopt;
        if (!type) throw OpenError{true, "key '" + key + "' has the unknown type '" + word + "'"};

        const int storage = sqlite3_column_type(row, 2);
        const sqlite3_int64 number = sqlite3_column_int64(row, 2);
        std::optional<Value> value;
        if (*type == Type::Int && storage == SQLITE_INTEGER && number >= std::numeric_limits<int>::min() &&
            number <= std::numeric_limits<int>::max()) {
            value = static_cast<int>(number);
        } else if (*type == Type::Float && storage == SQLITE_INTEGER) {
            if (const std::optional<float> bits = float_from_bits(number)) value = *bits;
        } else if (*type == Type::String && storage == SQLITE_TEXT) {
            value = column_string(row, 2);
        }
        if (!value) throw OpenError{true, "key '" + key + "' holds a value that is not a valid " + word};
        values_.insert_or_assign(std::move(key), std::move(*value));
    }
    if (result != SQLITE_DONE) fail(db, result);
}

void SettingsStore::close() {
    upsert_.reset();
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
    Editor editor(*this);
    edit(editor);
    const std::string error = write_unsaved();
    if (!error.empty()) {
        record_write_failure(error);
        return false;
    }
    write_problem_.clear();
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

std::string SettingsStore::write_unsaved() {
    if (unsaved_.empty()) return {};
    if (!upsert_) return "the file is not open";
    sqlite3* db = db_.get();
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return sqlite3_errmsg(db);
    sqlite3_stmt* statement = upsert_.get();
    int result = SQLITE_DONE;
    for (const std::string& key : unsaved_) {
        result = bind_row(statement, key, values_.find(key)->second);
        if (result == SQLITE_OK) result = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (result != SQLITE_DONE) break;
    }
    if (result == SQLITE_DONE) result = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (result == SQLITE_DONE || result == SQLITE_OK) {
        unsaved_.clear();
        return {};
    }
    std::string error = sqlite3_errmsg(db);
    // A failed statement or commit may leave the transaction open; close it so the next write
    // starts clean and the file keeps its last committed state.
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return error;
}

void SettingsStore::record_write_failure(const std::string& error) {
    std::string keys;
    for (const std::string& key : unsaved_) keys += (keys.empty() ? "'" : ", '") + key + "'";
    write_problem_ = "could not save " + keys + " to settings store " + file_.string() + " (" + error +
                     "); the changes are kept for this run and saved with the next write that succeeds";
    problem_ = open_problem_;
    if (!problem_.empty()) problem_ += '\n';
    problem_ += write_problem_;
}

const SettingsStore::Value* SettingsStore::find(std::string_view key) const {
    const auto slot = values_.find(key);
    return slot == values_.end() ? nullptr : &slot->second;
}

}  // namespace bc
