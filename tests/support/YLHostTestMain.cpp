// Test main of the host and service stand-in suites, which do not link the framework.
#include "support/YLTestMain.h"

int main(int argc, char** argv)
{
    return ylRunTests(argc, argv, {});
}
