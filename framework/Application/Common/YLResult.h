#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <variant>

// A failure as a value: the service's "code" and "message", or a transport or local error.
struct YLError
{
    int code = 0;
    QString message;
};

// The shape of std::expected, so it can become an alias once the project moves to C++23.
template <typename T> class YLResult
{
public:
    YLResult(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    YLResult(YLError error) : m_state(std::in_place_index<1>, std::move(error)) {}

    explicit operator bool() const { return m_state.index() == 0; }
    bool has_value() const { return m_state.index() == 0; }
    const T& operator*() const { return std::get<0>(m_state); }
    T& operator*() { return std::get<0>(m_state); }
    const T* operator->() const { return &std::get<0>(m_state); }
    const T& value() const { return std::get<0>(m_state); }
    const YLError& error() const { return std::get<1>(m_state); }
    T value_or(T fallback) const { return has_value() ? value() : std::move(fallback); }

private:
    std::variant<T, YLError> m_state;
};

template <> class YLResult<void>
{
public:
    YLResult() = default;
    YLResult(YLError error) : m_error(std::move(error)) {}
    explicit operator bool() const { return !m_error; }
    bool has_value() const { return !m_error; }
    const YLError& error() const { return *m_error; }

private:
    std::optional<YLError> m_error;
};
