#pragma once

#include "Application/Asset/Model/YLAssetCache.h"
#include "Application/Asset/Model/YLAssetHelper.h"
#include "Application/Asset/ViewModel/YLAssetHomeViewModel.h"
#include "YLCore/YLI18n.h"

#include "support/YLStandinSession.h"
#include "support/YLTestWait.h"

#include <QJsonArray>
#include <QSignalSpy>

// The asset window's view model bound to a stand-in service, with the library "lib-asset-1"
// of team "team-asset-7" loaded as its tree.
class YLAssetItemsTest : public testing::Test, public YLStandinSession
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startStandin(QStringLiteral("standin-token-ivo")));
        YLAssetCache::clear();
        m_model = std::make_unique<YLAssetHomeViewModel>(*m_request);
        m_model->setIsEditable(true);
    }

    void TearDown() override { YLAssetCache::clear(); }

    void loadLibrary(const QString& libID = QStringLiteral("lib-asset-1"))
    {
        m_model->setSelectedLibrary(YLAssetLibInfo::fromJson(QJsonObject{{QStringLiteral("_id"), libID}}));
        QSignalSpy changed(m_model.get(), &YLAssetHomeViewModel::updateView);
        m_model->getLibraryInfo();
        YL_TRY_VERIFY(!changed.isEmpty());
        ASSERT_FALSE(m_model->treeData().isEmpty());
    }

    YLAssetTreeNodePtr node(const QString& id) const
    {
        return YLAssetHelper::findTreeNodeByID(id, m_model->treeData());
    }

    // The messages the views asked the page to toast, in order.
    static QStringList toasts(const QSignalSpy& changed)
    {
        QStringList texts;
        for (const QList<QVariant>& call : changed) {
            if (call.at(0).toString() == ASSET_MESSAGE_VIEW)
                texts.append(call.at(1).toMap().value(QStringLiteral("message")).toString());
        }
        return texts;
    }

    static QStringList keys(const QSignalSpy& changed)
    {
        QStringList texts;
        for (const QList<QVariant>& call : changed)
            texts.append(call.at(0).toString());
        return texts;
    }

    // The dialogs the views asked the page to open: identifier and parameter.
    static QList<std::pair<QString, QVariant>> dialogs(const QSignalSpy& changed)
    {
        QList<std::pair<QString, QVariant>> opened;
        for (const QList<QVariant>& call : changed) {
            if (call.at(0).toString() == ASSET_DIALOG_VIEW) {
                const QVariantMap param = call.at(1).toMap();
                opened.append(
                    {param.value(QStringLiteral("viewControllerID")).toString(), param.value(QStringLiteral("param"))});
            }
        }
        return opened;
    }

    // The requests the stand-in received for a method and path, with their bodies.
    QList<QJsonObject> received(const QString& method, const QString& pathPart) const
    {
        return receivedBodies(method, pathPart);
    }

    std::unique_ptr<YLAssetHomeViewModel> m_model;
};
