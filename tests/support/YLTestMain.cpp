// Test main shared by every suite. The process gets a temporary HOME and XDG folders, removed when it
// ends; every test starts on empty ones and on a host as it starts (its version, no open document, no
// user library), so a suite passes whole, in any order, as it does one test per process.
#include "support/YLTestMain.h"

#include "app/AppController.h"
#include "app/MSAssetLibraryController.h"
#include "app/MSDocumentController.h"
#include "model/YLHostVersion.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace {

// The folders the environment points at, under the process's HOME.
const char* const Folders[] = {".config", ".local/share", ".local/state", ".cache", "tmp"};

// Empties HOME and lays its folders anew: what one test wrote (settings, sign-in records, the
// temporary root, downloads) is never seen by the next.
void freshHome(const QString& root)
{
    const auto entries =
        QDir(root).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir() && !entry.isSymLink()) {
            // A test may leave a folder it made read-only; give it back before removing it.
            QFile::setPermissions(entry.filePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QDir(entry.filePath()).removeRecursively();
        } else {
            QFile::remove(entry.filePath());
        }
    }
    for (const char* folder : Folders)
        QDir(root).mkpath(QString::fromLatin1(folder));
}

// The host's own state, which lives as long as the process: what one test opened or changed is
// gone for the next.
void freshHost(const QString& version)
{
    YLHostVersion::setCurrent(version);
    MSDocumentController::sharedDocumentController()->closeAllDocuments();
    MSAssetLibraryController* libraries = AppController::sharedInstance()->librariesController();
    for (MSAssetLibrary* library : libraries->userLibraries())
        libraries->removeAssetLibrary(library);
}

class YLFreshStateListener final : public testing::EmptyTestEventListener
{
public:
    YLFreshStateListener(QString root, std::function<void()> beforeEachTest)
        : m_root(std::move(root)), m_hostVersion(YLHostVersion::currentText()),
          m_beforeEachTest(std::move(beforeEachTest))
    {
    }
    void OnTestStart(const testing::TestInfo&) override
    {
        freshHost(m_hostVersion);
        freshHome(m_root);
        if (m_beforeEachTest)
            m_beforeEachTest();
    }

private:
    QString m_root;
    QString m_hostVersion;
    std::function<void()> m_beforeEachTest;
};

} // namespace

int ylRunTests(int argc, char** argv, const std::function<void()>& setUp, const std::function<void()>& beforeEachTest)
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
    freshHome(home.path());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    testing::InitGoogleMock(&argc, argv);
    QApplication app(argc, argv);
    if (setUp)
        setUp();
    testing::UnitTest::GetInstance()->listeners().Append(new YLFreshStateListener(home.path(), beforeEachTest));
    return RUN_ALL_TESTS();
}
