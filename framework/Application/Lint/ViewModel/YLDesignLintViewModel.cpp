/*
 * Creates the shared lint model as a child, so both are destroyed together.
 */
#include "Application/Lint/ViewModel/YLDesignLintViewModel.h"

YLDesignLintViewModel::YLDesignLintViewModel(YLRequest& request, QObject* parent)
    : QObject(parent), m_shared(new YLLintMainViewModel(request, this))
{
}

YLDesignLintViewModel::~YLDesignLintViewModel() = default;
