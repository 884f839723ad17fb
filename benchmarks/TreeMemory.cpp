// Prints the memory of a process tree as one line, "resident-MB PSS-MB processes unreadable-mappings", for
// scripts that measure programs they started. Run as root: frame numbers are hidden from others.
//   bench_tree_memory PID
#include "ProcessTreeMemory.hpp"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2 || std::atoi(argv[1]) <= 0) {
        std::fprintf(stderr, "usage: bench_tree_memory PID\n");
        return 2;
    }
    const auto memory = tav::bench::ProcessTreeMemory::of(std::atoi(argv[1]));
    if (memory.processes == 0) {
        std::fprintf(stderr, "bench_tree_memory: no process %s\n", argv[1]);
        return 1;
    }
    std::printf("%.1f %.1f %d %d\n", memory.resident / 1048576.0, memory.pss / 1048576.0, memory.processes,
                memory.unreadable);
    return memory.unreadable == 0 ? 0 : 3;
}
