// Part of every test unit's precompiled header. GoogleTest's value printers
// and comparison helpers for the standard types that nearly every test
// compares are built once, in test_printers.cpp, instead of in every unit.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

// Types whose printer does not depend on what a unit declares.
#define KORVANE_TEST_PRINTED_TYPES(X)  \
    X(bool)                            \
    X(char)                            \
    X(unsigned char)                   \
    X(unsigned short)                  \
    X(int)                             \
    X(unsigned int)                    \
    X(long)                            \
    X(unsigned long)                   \
    X(unsigned long long)              \
    X(float)                           \
    X(double)                          \
    X(const char*)                     \
    X(const void*)                     \
    X(std::nullptr_t)                  \
    X(std::nullopt_t)                  \
    X(std::string)                     \
    X(std::string_view)                \
    X(std::optional<int>)              \
    X(std::optional<unsigned char>)    \
    X(std::optional<unsigned int>)     \
    X(std::optional<unsigned long>)    \
    X(std::optional<float>)            \
    X(std::optional<std::string>)      \
    X(std::vector<bool>)               \
    X(std::vector<unsigned char>)      \
    X(std::vector<int>)                \
    X(std::vector<unsigned int>)       \
    X(std::vector<unsigned long>)      \
    X(std::vector<float>)              \
    X(std::vector<std::string>)        \
    X(std::vector<std::string_view>)

// Operand pairs of EXPECT_EQ and the ordered comparisons.
#define KORVANE_TEST_COMPARED_PAIRS(X)                             \
    X(bool, bool)                                                  \
    X(int, int)                                                    \
    X(long, int)                                                   \
    X(unsigned char, int)                                          \
    X(unsigned char, unsigned char)                                \
    X(unsigned int, unsigned int)                                  \
    X(unsigned long, unsigned int)                                 \
    X(unsigned long, unsigned long)                                \
    X(float, float)                                                \
    X(double, double)                                              \
    X(std::string, std::string)                                    \
    X(std::string, const char*)                                    \
    X(std::string, std::string_view)                               \
    X(std::string_view, std::string)                               \
    X(std::string_view, std::string_view)                          \
    X(std::string_view, const char*)                               \
    X(std::optional<int>, int)                                     \
    X(std::optional<std::string>, std::optional<std::string>)      \
    X(std::vector<int>, std::vector<int>)                          \
    X(std::vector<unsigned int>, std::vector<unsigned int>)        \
    X(std::vector<float>, std::vector<float>)                      \
    X(std::vector<std::string>, std::vector<std::string>)

// Tells each unit to link to the printer built in test_printers.cpp and not to instantiate its
// own, so a declaration without a matching definition there fails at link time. The type is a
// single macro argument: one with a comma in it, such as std::map<int, int>, would be split in two
// and needs an alias. Writing const after T puts it on the pointer itself for const char*.
#define KORVANE_TEST_EXTERN_PRINTER(T) \
    extern template std::string testing::PrintToString<T>(T const&);
// The order of the operands counts: (long, int) does not serve a comparison of int with long. A
// pair that is not listed still works, but is instantiated in each unit that uses it. CmpHelperEQ
// stands behind EXPECT_EQ, while CmpHelperOpFailure builds the message when an ordered comparison
// fails; its last argument is the text of the operator.
#define KORVANE_TEST_EXTERN_COMPARE(A, B)                                                           \
    extern template testing::AssertionResult testing::internal::CmpHelperEQ<A, B>(              \
        const char*, const char*, A const&, B const&);                                          \
    extern template testing::AssertionResult testing::internal::CmpHelperOpFailure<A, B>(       \
        const char*, const char*, A const&, B const&, const char*);

// Expanded after gtest.h has declared the templates and ahead of the unit's own tests. The two
// lists stay defined afterwards, because test_printers.cpp expands them again with its own macros;
// only the extern macros are dropped.
KORVANE_TEST_PRINTED_TYPES(KORVANE_TEST_EXTERN_PRINTER)
KORVANE_TEST_COMPARED_PAIRS(KORVANE_TEST_EXTERN_COMPARE)
extern template testing::AssertionResult testing::internal::CmpHelperFloatingPointEQ<float>(
    const char*, const char*, float, float);
// EXPECT_FLOAT_EQ and EXPECT_DOUBLE_EQ use this helper. It has one type parameter and takes its
// operands by value, so it does not fit the pair macro and is declared by hand.
extern template testing::AssertionResult testing::internal::CmpHelperFloatingPointEQ<double>(
    const char*, const char*, double, double);
// Declaring the struct covers its member functions too, which look up the suite-wide setup and
// teardown. A test with its own fixture class uses another instantiation, which this line does not
// cover.
extern template struct testing::internal::SuiteApiResolver<testing::Test>;

#undef KORVANE_TEST_EXTERN_PRINTER
#undef KORVANE_TEST_EXTERN_COMPARE
