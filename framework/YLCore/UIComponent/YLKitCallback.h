#pragma once

#include "Application/Common/YLLog.h"

#include <exception>
#include <utility>

// Runs an owner's code; an exception from it is logged and ends there, so it never crosses Qt's
// event delivery.
template <typename Callable> void ylRunGuarded(Callable&& callable)
{
    try {
        std::forward<Callable>(callable)();
    } catch (const std::exception& error) {
        YL_LOG(QStringLiteral("delegate failed: %1").arg(QString::fromUtf8(error.what())));
    } catch (...) {
        YL_LOG(QStringLiteral("delegate failed"));
    }
}

// Sends an owner's optional operation when it is implemented (not empty); answers whether it was.
template <typename Function, typename... Args> bool ylSendToOwner(const Function& function, Args&&... args)
{
    if (!function)
        return false;
    ylRunGuarded([&] { function(std::forward<Args>(args)...); });
    return true;
}
