// Gives a variable a value for the length of a scope and puts the old value
// back when the scope ends, also when it ends by an exception.
#pragma once

#include <utility>

namespace tessel::app {

template <class T>
class ScopedRestore {
public:
    explicit ScopedRestore(T& variable) : variable_(variable), old_(variable) {}
    ScopedRestore(T& variable, T during)
        : variable_(variable), old_(std::exchange(variable, std::move(during))) {}
    ~ScopedRestore() { variable_ = std::move(old_); }
    ScopedRestore(const ScopedRestore&) = delete;
    ScopedRestore& operator=(const ScopedRestore&) = delete;

private:
    T& variable_;
    T old_;
};

}  // namespace tessel::app
