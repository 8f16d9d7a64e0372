#pragma once

#include <functional>

// Runs the suite's tests in a fresh temporary HOME and XDG folders, offscreen; setUp runs once the
// application object exists, before the first test.
int ylRunTests(int argc, char** argv, const std::function<void()>& setUp);
