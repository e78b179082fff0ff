#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace bc {

namespace detail {
struct CloseSqlite {
    void operator()(sqlite3* db) const;
};
struct FinalizeSqlite {
    void operator()(sqlite3_stmt* statement) const;
};
}  // namespace detail

// Adds two ints, stopping at the ends of the int range instead of wrapping round.
int saturating_add(int a, int b);

// Persistent key-value settings in one SQLite file. Reads come from memory; every write is
// a durable transaction that first takes in what other processes saved since. A damaged file
// is copied aside and replaced by a fresh one holding every setting that could still be read.
class SettingsStore {
    using Value = std::variant<int, float, std::string>;

public:
    enum class Type { Int, Float, String };
    struct Entry {
        std::string key;
        Type type;
        int int_value = 0;
        float float_value = 0;
        std::string string_value;
    };

    explicit SettingsStore(std::filesystem::path file);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;
    static std::filesystem::path file_in(const std::filesystem::path& data_dir);

    int get_int(std::string_view key, int default_value = 0) const;
    float get_float(std::string_view key, float default_value = 0.0f) const;
    std::string get_string(std::string_view key, std::string_view default_value = "") const;

    bool set_int(std::string_view key, int value);
    bool set_float(std::string_view key, float value);
    bool set_string(std::string_view key, std::string_view value);

    bool has_key(std::string_view key) const;
    std::vector<Entry> entries() const;

    // The changes of one update: they reach memory at once and the file together, or not at all.
    class Editor {
    public:
        int get_int(std::string_view key, int default_value = 0) const;
        float get_float(std::string_view key, float default_value = 0.0f) const;
        std::string get_string(std::string_view key, std::string_view default_value = "") const;
        bool has_key(std::string_view key) const;

        void set_int(std::string_view key, int value);
        void set_float(std::string_view key, float value);
        void set_string(std::string_view key, std::string_view value);
        // Adds to an int key (absent reads 0), saturating at the int range; returns the new value.
        int add_int(std::string_view key, int delta);

    private:
        friend class SettingsStore;
        explicit Editor(SettingsStore& store) : store_(store) {}
        SettingsStore& store_;
    };

    // Runs `edit` and writes what it changed, together with any earlier change the file did not
    // take, in one durable transaction. `edit` sees what other processes saved up to then,
    // except for keys with changes of this store still pending. False when the file did not
    // take the changes: they stay in memory, pending, and go out with the next write;
    // write_problem() says why.
    bool update(const std::function<void(Editor&)>& edit);
    // Adds to an int key in one durable step, saturating at the int range.
    bool add_int(std::string_view key, int delta);
    // Changes held in memory that the file has not taken yet.
    bool pending() const { return !unsaved_.empty(); }

    // Everything wrong with the store now: what happened at open, then why the last write failed.
    const std::string& problem() const { return problem_; }
    // What opening the file ran into (repaired, reset, read-only, unusable), in words for the
    // player; empty when all was well.
    const std::string& open_problem() const { return open_problem_; }
    // What a repair at open found, then one line for each setting it dropped, naming its key
    // and why; empty when the file was sound.
    const std::vector<std::string>& repair_log() const { return repair_log_; }
    // Why the last write failed; empty once a write has succeeded.
    const std::string& write_problem() const { return write_problem_; }
    // The disk's reason alone ("the disk is full", ...), for words shown to the player.
    const std::string& write_reason() const { return write_reason_; }
    const std::filesystem::path& file() const { return file_; }

private:
    // Variant index matches Type.
    void open_or_repair();
    void open();
    void prepare_schema();
    void load();
    void repair(const std::string& reason);
    void close();
    void put(std::string_view key, Value value);
    bool write(std::string_view key, Value value);
    // Starts the write transaction and takes in what other processes saved since this store
    // last read the file; the error text, or empty when the transaction is open.
    std::string begin_write();
    void take_in_outside_changes();
    void reconnect();
    // Writes every unsaved key and commits; the error text, or empty when it committed.
    std::string commit_unsaved();
    void roll_back();
    void record_write_failure(const std::string& error);
    const Value* find(std::string_view key) const;

    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    // Keys changed in memory whose change the file has not taken yet.
    std::set<std::string, std::less<>> unsaved_;
    std::unique_ptr<sqlite3, detail::CloseSqlite> db_;
    std::unique_ptr<sqlite3_stmt, detail::FinalizeSqlite> upsert_;
    std::unique_ptr<sqlite3_stmt, detail::FinalizeSqlite> data_version_;
    // The file's data version when this store last read it; a commit of another connection
    // changes it. Empty when the rows must be read again whatever it says.
    std::optional<long long> seen_version_;
    bool read_only_ = false;
    std::string open_problem_;
    std::vector<std::string> repair_log_;
    std::string write_problem_;
    std::string write_reason_;
    std::string problem_;
};

}  // namespace bc
