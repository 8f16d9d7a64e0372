#pragma once

// The colour view keeps a delegate for its owner and sends it nothing.
class YLColorViewDelegate
{
public:
    virtual ~YLColorViewDelegate() = default;
};
