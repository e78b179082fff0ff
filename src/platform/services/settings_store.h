#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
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

// Persistent key-value settings in one SQLite file. Reads come from memory; every write is
// its own durable transaction. A damaged file is moved aside and replaced by an empty store.
class SettingsStore {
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
    static std::filesystem::path file_in(const std::filesystem::path& data_dir);

    int get_int(std::string_view key, int default_value = 0) const;
    float get_float(std::string_view key, float default_value = 0.0f) const;
    std::string get_string(std::string_view key, std::string_view default_value = "") const;

    bool set_int(std::string_view key, int value);
    bool set_float(std::string_view key, float value);
    bool set_string(std::string_view key, std::string_view value);

    bool has_key(std::string_view key) const;
    std::vector<Entry> entries() const;

    const std::string& problem() const { return problem_; }
    const std::filesystem::path& file() const { return file_; }

private:
    // Variant index matches Type.
    using Value = std::variant<int, float, std::string>;

    void open_or_replace();
    void open();
    void configure() const;
    void prepare_schema();
    void load();
    void close();
    bool write(std::string_view key, Value value);
    void record_write_failure(std::string_view key, const std::string& error);
    const Value* find(std::string_view key) const;

    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    std::unique_ptr<sqlite3, detail::CloseSqlite> db_;
    std::unique_ptr<sqlite3_stmt, detail::FinalizeSqlite> upsert_;
    std::string open_problem_;
    std::string problem_;
};

}  // namespace bc
