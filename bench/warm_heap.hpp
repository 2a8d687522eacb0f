// Keeps freed memory in the process between repetitions of a measurement.
//
// glibc gives the top of the heap back to the system once a parse's records are freed, so every
// repetition would start on fresh pages. On this virtual machine each first touch of a page costs
// microseconds, which would measure the hypervisor rather than the parser, and unevenly: an input
// whose records stay under glibc's adaptive thresholds reuses its pages, a larger one does not.
// Benchmarks that compare inputs with one another call this first, so every input is timed on
// memory that earlier repetitions already touched.
#pragma once

#include <malloc.h>

inline void keepFreedHeap() {
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
}
