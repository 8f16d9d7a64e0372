// What the content hash of upload data costs beside OpenSSL's MD5 alone over the same bytes (the
// slower of its two digests, so the bound when both run at once), and what one storage request
// signature costs. Source files are hashed whole, so sizes go up to 1 GiB.
// Usage: yalvo-bench-hash [benchmark options]
// At the end it prints, per size, the MD5 time over the content hash's time, and last the lowest
// of those from 1 MiB up as "ratio x.xx".
#include "Application/Common/YLCommonUtils.h"
#include "Application/Common/YLOSSClient/YLNVZRSSignature.h"

#include <openssl/evp.h>

#include <QMap>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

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

// One OpenSSL digest over the whole data.
template <const EVP_MD* (*Type)()> void openSslDigest(benchmark::State& state)
{
    const QByteArray& bytes = bytesOf(state.range(0));
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    for (auto _ : state) {
        EVP_Digest(bytes.constData(), size_t(bytes.size()), digest, &length, Type(), nullptr);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

constexpr int64_t Sizes[] = {KiB, 64 * KiB, MiB, 16 * MiB, 256 * MiB, GiB};

// Interleaved per size, so each pair runs on the same buffer in the same run. Rates are taken from wall
// time: where the processor lacks SHA-256 instructions the content hash runs MD5 on a second thread, whose
// time the calling thread's CPU time leaves out.
void registerHashes()
{
    for (int64_t size : Sizes) {
        benchmark::RegisterBenchmark("contentHash", contentHash)
            ->Arg(size)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("openSslMd5", openSslDigest<EVP_md5>)
            ->Arg(size)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("openSslSha256", openSslDigest<EVP_sha256>)
            ->Arg(size)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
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

// Prints, per size, MD5's time over the content hash's (their throughputs' ratio), then the lowest
// ratio from 1 MiB up.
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
        std::printf(
            "\ncontent hash beside OpenSSL's digests of the same bytes (ratio: MD5 time / content hash time)\n");
        std::printf("%12s %16s %16s %16s %8s\n", "size", "content hash", "MD5", "SHA-256", "ratio");
        double lowest = -1;
        for (int64_t size : Sizes) {
            const std::string arg = "/" + std::to_string(size);
            const auto lookup = [&](const std::string& name) {
                for (const auto& [key, value] : m_rates) {
                    if (key.rfind(name + arg, 0) == 0)
                        return value;
                }
                return 0.0;
            };
            const double hash = lookup("contentHash");
            const double md5 = lookup("openSslMd5");
            const double sha256 = lookup("openSslSha256");
            if (hash <= 0 || md5 <= 0)
                continue;
            const double ratio = hash / md5;
            std::printf("%12lld %11.0f MB/s %11.0f MB/s %11.0f MB/s %8.2f\n", static_cast<long long>(size), hash / 1e6,
                        md5 / 1e6, sha256 / 1e6, ratio);
            if (size >= MiB && (lowest < 0 || ratio < lowest))
                lowest = ratio;
        }
        if (lowest >= 0)
            std::printf("ratio %.2f\n", lowest);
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
