# Build conventions shared by every layer.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # Base dir at the checkout root so that a clone in another folder hits the same cache.
  # The sloppiness lets units built with a precompiled header hit as well.
  set(_launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_launcher})
endif()

# Layouts, fingerprints and golden tests depend on exact float results.
add_compile_options(-ffp-contract=off)

if(KORVANE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(KORVANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "KORVANE_FUZZ needs clang (CMAKE_CXX_COMPILER=clang++)")
  endif()
  # Libraries get coverage hooks; only the fuzz executables link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# lld links the test executables in about a fifth of GNU ld's wall time and
# under half its CPU time; past four threads it is no faster here, only
# dearer. Optimised builds keep the default linker.
find_program(KORVANE_LLD ld.lld)
if(KORVANE_LLD)
  add_link_options("$<$<CONFIG:Debug>:-fuse-ld=lld;-Wl,--threads=4>")
endif()

set(KORVANE_WARNINGS -Wall -Wextra)

# The standard headers nearly every library unit includes, parsed once per
# library. Only these few, and no project header, so that a unit that forgets
# a project include still fails to build.
set(KORVANE_LIB_PCH
  <algorithm> <functional> <map> <memory> <optional> <string> <unordered_map> <vector>)

option(KORVANE_SPLIT_TESTS "One test executable per tests/ subfolder (development aid)" OFF)

# korvane_library(<target>
#   [DIR <folder, default: this CMakeLists' folder>]
#   [EXCLUDE <regex>...]              source paths to leave out
#   [PUBLIC_DEPS <targets>...] [PRIVATE_DEPS <targets>...]
#   [TEST_DEPS <targets>...])
# Sources: every .cpp/.c below DIR except tests/, bench/, fuzz/ and EXCLUDE.
# Headers: DIR/include and DIR are on the public include path.
# Tests:   DIR/tests/*.cpp (recursively, but not tests/gui) become <target>_tests;
#          DIR/tests/gui/*.cpp become <target>_gui_tests, labelled "gui".
# Bench:   DIR/bench/*.cpp become <target>_bench when KORVANE_BENCH is on.
# Fuzz:    each DIR/fuzz/<name>_fuzz.cpp becomes the libFuzzer executable
#          <name>_fuzz when KORVANE_FUZZ is on.
function(korvane_library target)
  cmake_parse_arguments(K "" "DIR" "EXCLUDE;PUBLIC_DEPS;PRIVATE_DEPS;TEST_DEPS" ${ARGN})
  if(NOT K_DIR)
    set(K_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${K_DIR}/*.cpp ${K_DIR}/*.c)
  list(FILTER srcs EXCLUDE REGEX "^${K_DIR}/(tests|bench|fuzz)/")
  foreach(ex IN LISTS K_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${ex}")
  endforeach()

  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_compile_options(${target} PRIVATE ${KORVANE_WARNINGS})
    target_precompile_headers(${target} PRIVATE ${KORVANE_LIB_PCH})
    set(scope PUBLIC)
  else()
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  if(EXISTS ${K_DIR}/include)
    target_include_directories(${target} ${scope} ${K_DIR}/include)
  endif()
  target_include_directories(${target} ${scope} ${K_DIR})
  if(K_PUBLIC_DEPS)
    target_link_libraries(${target} ${scope} ${K_PUBLIC_DEPS})
  endif()
  if(K_PRIVATE_DEPS)
    if(srcs)
      target_link_libraries(${target} PRIVATE ${K_PRIVATE_DEPS})
    else()
      target_link_libraries(${target} INTERFACE ${K_PRIVATE_DEPS})
    endif()
  endif()

  if(KORVANE_TESTS AND EXISTS ${K_DIR}/tests)
    file(GLOB_RECURSE tsrcs CONFIGURE_DEPENDS ${K_DIR}/tests/*.cpp)
    set(gsrcs ${tsrcs})
    list(FILTER tsrcs EXCLUDE REGEX "^${K_DIR}/tests/gui/")
    list(FILTER gsrcs INCLUDE REGEX "^${K_DIR}/tests/gui/")
    if(tsrcs AND KORVANE_SPLIT_TESTS)
      # Development aid: one executable per tests/ subfolder, so that work in
      # one folder does not hold up the tests of another.
      set(top ${tsrcs})
      list(FILTER top EXCLUDE REGEX "^${K_DIR}/tests/[^/]+/")
      if(top)
        korvane_test_executable(${target}_tests "" ${target} "${K_TEST_DEPS}" ${K_DIR} ${top})
      endif()
      file(GLOB subs LIST_DIRECTORIES true RELATIVE ${K_DIR}/tests ${K_DIR}/tests/*)
      foreach(sub IN LISTS subs)
        if(IS_DIRECTORY ${K_DIR}/tests/${sub} AND NOT sub STREQUAL "gui" AND NOT sub STREQUAL "data")
          set(part ${tsrcs})
          list(FILTER part INCLUDE REGEX "^${K_DIR}/tests/${sub}/")
          if(part)
            korvane_test_executable(${target}_${sub}_tests "" ${target} "${K_TEST_DEPS}" ${K_DIR} ${part})
          endif()
        endif()
      endforeach()
    elseif(tsrcs)
      korvane_test_executable(${target}_tests "" ${target} "${K_TEST_DEPS}" ${K_DIR} ${tsrcs})
    endif()
    if(gsrcs)
      korvane_test_executable(${target}_gui_tests gui ${target} "${K_TEST_DEPS}" ${K_DIR} ${gsrcs})
    endif()
  endif()

  if(KORVANE_BENCH AND EXISTS ${K_DIR}/bench)
    file(GLOB_RECURSE bsrcs CONFIGURE_DEPENDS ${K_DIR}/bench/*.cpp)
    if(bsrcs)
      add_executable(${target}_bench ${bsrcs})
      target_compile_options(${target}_bench PRIVATE ${KORVANE_WARNINGS})
      target_link_libraries(${target}_bench PRIVATE ${target} ${K_TEST_DEPS} benchmark::benchmark_main)
      if(TARGET korvane_assets)
        add_dependencies(${target}_bench korvane_assets)
      endif()
    endif()
  endif()

  if(KORVANE_FUZZ AND EXISTS ${K_DIR}/fuzz)
    file(GLOB fsrcs CONFIGURE_DEPENDS ${K_DIR}/fuzz/*_fuzz.cpp)
    foreach(fsrc IN LISTS fsrcs)
      get_filename_component(fname ${fsrc} NAME_WE)
      add_executable(${fname} ${fsrc})
      target_compile_options(${fname} PRIVATE ${KORVANE_WARNINGS})
      target_link_libraries(${fname} PRIVATE ${target} ${K_TEST_DEPS})
      target_link_options(${fname} PRIVATE -fsanitize=fuzzer)
      # The export target measures text with the program's fonts.
      if(TARGET korvane_assets)
        add_dependencies(${fname} korvane_assets)
      endif()
      set_property(GLOBAL APPEND PROPERTY KORVANE_FUZZ_TARGETS ${fname})
    endforeach()
  endif()
endfunction()

# GoogleTest and the standard headers most tests use, parsed once for all
# test executables (korvane_test_pch in the top CMakeLists). test_printers.hpp keeps the common value printers out of the
# units: korvane_test_printers builds them once.
set(KORVANE_TEST_PCH
  <algorithm> <cmath> <cstdint> <filesystem> <functional> <limits> <map>
  <memory> <optional> <random> <set> <stdexcept> <string> <string_view>
  <unordered_map> <unordered_set> <utility> <variant> <vector>
  <gtest/gtest.h> <test_printers.hpp> <test_data.hpp>)

function(korvane_test_executable name label lib deps dir)
  # The layer's tests/data folder, relative to the executable, in a unit of
  # its own: a definition on the command line would make the shared
  # precompiled header unusable.
  file(RELATIVE_PATH rel ${CMAKE_RUNTIME_OUTPUT_DIRECTORY} ${dir}/tests/data)
  set(data_unit ${CMAKE_CURRENT_BINARY_DIR}/${name}_data_dir.cpp)
  file(GENERATE OUTPUT ${data_unit}
       CONTENT "extern const char* const korvane_test_data_rel;\nconst char* const korvane_test_data_rel = \"${rel}\";\n")
  add_executable(${name} ${ARGN} ${data_unit})
  set_source_files_properties(${data_unit} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  # The options of korvane_test_pch, whose precompiled header these units reuse.
  target_compile_options(${name} PRIVATE ${KORVANE_WARNINGS} ${KORVANE_TEST_COMPILE_OPTIONS})
  target_link_libraries(${name} PRIVATE ${lib} ${deps} korvane_test_printers GTest::gmock GTest::gtest_main)
  # One precompiled header for every test executable (see korvane_test_pch),
  # force-included into every test unit with test_data.hpp.
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/cmake)
  target_precompile_headers(${name} REUSE_FROM korvane_test_pch)
  if(TARGET korvane_assets)
    add_dependencies(${name} korvane_assets)
  endif()
  if(label STREQUAL "gui")
    # One display for every window test: they take turns on it, so no
    # window covers another one's pixels or moves its pointer.
    # The leak check does not follow the GL driver's dynamic thread-local
    # storage: reading it at exit can crash the check.
    set(props PROPERTIES LABELS ${label} RESOURCE_LOCK display
        ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan-gui.supp"
        ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::intercept_tls_get_addr=0")
  elseif(label)
    set(props PROPERTIES LABELS ${label})
  else()
    set(props)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 ${props})
endfunction()
