#pragma once

#include <QString>

// The framework's bundle: the folder "Yalvo.framework" that holds the plug-in library, and its
// "Resources" folder (settings file, localisation tables, images, colours).
namespace YLBundle {

// "Yalvo.framework" of the loaded library; empty when the code does not run from a bundle (tests).
QString frameworkPath();
// The resources folder: a test's override, else the bundle's "Resources"; empty outside a bundle.
QString resourcesPath();
// A file in the resources folder; empty outside a bundle.
QString resourcePath(const QString& relative);
// The folder that holds "Yalvo.framework", where the plug-in's "manifest.json" lives.
QString pluginPath();

void setResourcesPathForTesting(const QString& path);
void setFrameworkPathForTesting(const QString& path);

} // namespace YLBundle
