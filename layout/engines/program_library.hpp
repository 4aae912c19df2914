#pragma once

// The program's own libraries, opened from its folder on first use.

namespace layout {

// Opens the library beside the program and finds its entry; null, with a
// line on standard error that starts with `what`, when either fails.
void* program_library_symbol(const char* library, const char* entry, const char* what);

template <class Function>
Function* program_library_entry(const char* library, const char* entry, const char* what) {
    return reinterpret_cast<Function*>(program_library_symbol(library, entry, what));
}

}  // namespace layout
