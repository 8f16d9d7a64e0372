// Test main shared by every suite. ctest runs each test case in its own process, so a fresh
// temporary HOME and XDG folders here give every test its own, removed when the process ends.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "Application/Common/YLMemorySecureStore.h"
#include "YLCore/YLBundle.h"

#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/yalvo-test-home-XXXXXX"));
    if (!home.isValid())
        return 2;
    const QByteArray root = home.path().toUtf8();
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/.config");
    qputenv("XDG_DATA_HOME", root + "/.local/share");
    qputenv("XDG_STATE_HOME", root + "/.local/state");
    qputenv("XDG_CACHE_HOME", root + "/.cache");
    qputenv("TMPDIR", root + "/tmp");
    QDir(home.path()).mkpath(QStringLiteral("tmp"));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    testing::InitGoogleMock(&argc, argv);
    QApplication app(argc, argv);
    // Tests never share the user's keyring; those that want the real one install it themselves.
    YLSecureStore::setShared(std::make_shared<YLMemorySecureStore>());
    // Suites run outside a bundle: they read the repository's resources unless a test sets others.
    YLBundle::setResourcesPathForTesting(QStringLiteral(YL_RESOURCES_SOURCE_DIR));
    return RUN_ALL_TESTS();
}
