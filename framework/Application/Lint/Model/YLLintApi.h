#pragma once

#include "Application/Common/YLRequest.h"

#include <QString>

class QObject;

// The lint's two service calls. Replies and transport errors go to the callbacks unchanged, on the
// main thread, and only while `context` lives.
class YLLintApi
{
public:
    explicit YLLintApi(YLRequest& request) : m_request(request) {}

    // GET "qv/all/<teamID>?platform=web": the team's libraries under "payload".
    void getAllLibrariesByTeam(const QString& teamID, QObject* context, YLRequest::Success success,
                               YLRequest::Failure failure);
    // GET "qv/lib/single/new/<libID>": the library's resources under "payload".
    void getLibraryDetail(const QString& libID, QObject* context, YLRequest::Success success,
                          YLRequest::Failure failure);

private:
    YLRequest& m_request;
};
