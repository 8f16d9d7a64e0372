#pragma once

// How the sign-in timeout dialog sends the user back into a new attempt.
class YLLoginTimeoutDelegate
{
public:
    virtual ~YLLoginTimeoutDelegate() = default;
    virtual void retryLogin() = 0;
};
