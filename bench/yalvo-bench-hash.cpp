// What the content hash of upload data costs beside the raw digests of the same bytes, and what one
// storage request signature costs. Source files are hashed whole, so sizes go up to 1 GiB.
// Usage: yalvo-bench-hash [benchmark options]   (at the end it prints the throughput ratios)
#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLOSSClient/YLNVZRSSignature.h"

#include <QCryptographicHash>
#include <QMap>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>

namespace {

constexpr int64_t KiB = 1024;
constexpr int64_t MiB = 1024 * KiB;
constexpr int64_t GiB = 1024 * MiB;

// The same pseudo-random bytes for every benchmark of one size.
const QByteArray& bytesOf(int64_t size)
{
    static std::map<int64_t, QByteArray> cache;
    auto found = cache.find(size);
    if (found != cache.end())
        return found->second;
    // Larger sizes replace smaller ones, so at most one large buffer lives at a time.
    if (size >= 256 * MiB)
        cache.clear();
    QByteArray bytes(size, Qt::Uninitialized);
    uint64_t state = 0x9E3779B97F4A7C15ull;
    for (int64_t i = 0; i < size; i += 8) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        std::memcpy(bytes.data() + i, &state, size_t(std::min<int64_t>(8, size - i)));
    }
    return cache.emplace(size, bytes).first->second;
}

void contentHash(benchmark::State& state)
{
    const QByteArray& bytes = bytesOf(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(YLCommonUtils::computeHashForData(bytes));
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

// SHA-256, MD5 and SHA-1 over the whole data, one after another.
void rawDigests(benchmark::State& state)
{
    const QByteArray& bytes = bytesOf(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
        benchmark::DoNotOptimize(QCryptographicHash::hash(bytes, QCryptographicHash::Md5));
        benchmark::DoNotOptimize(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

// The two digests the content hash is made of.
void rawSha256AndMd5(benchmark::State& state)
{
    const QByteArray& bytes = bytesOf(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
        benchmark::DoNotOptimize(QCryptographicHash::hash(bytes, QCryptographicHash::Md5));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

// Interleaved per size, so each pair runs on the same buffer in the same run.
void registerHashes()
{
    for (int64_t size : {KiB, 64 * KiB, MiB, 16 * MiB, 256 * MiB, GiB}) {
        benchmark::RegisterBenchmark("contentHash", contentHash)->Arg(size)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("rawSha256Md5Sha1", rawDigests)->Arg(size)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("rawSha256Md5", rawSha256AndMd5)->Arg(size)->Unit(benchmark::kMillisecond);
    }
}

void requestSignature(benchmark::State& state)
{
    const QMap<QString, QString> headers{
        {QStringLiteral("Content-Type"), QStringLiteral("image/png")},
        {QStringLiteral("x-zrs-date"), QStringLiteral("Thu, 05 Mar 2026 14:30:00 GMT")},
        {QStringLiteral("x-zrs-security-token"), QString(600, QLatin1Char('t'))}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(YLNVZRSSignature::generatorAuthorization(
            headers, QStringLiteral("yalvo-bucket"),
            QStringLiteral("qiro/sketch/895c8f6718ceeff5851f400c032366bf834b8f27/team-design-1.png"),
            QStringLiteral("STS.NTx1a2b3c4d5e6f"), QStringLiteral("0123456789abcdef0123456789abcdef01234567"),
            QStringLiteral("PUT")));
    }
}
BENCHMARK(requestSignature)->Unit(benchmark::kMicrosecond);

// Prints the content hash's throughput as a share of the raw digests' for every size.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto rate = run.counters.find("bytes_per_second");
            if (rate != run.counters.end() && run.run_type == Run::RT_Iteration)
                m_rates[run.benchmark_name()] = rate->second.value;
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\ncontent hash throughput relative to the raw digests of the same bytes\n");
        std::printf("%12s %14s %22s %18s\n", "size", "content hash", "vs SHA-256+MD5+SHA-1", "vs SHA-256+MD5");
        for (int64_t size : {KiB, 64 * KiB, MiB, 16 * MiB, 256 * MiB, GiB}) {
            std::string arg("/");
            arg += std::to_string(size);
            const auto lookup = [&](const std::string& name) {
                for (const auto& [key, value] : m_rates) {
                    if (key.rfind(name + arg, 0) == 0)
                        return value;
                }
                return 0.0;
            };
            const double hash = lookup("contentHash");
            const double raw3 = lookup("rawSha256Md5Sha1");
            const double raw2 = lookup("rawSha256Md5");
            if (hash > 0 && raw3 > 0 && raw2 > 0)
                std::printf("%12lld %11.0f MB/s %21.2fx %17.2fx\n", static_cast<long long>(size), hash / 1e6,
                            hash / raw3, hash / raw2);
        }
    }

private:
    std::map<std::string, double> m_rates;
};

} // namespace

int main(int argc, char** argv)
{
    registerHashes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
