#pragma once

// Functions of a library opened at run time.

#include <dlfcn.h>

#include <vector>

namespace util {

// Resolves functions of one opened library into typed slots and keeps the
// names it could not find, in the order asked.
class SymbolBinder {
public:
    explicit SymbolBinder(void* library) : library_(library) {}

    template <class Function>
    void operator()(Function*& slot, const char* name) {
        void* symbol = ::dlsym(library_, name);
        if (symbol == nullptr) missing_.push_back(name);
        slot = reinterpret_cast<Function*>(symbol);
    }

    bool complete() const { return missing_.empty(); }
    const std::vector<const char*>& missing() const { return missing_; }

private:
    void* library_;
    std::vector<const char*> missing_;
};

}  // namespace util
