// Test main shared by every suite. ctest runs each test case in its own process, so a fresh
// temporary HOME and XDG folders here give every test its own, removed when the process ends.
#include "support/YLTestMain.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

int ylRunTests(int argc, char** argv, const std::function<void()>& setUp)
{
    QTemporaryDir home(QDir::tempPath() + u"/yalvo-test-home-XXXXXX"_s);
    if (!home.isValid())
        return 2;
    const QByteArray root = home.path().toUtf8();
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/.config");
    qputenv("XDG_DATA_HOME", root + "/.local/share");
    qputenv("XDG_STATE_HOME", root + "/.local/state");
    qputenv("XDG_CACHE_HOME", root + "/.cache");
    qputenv("TMPDIR", root + "/tmp");
    QDir(home.path()).mkpath(u"tmp"_s);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    testing::InitGoogleMock(&argc, argv);
    QApplication app(argc, argv);
    if (setUp)
        setUp();
    return RUN_ALL_TESTS();
}
