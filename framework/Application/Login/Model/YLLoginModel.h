#pragma once

#include <QString>

// The login view model's state as a plain record.
struct YLLoginModel
{
    QString loginType;
    QString pluginCode;
    bool isLogin = false;
    bool isDomainValid = false;
};
