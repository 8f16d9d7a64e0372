#include "host/model/fuzz/YLHostFuzzLoad.h"

#include "support/YLTestSupport.h"

#include <QDirIterator>
#include <QFile>

namespace {

// Inputs the loader fuzzer found crashing once; each must now read or be refused without harm.
TEST(MSDocumentFuzzRegressionTest, InputsThatOnceCrashedAreHandled)
{
    QDirIterator inputs(YLTestSupport::testDataPath(QStringLiteral("fuzz-load")), QDir::Files);
    int count = 0;
    while (inputs.hasNext()) {
        QFile file(inputs.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        SCOPED_TRACE(file.fileName().toStdString());
        YLHostFuzzLoad::run(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
        ++count;
    }
    SUCCEED() << count << " inputs replayed";
}

} // namespace
