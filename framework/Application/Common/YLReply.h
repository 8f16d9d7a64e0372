#pragma once

#include "Application/Common/YLResult.h"

#include <QByteArray>
#include <QList>
#include <QPair>

#include <optional>

// Error codes of transport failures, in the numbering the service's callers test for.
namespace YLNetworkError {
constexpr int Unknown = -1;
constexpr int Cancelled = -999;
constexpr int TimedOut = -1001;
constexpr int UnsupportedURL = -1002;
constexpr int CannotFindHost = -1003;
constexpr int CannotConnectToHost = -1004;
constexpr int ConnectionLost = -1005;
constexpr int TooManyRedirects = -1007;
// A status outside 200-299, or a redirect that was refused.
constexpr int BadServerResponse = -1011;
// A reply whose body is not what the call reads (not JSON).
constexpr int CannotParseResponse = -1017;
constexpr int DataLengthExceedsMaximum = -1103;
constexpr int SecureConnectionFailed = -1200;
constexpr int CannotWriteToFile = -3003;
} // namespace YLNetworkError

// One finished HTTP exchange as a value: what came back, or why nothing usable did.
struct YLReply
{
    int status = 0; // 0 when no reply arrived
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // A transport failure, or a status outside 200-299.
    std::optional<YLError> error;

    // The first header of that name (case-insensitive); empty when missing.
    QByteArray header(const QByteArray& name) const;
};
