#pragma once

// Internal to the host library: reading a zip archive with libzip, inflating with libdeflate.

#include "model/YLHostReadError.h"
#include "model/YLHostReadOptions.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <vector>

struct zip;

class YLHostZipArchive
{
public:
    struct Entry
    {
        QString name;
        quint64 index = 0;
        quint64 size = 0; // declared uncompressed size
        quint64 compressedSize = 0;
        quint16 method = 0; // 0 stored, 8 deflated
        quint32 crc = 0;
        bool encrypted = false;
    };

    YLHostZipArchive() = default;
    ~YLHostZipArchive();
    YLHostZipArchive(const YLHostZipArchive&) = delete;
    YLHostZipArchive& operator=(const YLHostZipArchive&) = delete;

    // Opens and lists the archive, checking the entry-count and total-size limits.
    bool openFile(const QString& path, const YLHostReadOptions& options, YLHostReadError* error);
    // The bytes must outlive the archive.
    bool openBytes(const QByteArray& bytes, const YLHostReadOptions& options, YLHostReadError* error);

    const std::vector<Entry>& entries() const { return m_entries; }
    const Entry* find(const QString& name) const;

    // The entry as stored in the archive (still compressed). Not thread-safe.
    bool readStored(const Entry& entry, QByteArray* stored, YLHostReadError* error);
    // Stored bytes to content, checking size and checksum. Thread-safe.
    static bool inflate(const Entry& entry, const QByteArray& stored, QByteArray* content, YLHostReadError* error);
    // Both steps, for entries stored or deflated; other methods are decompressed by libzip with a cap.
    bool read(const Entry& entry, QByteArray* content, YLHostReadError* error);

    zip* handle() const { return m_zip; }

private:
    bool list(const YLHostReadOptions& options, YLHostReadError* error);

    zip* m_zip = nullptr;
    quint64 m_archiveSize = 0; // no entry can hold more stored bytes than this
    std::vector<Entry> m_entries;
    QHash<QString, size_t> m_byName;
};
