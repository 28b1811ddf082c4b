// Every unit-test program runs with the build's test home and state folders,
// set before main: what a test or a program it starts writes "at home" (the
// printer log) stays out of the home of whoever runs the tests.
#include <cstdlib>

namespace {

struct TestHome {
    TestHome() {
        setenv("HOME", KW_TEST_HOME, 1);
        setenv("XDG_STATE_HOME", KW_TEST_STATE, 1);
    }
} const testHome;

}  // namespace
