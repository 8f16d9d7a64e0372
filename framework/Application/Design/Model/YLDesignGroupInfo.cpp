/*
 * Turns the service's nested page list into a tree of shared group records, and can wrap a list of
 * groups under one synthetic top group. The tree is built depth first by recursion, with
 * YLDesignJson deciding what counts as text or as true. makeRoot reads no JSON and takes the list
 * it is given as it is.
 */
#include "Application/Design/Model/YLDesignGroupInfo.h"

#include "Application/Design/Model/YLDesignJson.h"
#include "YLCore/YLI18n.h"

using namespace Qt::StringLiterals;

QList<YLDesignGroupInfoPtr> YLDesignGroupInfo::buildGroupTreeData(const QJsonArray& list)
{
    QList<YLDesignGroupInfoPtr> groups;
    for (const QJsonValue& value : list) {
        const QJsonObject json = value.toObject();
        // An entry that is not an object reads as an empty one, so its isGroup is missing, counts
        // as false and the entry is skipped here.
        if (!YLDesignJson::truth(json.value(u"isGroup"_s)))
            continue;
        auto group = std::make_shared<YLDesignGroupInfo>();
        group->_id = YLDesignJson::text(json.value(u"_id"_s));
        group->name = YLDesignJson::text(json.value(u"name"_s));
        group->teamID = YLDesignJson::text(json.value(u"teamID"_s));
        group->appName = YLDesignJson::text(json.value(u"appName"_s));
        group->annotationNum = json.value(u"annotationNum"_s).toDouble();
        group->type = YLDesignJson::text(json.value(u"type"_s));
        group->pinyinName = YLDesignJson::text(json.value(u"pinyinName"_s));
        group->isCreate = YLDesignJson::truth(json.value(u"isCreate"_s));
        group->hidden = YLDesignJson::truth(json.value(u"hidden"_s));
        const QJsonArray children = json.value(u"children"_s).toArray();
        if (!children.isEmpty())
            group->children = buildGroupTreeData(children);
        groups.append(group);
    }
    return groups;
}

YLDesignGroupInfoPtr YLDesignGroupInfo::makeRoot(const QList<YLDesignGroupInfoPtr>& children)
{
    auto root = std::make_shared<YLDesignGroupInfo>();
    root->_id = DESIGN_GROUP_ROOT_ID;
    root->name = YLI18n::localizedString(u"design_view_home_group_root_text"_s);
    // The list is copied but its records are shared, so a change to a group made through the root
    // also shows in the caller's list.
    root->children = children;
    return root;
}
