#pragma once

// The delegate type of the in-memory copy step; it reports nothing.
class YLDesignUploadFlowDataCopyDelegate
{
public:
    virtual ~YLDesignUploadFlowDataCopyDelegate() = default;
};
