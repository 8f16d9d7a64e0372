#include "YLBuildPaths.h"
#include "app/MSPersistentAssetCollection.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"

#include "support/YLTestSupport.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

TEST(MSAssetCollectionTest, DocumentColourAssetsAreReadInStoredOrder)
{
    const auto document =
        MSDocument::readFromFile(QDir(QStringLiteral(YL_FIXTURES_DIR)).filePath(u"v119-auds-components.sketch"_s));
    ASSERT_TRUE(document);
    const QList<MSColorAsset> colors = document->documentData()->assets().colorAssets();
    ASSERT_EQ(colors.size(), 22);
    EXPECT_NEAR(colors.at(1).color().blue(), 0.5607843137254902, 1e-12);
    EXPECT_EQ(colors.at(1).color().red(), 0);
    EXPECT_EQ(colors.at(1).color().alpha(), 1);
}

TEST(MSAssetCollectionTest, GlobalColourAssetsComeFromTheSupportFolderAndAreEmptyWithoutIt)
{
    EXPECT_TRUE(MSPersistentAssetCollection::sharedGlobalAssets().colorAssets().isEmpty());
    ASSERT_TRUE(MSPersistentAssetCollection::setSharedGlobalColorAssets(
        {MSColorAsset(u"Brand"_s, MSColor(1, 0, 0, 0.5)), MSColorAsset(u"Ink"_s, MSColor(0, 0, 0, 1))}));
    const QList<MSColorAsset> colors = MSPersistentAssetCollection::sharedGlobalAssets().colorAssets();
    ASSERT_EQ(colors.size(), 2);
    EXPECT_EQ(colors.at(0).name(), u"Brand"_s);
    EXPECT_EQ(colors.at(0).color(), MSColor(1, 0, 0, 0.5));

    QFile file(MSPersistentAssetCollection::filePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("not json");
    file.close();
    EXPECT_TRUE(MSPersistentAssetCollection::sharedGlobalAssets().colorAssets().isEmpty());
}
