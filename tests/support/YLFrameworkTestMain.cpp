// Test main of the framework suites.
#include "YLBuildPaths.h"
#include "support/YLTestMain.h"

#include "Application/Common/YLMemorySecureStore.h"
#include "YLCore/YLBundle.h"
#include "YLCore/YLI18n.h"

#include <memory>

namespace {

// What the plug-in keeps for as long as the host runs, as a host that has just loaded it has it.
void freshPlugin()
{
    // Tests never share the user's keyring; those that want the real one install it themselves.
    YLSecureStore::setShared(std::make_shared<YLMemorySecureStore>());
    // Suites run outside a bundle: they read the repository's resources unless a test sets others.
    YLBundle::setResourcesPathForTesting(QString::fromUtf8(YL_RESOURCES_SOURCE_DIR));
    if (YLI18n::language() != I18N_LANG_EN_US)
        YLI18n::changeLanguage(I18N_LANG_EN_US);
}

} // namespace

int main(int argc, char** argv)
{
    return ylRunTests(argc, argv, freshPlugin, freshPlugin);
}
