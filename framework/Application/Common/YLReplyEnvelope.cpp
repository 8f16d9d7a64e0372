/*
 * Reads the service's reply envelope once on construction and answers questions about it from the
 * stored object. The lenient, truncated code serves isAccepted(), refusal() and failure(), while
 * isSuccess() looks at the raw value.
 */
#include "Application/Common/YLReplyEnvelope.h"

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// 200.7 becomes 200 and the text " 200 " also 200, but "200.5" gives nothing. The range is checked
// first because converting a double outside int is undefined.
std::optional<int> wholeNumberOf(const QJsonValue& value)
{
    if (value.isDouble()) {
        const double number = std::trunc(value.toDouble());
        if (!std::isfinite(number) || number < std::numeric_limits<int>::min() ||
            number > std::numeric_limits<int>::max())
            return std::nullopt;
        return int(number);
    }
    if (value.isString()) {
        bool ok = false;
        const int number = value.toString().trimmed().toInt(&ok);
        if (ok)
            return number;
    }
    return std::nullopt;
}

} // namespace

YLReplyEnvelope::YLReplyEnvelope(const QJsonValue& reply)
    : m_object(reply.toObject()), m_isEnvelope(reply.isObject()), m_code(wholeNumberOf(m_object.value(u"code"_s)))
{
}

QString YLReplyEnvelope::message() const
{
    return m_object.value(u"message"_s).toString();
}

QJsonValue YLReplyEnvelope::payload() const
{
    return m_object.value(u"payload"_s);
}

QJsonObject YLReplyEnvelope::payloadObject() const
{
    return payload().toObject();
}

QJsonArray YLReplyEnvelope::payloadList() const
{
    return payload().toArray();
}

QJsonObject YLReplyEnvelope::withPayload(const QJsonValue& payload) const
{
    return {
        {u"code"_s, m_object.value(u"code"_s)}, {u"message"_s, m_object.value(u"message"_s)}, {u"payload"_s, payload}};
}

bool YLReplyEnvelope::isSuccess() const
{
    // The stored code would not do here: the text "0" and the number 0.5 both read as 0 there.
    const QJsonValue code = m_object.value(u"code"_s);
    return code.isDouble() && code.toDouble() == 0;
}

bool YLReplyEnvelope::isAccepted() const
{
    return m_code == 0 || m_code == 200;
}

std::optional<YLError> YLReplyEnvelope::refusal() const
{
    // Without a readable code there is nothing to refuse, so such a reply passes.
    if (!m_code || isAccepted())
        return std::nullopt;
    return YLError{*m_code, message()};
}

std::optional<YLError> YLReplyEnvelope::failure() const
{
    if (!m_isEnvelope)
        return YLError{InvalidReplyCode, u"the service's reply is not a JSON object"_s};
    return refusal();
}
