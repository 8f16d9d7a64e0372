#pragma once

#include "Application/Common/YLResult.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <optional>

// The service's reply envelope {"code", "message", "payload"}, read in one place. Each rule below is one
// meaning a caller gives "code"; codes a call gives a meaning of its own (1, 402, 412, ...) are compared
// against `code()` or `integerCode()` by that caller.
class YLReplyEnvelope
{
public:
    // The error code of a reply that is no envelope or lacks what its caller needs.
    static constexpr int InvalidReplyCode = -1;

    explicit YLReplyEnvelope(const QJsonValue& reply);

    // Whether the reply is a JSON object at all (an empty or unreadable body is not).
    bool isEnvelope() const { return m_isEnvelope; }
    // "code" as a whole number, also when the service wrote it as text; nothing when missing or unreadable.
    std::optional<int> code() const { return m_code; }
    // "code" read as an integer: a missing or unreadable one reads 0.
    int integerCode() const { return m_code.value_or(0); }
    QString message() const;
    QJsonValue payload() const;
    // The payload as an object or a list; empty when it is something else or missing.
    QJsonObject payloadObject() const;
    QJsonArray payloadList() const;
    // This envelope with another payload; "code" and "message" as the service wrote them.
    QJsonObject withPayload(const QJsonValue& payload) const;

    // Success is a "code" that is the number 0, and nothing else (writes judged by their code, sign-in).
    bool isSuccess() const;
    // A "code" of 0 or 200, as the calls that also accept 200 read it.
    bool isAccepted() const;
    // A "code" present and neither 0 nor 200: the service refused, with its message.
    std::optional<YLError> refusal() const;
    // No envelope at all, or a refusal: the reply cannot be read as the list or record asked for.
    std::optional<YLError> failure() const;

private:
    QJsonObject m_object;
    bool m_isEnvelope = false;
    std::optional<int> m_code;
};
