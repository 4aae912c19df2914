#pragma once

namespace model::test_support {

// Number of global operator new calls made on this thread while running the
// action.
long allocations_during_impl(void (*run)(const void*), const void* action);

template <class Action>
long allocations_during(const Action& action) {
    return allocations_during_impl([](const void* a) { (*static_cast<const Action*>(a))(); }, &action);
}

}  // namespace model::test_support
