// libFuzzer target: cmake -DTAV_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang
#include "DocumentReaders.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A broken promise traps, so the fuzzer reports this input as a crash; otherwise the run
    // simply continues.
    if (!tav::fuzz::readAllDocuments(std::string_view(reinterpret_cast<const char*>(data), size))) __builtin_trap();
    return 0;
}
