#pragma once

#include <QString>

// Why a document could not be read.
struct YLHostReadError
{
    enum class Code {
        None,
        CannotOpen,     // missing or unreadable file
        SQLiteDocument, // saved by a host before 43
        NotADocument,   // not a zip archive
        CorruptArchive, // truncated or damaged zip, bad checksum, encrypted entry
        TooLarge,       // over the entry-count or size limits
        MissingEntry,   // document.json or a page file is missing
        MalformedJson,  // not JSON, nested too deep, or not the expected shape
        NewerFormat,    // saved by a newer host than the one emulated
    };
    Code code = Code::None;
    QString message;
};
