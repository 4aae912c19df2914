/*
 * Opens a shared library in the program's base directory and looks up one symbol in it, logging a
 * warning on failure.
 */
#include "engines/program_library.hpp"

#include <dlfcn.h>

#include <string>

#include "app/log_message.hpp"
#include "ui2/assets/asset_path.hpp"

namespace layout {

void* program_library_symbol(const char* library, const char* entry, const char* what) {
    const std::string path = ui2::assets::base_directory() + "/" + library;
    // RTLD_NOW resolves the library's function references here, so an unresolved one fails this
    // call and not a later use.
    void* opened = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (opened == nullptr) {
        // Read once, because dlerror clears its message when called.
        const char* why = ::dlerror();
        if (app::log_enabled(app::kLogWarn)) {
            app::log_message(app::kLogWarn, std::string(what) + " not loaded: " + (why != nullptr ? why : path));
        }
        return nullptr;
    }
    // The library stays open, since the returned address is valid only while it is loaded.
    void* symbol = ::dlsym(opened, entry);
    if (symbol == nullptr && app::log_enabled(app::kLogWarn)) {
        app::log_message(app::kLogWarn, std::string(what) + " not loaded: " + path + " has no " + entry);
    }
    return symbol;
}

}  // namespace layout
