#pragma once

#include <functional>

// Runs the suite's tests in a temporary HOME and XDG folders, offscreen; setUp runs once the
// application object exists, before the first test. Before each test the folders are emptied, the
// host is put back as it started, and beforeEachTest puts back what else the suite's code keeps for
// the whole process.
int ylRunTests(int argc, char** argv, const std::function<void()>& setUp,
               const std::function<void()>& beforeEachTest = {});
