#pragma once

#include "Application/Common/YLRequest.h"
#include "Application/Library/Model/YLLibraryHelper.h"
#include "Application/Library/Model/YLLibraryInfo.h"
#include "Application/Login/Model/YLLoginCache.h"

#include "app/AppController.h"
#include "app/MSAssetLibrary.h"
#include "app/MSAssetLibraryController.h"
#include "app/MSDocumentController.h"

#include "support/YLStandinSession.h"
#include "support/YLTestWait.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>

// The seed's library team: its owner, and two libraries whose files are real documents.
namespace YLLibraryWindowSeed {
inline const QString Team = QStringLiteral("team-library-3");
inline const QString Token = QStringLiteral("standin-token-lena");
inline const QString DesignSystem = QStringLiteral("lib-design-system"); // many symbols and styles
inline const QString TextKit = QStringLiteral("lib-text-kit");           // text styles only
} // namespace YLLibraryWindowSeed

// Signed in to a stand-in on loopback as the library team's owner, with the host's library list emptied
// afterwards.
class YLLibraryStandinTest : public testing::Test, public YLStandinSession
{
protected:
    void SetUp() override
    {
        // A failed start leaves SetUp() here, before the login cache is touched; googletest then
        // skips the test body but still runs TearDown().
        ASSERT_TRUE(startStandin(YLLibraryWindowSeed::Token, false));
        YLLoginCache::setUserInfo(seededUser(YLLibraryWindowSeed::Token));
        YLLoginCache::setLoginType(LOGIN_TYPE_PD);
        YLLoginCache::setUserLang(QStringLiteral("en-us"));
        YLLoginCache::updateLoginState(true);
    }

    void TearDown() override
    {
        MSAssetLibraryController* libraries = AppController::sharedInstance()->librariesController();
        for (MSAssetLibrary* library : libraries->userLibraries())
            libraries->removeAssetLibrary(library);
        MSDocumentController::sharedDocumentController()->closeAllDocuments();
        m_standin.stop();
    }

    // The seed's entry of a library, as the team's list gives it.
    YLLibraryInfo cloudLibrary(const QString& libID) const
    {
        for (const QJsonValue& value : m_standin.data().value(QStringLiteral("libraries")).toArray()) {
            if (value.toObject().value(QStringLiteral("libID")).toString() == libID)
                return YLLibraryInfo::fromJson(value.toObject());
        }
        // An unknown ID gives a default-built entry and no failure, so a mistyped ID shows up
        // later in the test.
        return {};
    }

    // Changes a seeded library in place.
    void changeLibrary(const QString& libID, const QJsonObject& changes)
    {
        // Qt's JSON types are values: toArray() and toObject() hand out copies, so the changed
        // library goes back into the array and the array back into the data. Keys missing from the
        // changes keep their seeded value, and an unknown ID changes nothing.
        m_standin.updateData([&](QJsonObject& data) {
            QJsonArray libraries = data[QStringLiteral("libraries")].toArray();
            for (qsizetype i = 0; i < libraries.size(); ++i) {
                QJsonObject library = libraries[i].toObject();
                if (library.value(QStringLiteral("libID")).toString() != libID)
                    continue;
                for (auto it = changes.begin(); it != changes.end(); ++it)
                    library.insert(it.key(), it.value());
                libraries[i] = library;
            }
            data[QStringLiteral("libraries")] = libraries;
        });
    }

    // Matches by file on disk, not by display name; null means that the host lists no library at
    // that path.
    static MSAssetLibrary* hostLibrary(const QString& name)
    {
        const QString path = YLLibraryHelper::libraryFilePath(name);
        for (MSAssetLibrary* library : AppController::sharedInstance()->librariesController()->libraries()) {
            if (QDir::cleanPath(library->locationOnDisk().toLocalFile()) == path)
                return library;
        }
        return nullptr;
    }

    static int userLibraryCount()
    {
        return int(AppController::sharedInstance()->librariesController()->userLibraries().size());
    }
};
