// A program that faults, for the test that a crash under Wine ends its test at
// once, with Wine's report of the fault, instead of waiting in the debugger.
#include <cstdio>

int main(int argc, char **)
{
    std::puts("faulting now");
    std::fflush(stdout);
    // argc keeps the compiler from seeing the null pointer.
    volatile int *nowhere = argc > 100 ? &argc : nullptr;
    return *nowhere;
}
