// The one definition of the printers and comparison helpers that
// test_printers.hpp declares for every test unit.
#include "test_printers.hpp"

// The definition that matches the extern declaration in the header. Both expand the same type
// list, so a type added there is declared and built together.
#define KORVANE_TEST_PRINTER(T) template std::string testing::PrintToString<T>(T const&);
#define KORVANE_TEST_COMPARE(A, B)                                                     \
    template testing::AssertionResult testing::internal::CmpHelperEQ<A, B>(            \
        const char*, const char*, A const&, B const&);                                 \
    template testing::AssertionResult testing::internal::CmpHelperOpFailure<A, B>(     \
        const char*, const char*, A const&, B const&, const char*);

KORVANE_TEST_PRINTED_TYPES(KORVANE_TEST_PRINTER)
KORVANE_TEST_COMPARED_PAIRS(KORVANE_TEST_COMPARE)
template testing::AssertionResult testing::internal::CmpHelperFloatingPointEQ<float>(
    const char*, const char*, float, float);
template testing::AssertionResult testing::internal::CmpHelperFloatingPointEQ<double>(
    const char*, const char*, double, double);
// Serves tests written with plain TEST, whose suite class is testing::Test itself.
template struct testing::internal::SuiteApiResolver<testing::Test>;
