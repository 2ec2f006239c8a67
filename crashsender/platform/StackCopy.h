#pragma once

#include <cstdint>

#include "ArgumentArea.h"

// Which bytes of a thread's stack a dump holds, given the readable mapping that holds the
// thread's stack pointer, or the nearest one above it: a pointer that overflowed its stack
// lies below the stack, where nothing can be read, so the copy starts where the stack does
// (when that is less than 1 MiB above the pointer).
// Within the stack the copy starts a little below the pointer, where a leaf function may
// still keep data. Never the kernel's argument area. Pure arithmetic, for a signal handler too.
struct StackCopy
{
    uint64_t start = 0;
    uint64_t length = 0;

    static StackCopy Plan(uint64_t stackPointer, uint64_t mappingStart, uint64_t mappingEnd, uint64_t maxLength,
                          const ArgumentArea& leftOut);
};
