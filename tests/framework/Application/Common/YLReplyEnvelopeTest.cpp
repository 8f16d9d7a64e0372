/*
 * Checks how a reply envelope judges the code of a service reply and hands out its payload. Raw
 * reply text goes through a small JSON helper into an envelope, and a table of rows then compares
 * the answers of the code rules side by side, because the rules deliberately disagree on some
 * replies. Separate tests cover the message, the two payload shapes and the copy made with a new
 * payload. The tests share no state.
 */
#include "Application/Common/YLReplyEnvelope.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Text that is neither a JSON object nor a list, the empty string included, becomes a null value.
// That is how the NoBody row gets an envelope built from nothing.
QJsonValue parsed(const char* text)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text));
    if (document.isObject())
        return document.object();
    if (document.isArray())
        return document.array();
    return QJsonValue();
}

// What each rule makes of one reply.
struct EnvelopeRow
{
    const char* name;
    const char* reply;
    // Empty when the reply has no code that can be read as an int, such as true, null, "abc" or
    // 1e12.
    std::optional<int> code;
    // Falls back to 0 when no code can be read, so 0 here does not prove that the service sent a
    // zero; the optional code above tells the two apart.
    int integerCode;
    bool success;
    bool accepted;
    std::optional<int> refusal; // the refusal's code
    std::optional<int> failure; // the failure's code
    friend void PrintTo(const EnvelopeRow& row, std::ostream* os) { *os << row.reply; }
};

class YLReplyEnvelopeRuleTest : public testing::TestWithParam<EnvelopeRow>
{
};

TEST_P(YLReplyEnvelopeRuleTest, JudgesTheCodeByEachRule)
{
    const EnvelopeRow& row = GetParam();
    const YLReplyEnvelope envelope(parsed(row.reply));
    EXPECT_EQ(envelope.code(), row.code);
    EXPECT_EQ(envelope.integerCode(), row.integerCode);
    EXPECT_EQ(envelope.isSuccess(), row.success);
    EXPECT_EQ(envelope.isAccepted(), row.accepted);
    const std::optional<YLError> refusal = envelope.refusal();
    // Reduces the optional error to its optional code, so one comparison checks both whether there
    // is an error and which code it carries.
    EXPECT_EQ(refusal ? std::optional<int>(refusal->code) : std::nullopt, row.refusal);
    const std::optional<YLError> failure = envelope.failure();
    EXPECT_EQ(failure ? std::optional<int>(failure->code) : std::nullopt, row.failure);
}

// The failure code expected where the reply is not a JSON object at all. Such a reply still has no
// refusal, since no service code was read.
constexpr int Invalid = YLReplyEnvelope::InvalidReplyCode;

INSTANTIATE_TEST_SUITE_P(
    Replies, YLReplyEnvelopeRuleTest,
    testing::Values(
        EnvelopeRow{"Zero", R"({"code":0,"payload":[]})", 0, 0, true, true, std::nullopt, std::nullopt},
        EnvelopeRow{"TwoHundred", R"({"code":200})", 200, 200, false, true, std::nullopt, std::nullopt},
        EnvelopeRow{"One", R"({"code":1})", 1, 1, false, false, 1, 1},
        EnvelopeRow{"BelowTwoHundred", R"({"code":199})", 199, 199, false, false, 199, 199},
        EnvelopeRow{"AboveTwoHundred", R"({"code":201})", 201, 201, false, false, 201, 201},
        EnvelopeRow{"Negative", R"({"code":-1})", -1, -1, false, false, -1, -1},
        EnvelopeRow{"Refused", R"({"code":412,"message":"no"})", 412, 412, false, false, 412, 412},
        // Text is read as the number it spells, but only the number 0 itself is a success.
        EnvelopeRow{"ZeroAsText", R"({"code":"0"})", 0, 0, false, true, std::nullopt, std::nullopt},
        EnvelopeRow{"CodeAsPaddedText", R"({"code":" 412 "})", 412, 412, false, false, 412, 412},
        EnvelopeRow{"UnreadableText", R"({"code":"abc"})", std::nullopt, 0, false, false, std::nullopt, std::nullopt},
        EnvelopeRow{"Boolean", R"({"code":true})", std::nullopt, 0, false, false, std::nullopt, std::nullopt},
        EnvelopeRow{"Null", R"({"code":null})", std::nullopt, 0, false, false, std::nullopt, std::nullopt},
        EnvelopeRow{"TooLarge", R"({"code":1e12})", std::nullopt, 0, false, false, std::nullopt, std::nullopt},
        // A reply without a code is neither a success nor a refusal; only readers of a list or record fail on
        // a reply that is no envelope at all.
        EnvelopeRow{"NoCode", R"({"payload":{}})", std::nullopt, 0, false, false, std::nullopt, std::nullopt},
        EnvelopeRow{"List", R"([1,2])", std::nullopt, 0, false, false, std::nullopt, Invalid},
        EnvelopeRow{"NoBody", "", std::nullopt, 0, false, false, std::nullopt, Invalid}),
    [](const testing::TestParamInfo<EnvelopeRow>& row) { return std::string(row.param.name); });

TEST(YLReplyEnvelopeTest, RefusalCarriesTheServiceMessage)
{
    const YLReplyEnvelope envelope(parsed(R"({"code":500,"message":"busy"})"));
    ASSERT_TRUE(envelope.failure());
    EXPECT_EQ(envelope.failure()->message, u"busy"_s);
}

TEST(YLReplyEnvelopeTest, HandsOutThePayloadAsListOrObject)
{
    const YLReplyEnvelope list(parsed(R"({"code":0,"payload":[{"id":"a"}]})"));
    // Asking for the shape the payload does not have gives an empty result, not an error, so a
    // caller must check the shape itself where the difference matters.
    EXPECT_EQ(list.payloadList().size(), 1);
    EXPECT_TRUE(list.payloadObject().isEmpty());
    const YLReplyEnvelope object(parsed(R"({"code":0,"payload":{"id":"a"}})"));
    EXPECT_EQ(object.payloadObject().value(u"id"_s).toString(), u"a"_s);
    EXPECT_TRUE(object.payloadList().isEmpty());
}

TEST(YLReplyEnvelopeTest, ReplacingThePayloadKeepsCodeAndMessageAsWritten)
{
    // The code is text here on purpose. The copy must keep the text "200" and not the number 200,
    // since the rules treat a code written as text differently from a number.
    const YLReplyEnvelope envelope(parsed(R"({"code":"200","message":"ok","payload":"https://x/y.png"})"));
    const QJsonObject copy = envelope.withPayload(QJsonObject{{u"URL"_s, envelope.payload()}});
    EXPECT_EQ(copy.value(u"code"_s), QJsonValue(u"200"_s));
    EXPECT_EQ(copy.value(u"message"_s).toString(), u"ok"_s);
    EXPECT_EQ(copy.value(u"payload"_s).toObject().value(u"URL"_s).toString(), u"https://x/y.png"_s);
}

} // namespace
