#include "Application/Design/Model/YLDesignAppInfo.h"

#include "Application/Design/Model/YLDesignJson.h"

using namespace Qt::StringLiterals;

YLDesignAppInfoPtr YLDesignAppInfo::fromJson(const QJsonObject& json)
{
    auto app = std::make_shared<YLDesignAppInfo>();
    app->_id = YLDesignJson::text(json.value(u"_id"_s));
    app->name = YLDesignJson::text(json.value(u"name"_s));
    app->teamID = YLDesignJson::text(json.value(u"teamID"_s));
    app->userID = YLDesignJson::text(json.value(u"userID"_s));
    app->desc = YLDesignJson::text(json.value(u"desc"_s));
    app->cover = YLDesignJson::text(json.value(u"cover"_s));
    app->isAppSet = YLDesignJson::truth(json.value(u"isAppSet"_s));
    return app;
}
