#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace bc {

// A message name interned to a small dense id: delivery compares ids, never strings. Building
// one looks the name up in a process-wide list, so hot paths build theirs once where the call
// is written (the _msg literal, or a static) and pass the id around.
class Msg {
public:
    // The empty name, which no handler has.
    Msg() = default;
    Msg(std::string_view name);
    Msg(const char* name) : Msg(std::string_view(name)) {}
    Msg(const std::string& name) : Msg(std::string_view(name)) {}

    std::uint32_t id() const { return id_; }
    // The interned text; it lives as long as the program.
    std::string_view name() const;

    friend bool operator==(Msg a, Msg b) { return a.id_ == b.id_; }

private:
    std::uint32_t id_ = 0;
};

namespace detail {

// A string literal as a template argument, so each literal gets its own interned Msg.
template <std::size_t N>
struct MsgLiteral {
    char text[N];
    constexpr MsgLiteral(const char (&literal)[N]) {
        for (std::size_t i = 0; i < N; ++i) text[i] = literal[i];
    }
    constexpr std::string_view view() const { return {text, N - 1}; }
};

}  // namespace detail

// "name"_msg interns the name the first time that literal is used and is a plain load after.
template <detail::MsgLiteral Name>
Msg operator""_msg() {
    static const Msg interned(Name.view());
    return interned;
}

}  // namespace bc
