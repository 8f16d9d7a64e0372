#pragma once

#include "YLCore/UIComponent/YLKitBox.h"

// A named box; it draws as the kit's box.
class YLMenu final : public YLKitBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLMenu)

public:
    using YLKitBox::YLKitBox;
};
