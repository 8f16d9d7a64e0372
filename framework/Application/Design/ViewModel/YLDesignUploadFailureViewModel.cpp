/*
 * Only the failure type "discontinue" counts as a warning, so a record without a type is an error;
 * the contact page is the stored "feedback" address.
 */
#include "Application/Design/ViewModel/YLDesignUploadFailureViewModel.h"

#include "Application/Common/YLCommonUtils.h"
#include "Application/Login/ViewModel/YLLoginViewModel.h"

using namespace Qt::StringLiterals;

bool YLDesignUploadFailureViewModel::isWarning() const
{
    return failureInfo.value(u"type"_s).toString() == "discontinue"_L1;
}

void YLDesignUploadFailureViewModel::contactYalvo() const
{
    YLCommonUtils::openUrlInBrowser(YLLoginViewModel::storedUrl(u"feedback"_s));
}
