#pragma once

#include "Application/Common/YLRequest.h"

#include <QString>

// The service calls of the sign-in: the poll for a browser sign-in by plug-in code, and the probe
// of a private deployment's server address. Each caller makes its own object, with the request layer
// of the window it serves.
class YLLoginApi
{
public:
    explicit YLLoginApi(YLRequest& request) : m_request(&request) {}

    YLRequest& request() const { return *m_request; }

    // Asks whether a user has signed in in the browser with `pluginCode`. The callbacks run only
    // while `context` lives.
    void checkLoginState(const QString& pluginCode, QObject* context, YLRequest::Success success,
                         YLRequest::Failure failure);
    // Asks the server at `domain` (no trailing "/") whether it is a private deployment that answers.
    void checkDomain(const QString& domain, QObject* context, YLRequest::Success success, YLRequest::Failure failure);

    // "/api/v1" in a debug build, else "/v1" for the stored login type "online", else "/apiforapp/v1".
    static QString apiPathPrefix();
    // The poll's address without its query: the URL set's API root, the path prefix and the endpoint.
    static QString checkLoginStateUrl();
    static QString checkDomainUrl(const QString& domain);

private:
    YLRequest* m_request;
};
