#pragma once

#include <QString>

class QWidget;

namespace YLTestSupport {

// The real .sketch documents shared by the suites.
QString fixturePath(const QString& name);
// Small inputs kept next to the tests.
QString testDataPath(const QString& name);
// Saves a widget's look under build/screenshots/ for a person to review; returns the file written.
QString saveScreenshot(QWidget* widget, const QString& name);
// This test's private HOME, created fresh for the process.
QString homePath();

} // namespace YLTestSupport
