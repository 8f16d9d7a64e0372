#include "YLStandinServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class YLStandinLibraryRoutesTest : public testing::Test
{
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs against a server
    // that is not listening.
    void SetUp() override { ASSERT_TRUE(m_standin.start()); }

    // The envelope of one API call as the signed-in seed user "mei".
    QJsonObject call(const QString& method, const QString& path, const QJsonObject& body = {})
    {
        QNetworkAccessManager network;
        QNetworkRequest request{QUrl(m_standin.origin() + u"/v1/"_s + path)};
        request.setRawHeader("Authorization", "Bearer standin-token-mei");
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        // An empty object is sent as no bytes at all, while one that holds just an empty list is
        // still sent as JSON.
        QNetworkReply* reply = network.sendCustomRequest(request, method.toLatin1(),
                                                         body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson());
        // The reply finishes through this thread's event loop, which qWaitFor keeps running; a
        // plain blocking wait would never see it end.
        EXPECT_TRUE(QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000));
        // An answer that is not a JSON object gives an empty envelope. Its missing code equals no
        // number, so the callers' comparisons fail.
        const QJsonObject envelope = QJsonDocument::fromJson(reply->readAll()).object();
        delete reply;
        return envelope;
    }

    // The groups come as one flat list whatever their depth, so a nested group is found like a top
    // one. Without a match the result is an empty object.
    QJsonObject groupNamed(const QJsonArray& groups, const QString& name)
    {
        for (const QJsonValue& group : groups) {
            if (group[u"name"] == name)
                return group.toObject();
        }
        return {};
    }

    YLStandinServer m_standin;
};

} // namespace

