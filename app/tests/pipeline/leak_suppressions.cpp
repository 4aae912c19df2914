// Graphviz 2.42 keeps memory it never frees, all allocated through its own
// allocator. None of it is ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:gmalloc\n"; }
