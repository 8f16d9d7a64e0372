#pragma once

#include "Application/Common/YLRequest.h"
#include "Application/Common/YLResult.h"

#include "support/YLStandinSession.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>

// A fresh stand-in service and a request layer signed in to it as the stand-in's user.
class YLStandinRequestFixture : public testing::Test, public YLStandinSession
{
public:
    void SetUp() override { ASSERT_TRUE(startStandin()); }

    void configureRequest(bool isOnline) { signInRequest(defaultToken(), isOnline); }

    // Puts an image into the stand-in's storage bucket.
    void storeObject(const QString& key, const QByteArray& data)
    {
        using namespace Qt::Literals::StringLiterals;
        m_standin.updateState([&](YLStandinState& state) {
            state.buckets[YLStandinServer::storageBucket()].insert(
                key, {data, u"image/png"_s, QDateTime::currentDateTimeUtc()});
        });
    }

    QByteArray storedObject(const QString& key) const
    {
        return m_standin.state().buckets.value(YLStandinServer::storageBucket()).value(key).data;
    }
};

// What one call answered: how often each callback ran, with the last reply or error.
struct YLCallOutcome
{
    int successCalls = 0;
    int failureCalls = 0;
    int progressCalls = 0;
    QJsonValue reply = QJsonValue(QJsonValue::Undefined);
    YLError error;
    bool done() const { return successCalls + failureCalls > 0; }
    YLRequest::Success success()
    {
        return [this](const QJsonValue& value) {
            ++successCalls;
            reply = value;
        };
    }
    YLRequest::Failure failure()
    {
        return [this](const YLError& value) {
            ++failureCalls;
            error = value;
        };
    }
    YLRequest::Progress progress()
    {
        return [this](qint64, qint64) { ++progressCalls; };
    }
    QJsonValue payload() const
    {
        using namespace Qt::Literals::StringLiterals;
        return reply.toObject().value(u"payload"_s);
    }
    QString url() const
    {
        using namespace Qt::Literals::StringLiterals;
        return payload().toObject().value(u"URL"_s).toString();
    }
};

// A small PNG image of one colour.
inline QByteArray pngBytes(QRgb colour, QSize size = QSize(2, 2))
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