TEST_F(YLStandinLibraryRoutesTest, aLibraryKeepsItsFileAndResourcesByPath)
{
    const QJsonObject created = call(u"PUT"_s, u"qv"_s,
                                     {{u"teamID"_s, u"team-design-1"_s},
                                      {u"name"_s, u"Kit"_s},
                                      {u"type"_s, u"blank"_s},
                                      {u"fileId"_s, u"F1"_s},
                                      {u"fileUpdateTime"_s, u"2026/01/02 03:04:05"_s},
                                      {u"libType"_s, 1}});
    ASSERT_EQ(created[u"code"], 0);
    const QString libID = created[u"payload"][u"libID"].toString();
    ASSERT_FALSE(libID.isEmpty());
    EXPECT_EQ(created[u"payload"][u"version"], u"1.0.0"_s);
    // The service sets the time itself, in its own form.
    const QRegularExpression iso(u"^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z$"_s);
    // The time sent above has slashes and neither T nor Z, so an echo of it would fail this
    // pattern.
    EXPECT_TRUE(iso.match(created[u"payload"][u"fileUpdateTime"].toString()).hasMatch());

    const QJsonArray listed = call(u"GET"_s, u"qv/lib/teamSketchLibs/team-design-1"_s)[u"payload"].toArray();
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0][u"fileId"], u"F1"_s);
    EXPECT_EQ(listed[0][u"editable"], true);

    // Commas split a resource's path: the last part names the item, the parts before it are nested
    // groups. Brand,Primary,Blue gives the item Blue in the group Primary under Brand.
    const QJsonArray colors{QJsonObject{{u"path"_s, u"Brand,Primary,Blue"_s}, {u"value"_s, u"#0000ffff"_s}},
                            QJsonObject{{u"path"_s, QString::fromUtf8("默认分组,Red")}, {u"value"_s, u"#ff0000ff"_s}}};
    ASSERT_EQ(call(u"POST"_s, u"qv/lib/%1/sketchAddResources/color"_s.arg(libID),
                   {{u"resources"_s, colors}, {u"version"_s, u"1.1.0"_s}})[u"code"],
              0);
    QJsonObject detail = call(u"GET"_s, u"qv/lib/single/new/"_s + libID)[u"payload"].toObject();
    EXPECT_EQ(detail[u"version"], u"1.1.0"_s);
    const QJsonArray groups = detail[u"color"].toArray();
    const QJsonObject brand = groupNamed(groups, u"Brand"_s);
    const QJsonObject primary = groupNamed(groups, u"Primary"_s);
    // A group's path lists the ids of its ancestors, not its own. With the ids B for Brand and P
    // for Primary, Brand has ROOT, Primary has ROOT,B and the item Blue has ROOT,B,P.
    EXPECT_EQ(brand[u"path"], u"ROOT"_s);
    EXPECT_EQ(primary[u"path"], u"ROOT,"_s + brand[u"_id"].toString());
    ASSERT_EQ(primary[u"items"].toArray().size(), 1);
    const QJsonObject blue = primary[u"items"][0].toObject();
    EXPECT_EQ(blue[u"name"], u"Blue"_s);
    EXPECT_EQ(blue[u"value"], u"#0000ffff"_s);
    EXPECT_EQ(blue[u"path"], primary[u"path"].toString() + u',' + primary[u"_id"].toString());
    EXPECT_EQ(groupNamed(groups, QString::fromUtf8("默认分组"))[u"items"][0][u"name"], u"Red"_s);

    // A new upload replaces the items; one of the same path keeps its id.
    ASSERT_EQ(call(u"POST"_s, u"qv/lib/%1/sketchAddResources/color"_s.arg(libID),
                   {{u"resources"_s, QJsonArray{colors[0]}}, {u"version"_s, u"1.2.0"_s}})[u"code"],
              0);
    detail = call(u"GET"_s, u"qv/lib/single/new/"_s + libID)[u"payload"].toObject();
    EXPECT_EQ(groupNamed(detail[u"color"].toArray(), u"Primary"_s)[u"items"][0][u"_id"], blue[u"_id"]);
    // This holds whether the emptied group stays or goes, since groupNamed returns an object
    // without items when it finds none.
    EXPECT_TRUE(groupNamed(detail[u"color"].toArray(), QString::fromUtf8("默认分组"))[u"items"].toArray().isEmpty());

    ASSERT_EQ(call(u"PUT"_s, u"qv/lib/%1/sketch"_s.arg(libID), {{u"fileUrl"_s, u"/files/new.sketch"_s}})[u"code"], 0);
    EXPECT_EQ(call(u"GET"_s, u"qv/lib/single/new/"_s + libID)[u"payload"][u"fileUrl"], u"/files/new.sketch"_s);
    ASSERT_EQ(call(u"DELETE"_s, u"qv/"_s + libID)[u"code"], 0);
    EXPECT_EQ(call(u"GET"_s, u"qv/lib/single/new/"_s + libID)[u"code"], 404);
}

TEST_F(YLStandinLibraryRoutesTest, aGuestMayReadButNotWrite)
{
    // "mei" is a guest of the partner team.
    EXPECT_EQ(
        call(u"PUT"_s, u"qv"_s, {{u"teamID"_s, u"team-guest-2"_s}, {u"name"_s, u"Kit"_s}, {u"libType"_s, 1}})[u"code"],
        412);
    m_standin.updateData([](QJsonObject& data) {
        QJsonArray libraries = data[u"libraries"].toArray();
        libraries.append(QJsonObject{
            {u"_id"_s, u"LG"_s}, {u"libID"_s, u"LG"_s}, {u"teamID"_s, u"team-guest-2"_s}, {u"libType"_s, 1}});
        // toArray() returned a copy, so the longer list has to be stored back for the server to
        // see it.
        data[u"libraries"] = libraries;
    });
    const QJsonArray listed = call(u"GET"_s, u"qv/lib/teamSketchLibs/team-guest-2"_s)[u"payload"].toArray();
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0][u"editable"], false);
    EXPECT_EQ(call(u"GET"_s, u"qv/lib/single/new/LG"_s)[u"code"], 0);
    EXPECT_EQ(call(u"POST"_s, u"qv/lib/LG/sketchAddResources/color"_s, {{u"resources"_s, QJsonArray()}})[u"code"], 412);
    EXPECT_EQ(call(u"DELETE"_s, u"qv/LG"_s)[u"code"], 412);
    EXPECT_EQ(call(u"GET"_s, u"qv/lib/teamSketchLibs/team-unknown"_s)[u"code"], 902);
}
