#pragma once

class YLCheckbox;

// Told after a click has toggled a checkbox. Implemented by QObjects (held without owning).
class YLCheckboxDelegate
{
public:
    virtual ~YLCheckboxDelegate() = default;
    virtual void checkStateChange(YLCheckbox* checkbox) = 0;
};
