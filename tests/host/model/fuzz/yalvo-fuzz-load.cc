// libFuzzer target for the document loader (built by scripts/fuzz-load, not by CMake).
#include "host/model/fuzz/YLHostFuzzLoad.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    YLHostFuzzLoad::run(data, size);
    return 0;
}
