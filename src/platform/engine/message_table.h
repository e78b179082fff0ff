#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/msg.h"
#include "platform/engine/value.h"

namespace bc {

class Behaviour;
class Object;

// Calls one handler with the message's argument. An argument that does not fit the handler is
// logged instead: "SendMessage name has a wrong argument for Class".
using HandlerThunk = void (*)(Behaviour&, const Value&, Msg);

struct Handler {
    Msg name;
    HandlerThunk call;
};

// The handlers of one behaviour class by name, including those of its base classes. Their
// names are interned once, when the table is built.
class MessageTable {
public:
    MessageTable() = default;
    MessageTable(std::initializer_list<Handler> own, const MessageTable* base);

    const Handler* find(Msg name) const;
    bool empty() const { return handlers_.empty(); }

private:
    std::vector<Handler> handlers_;  // sorted by id
};

namespace detail {

// The argument as a handler's parameter type; a handler may take it by value or by const reference.
template <class T, class U = std::remove_cvref_t<T>>
std::optional<U> value_as(const Value& v) {
    if constexpr (std::is_same_v<U, float>) {
        if (auto* f = std::get_if<float>(&v)) return *f;
        if (auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
        return std::nullopt;
    } else if constexpr (std::is_same_v<U, Object*>) {
        if (auto* r = std::get_if<ObjectRef>(&v)) return r->get();
        return std::nullopt;
    } else {
        if (auto* x = std::get_if<U>(&v)) return *x;
        return std::nullopt;
    }
}

template <class M>
struct member_traits;
template <class C>
struct member_traits<void (C::*)()> {
    using owner = C;
    static constexpr int arity = 0;
};
template <class C, class A>
struct member_traits<void (C::*)(A)> {
    using owner = C;
    using arg = A;
    static constexpr int arity = 1;
};

[[gnu::cold]] void log_wrong_argument(const Behaviour& target, Msg name);

template <auto Method>
void thunk(Behaviour& target, const Value& v, Msg name) {
    using traits = member_traits<decltype(Method)>;
    auto& self = static_cast<typename traits::owner&>(target);
    if constexpr (traits::arity == 0) {
        (self.*Method)();
    } else if (auto arg = value_as<typename traits::arg>(v)) {
        (self.*Method)(*arg);
    } else {
        log_wrong_argument(target, name);
    }
}

}  // namespace detail
}  // namespace bc

// Inside a behaviour class: names the class and its base for the message table.
#define BC_BEHAVIOUR(Class, Base)                                                \
public:                                                                          \
    using Super = Base;                                                          \
    static const ::bc::MessageTable& message_table();                            \
    const ::bc::MessageTable& messages() const override { return message_table(); } \
    const char* class_name() const override { return #Class; }                   \
                                                                                 \
private:

// Right after the class: its handlers, each a member function taking no argument or one.
#define BC_MESSAGES(Class, ...)                                                  \
    inline const ::bc::MessageTable& Class::message_table() {                    \
        static const ::bc::MessageTable table({__VA_ARGS__}, &Super::message_table()); \
        return table;                                                            \
    }

#define BC_HANDLER(Class, method) \
    ::bc::Handler { ::bc::Msg(#method), &::bc::detail::thunk<&Class::method> }
