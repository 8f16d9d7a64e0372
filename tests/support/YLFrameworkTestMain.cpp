// Test main of the framework suites.
#include "support/YLTestMain.h"

#include "Application/Common/YLMemorySecureStore.h"

#include <memory>

int main(int argc, char** argv)
{
    // Tests never share the user's keyring; those that want the real one install it themselves.
    return ylRunTests(argc, argv, [] { YLSecureStore::setShared(std::make_shared<YLMemorySecureStore>()); });
}
