#include "engines/program_library.hpp"

#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "ui2/assets/asset_path.hpp"

namespace layout {

void* program_library_symbol(const char* library, const char* entry, const char* what) {
    const std::string path = ui2::assets::base_directory() + "/" + library;
    void* opened = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (opened == nullptr) {
        const char* why = ::dlerror();
        std::fprintf(stderr, "%s not loaded: %s\n", what, why != nullptr ? why : path.c_str());
        return nullptr;
    }
    void* symbol = ::dlsym(opened, entry);
    if (symbol == nullptr) std::fprintf(stderr, "%s not loaded: %s has no %s\n", what, path.c_str(), entry);
    return symbol;
}

}  // namespace layout
