/*
 * Keeps the upload options as flags in step with YLDesignCache, through one table that ties an
 * option's name to its flag, its cache reader and its cache writer. getCacheSettings() belongs
 * before the first setting(), which reads the flag and not the cache. changeSetting() updates both
 * sides.
 */
#include "Application/Design/ViewModel/YLDesignSettingViewModel.h"

#include "Application/Design/Model/YLDesignCache.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

// The flag is a pointer to member, so a row belongs to no particular view model and one table
// serves every instance.
struct Option
{
    QString name;
    bool YLDesignSettingViewModel::*flag;
    bool (*read)();
    void (*write)(bool);
};

// Built on the first call and then shared. A new option needs a row here, and the array size in
// the return type and the table has to grow with it.
const std::array<Option, 9>& options()
{
    static const std::array<Option, 9> table{{
        {u"isUploadHQDesign"_s, &YLDesignSettingViewModel::isUploadHQDesign, &YLDesignCache::isUploadHQDesign,
         &YLDesignCache::setUploadHQDesign},
        {u"isUploadHDSlice"_s, &YLDesignSettingViewModel::isUploadHDSlice, &YLDesignCache::isUploadHDSlice,
         &YLDesignCache::setUploadHDSlice},
        {u"isUploadSymbolArtboard"_s, &YLDesignSettingViewModel::isUploadSymbolArtboard,
         &YLDesignCache::isUploadSymbolArtboard, &YLDesignCache::setUploadSymbolArtboard},
        {u"isAutoCheckDeletedArtboard"_s, &YLDesignSettingViewModel::isAutoCheckDeletedArtboard,
         &YLDesignCache::isAutoCheckDeletedArtboard, &YLDesignCache::setAutoCheckDeletedArtboard},
        {u"uploadArtboardNumber"_s, &YLDesignSettingViewModel::uploadArtboardNumber,
         &YLDesignCache::uploadArtboardNumber, &YLDesignCache::setUploadArtboardNumber},
        {u"alwaysCoverOldState"_s, &YLDesignSettingViewModel::alwaysCoverOldState, &YLDesignCache::alwaysCoverOldState,
         &YLDesignCache::setAlwaysCoverOldState},
        {u"identifyByName"_s, &YLDesignSettingViewModel::identifyByName, &YLDesignCache::identifyByName,
         &YLDesignCache::setIdentifyByName},
        {u"syncPagesOrder"_s, &YLDesignSettingViewModel::syncPagesOrder, &YLDesignCache::syncPagesOrder,
         &YLDesignCache::setSyncPagesOrder},
        {u"isMarkVisibleArea"_s, &YLDesignSettingViewModel::isMarkVisibleArea, &YLDesignCache::isMarkVisibleArea,
         &YLDesignCache::setMarkVisibleArea},
    }};
    return table;
}

} // namespace

void YLDesignSettingViewModel::getCacheSettings()
{
    for (const Option& option : options())
        this->*option.flag = option.read();
}

void YLDesignSettingViewModel::changeSetting(const QString& name, bool value)
{
    // A name without a row changes neither flag nor cache.
    for (const Option& option : options()) {
        if (option.name != name)
            continue;
        this->*option.flag = value;
        option.write(value);
        return;
    }
}

bool YLDesignSettingViewModel::setting(const QString& name) const
{
    for (const Option& option : options()) {
        if (option.name == name)
            return this->*option.flag;
    }
    // An unknown name reads the same as an option that is off.
    return false;
}
