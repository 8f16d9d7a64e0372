// Test main of the framework suites.
#include "YLBuildPaths.h"
#include "support/YLTestMain.h"

#include "Application/Common/YLMemorySecureStore.h"
#include "YLCore/YLBundle.h"

#include <memory>

int main(int argc, char** argv)
{
    return ylRunTests(argc, argv, [] {
        // Tests never share the user's keyring; those that want the real one install it themselves.
        YLSecureStore::setShared(std::make_shared<YLMemorySecureStore>());
        // Suites run outside a bundle: they read the repository's resources unless a test sets others.
        YLBundle::setResourcesPathForTesting(QString::fromUtf8(YL_RESOURCES_SOURCE_DIR));
    });
}
