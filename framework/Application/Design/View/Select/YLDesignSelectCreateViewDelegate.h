#pragma once

#include "Application/Common/YLResult.h"

#include <QJsonObject>

// What the create dialog tells the picker that opened it.
class YLDesignSelectCreateViewDelegate
{
public:
    virtual ~YLDesignSelectCreateViewDelegate() = default;
    // The service made the record; the payload is the created app or group.
    virtual void createSuccess(const QJsonObject& payload) = 0;
    virtual void createFailure(const YLError& error) = 0;
};
