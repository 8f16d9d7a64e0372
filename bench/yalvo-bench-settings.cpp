// What a settings query and a text lookup cost, since both read files on every call:
// the settings file is parsed afresh per query, and the client-edition plug-in queries it per lookup.
// Usage: yalvo-bench-settings [resources folder] [benchmark options]
// Without a folder it reads the resources of the plug-in built next to it.
#include "YLBuildPaths.h"
#include "Application/Common/YLPluginConfigs.h"
#include "YLCore/YLBundle.h"
#include "YLCore/YLI18n.h"
#include "YLCore/YLI18nPdPlugin.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <benchmark/benchmark.h>

namespace {

void settingsQuery(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(YLPluginConfigs::pluginVersion());
}
BENCHMARK(settingsQuery);

void lookupWithoutPlugins(benchmark::State& state)
{
    YLI18n::removeAllPlugin();
    YLI18n::changeLanguage(I18N_LANG_ZH_CN);
    for (auto _ : state)
        benchmark::DoNotOptimize(YLI18n::localizedString(QStringLiteral("login_view_online_browser_login")));
}
BENCHMARK(lookupWithoutPlugins);

void lookupThroughEditionPlugin(benchmark::State& state)
{
    YLI18n::removeAllPlugin();
    YLI18n::addPlugin(YLI18nPdPlugin::instance());
    YLI18n::changeLanguage(I18N_LANG_ZH_CN);
    for (auto _ : state)
        benchmark::DoNotOptimize(YLI18n::localizedString(QStringLiteral("login_view_online_browser_login")));
}
BENCHMARK(lookupThroughEditionPlugin);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
#ifdef YL_FRAMEWORK_BUILD_DIR
    YLBundle::setFrameworkPathForTesting(QStringLiteral(YL_FRAMEWORK_BUILD_DIR));
#endif
    if (argc > 1 && QFileInfo(QString::fromLocal8Bit(argv[1])).isDir()) {
        YLBundle::setResourcesPathForTesting(QString::fromLocal8Bit(argv[1]));
        argv[1] = argv[0];
        --argc;
        ++argv;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
