#pragma once

// How the sign-in state-check dialog reports the end of an attempt to the page that opened it.
class YLLoginStateCheckDelegate
{
public:
    virtual ~YLLoginStateCheckDelegate() = default;
    virtual void loginSuccess() = 0;
    virtual void loginTimeout() = 0;
};
