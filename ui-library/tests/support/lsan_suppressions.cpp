// Libraries that keep allocations to the end of the process: fontconfig's
// caches (SVG text), and the entity values of documents librsvg refuses.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:xmlParseEntityValue\n"; }
