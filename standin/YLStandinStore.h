#pragma once

#include "YLStandinState.h"

#include <QJsonObject>
#include <QString>

// A folder that keeps what the stand-in stores, as a service keeps it across a restart: the state
// (the seed with the changes requests made) in state.json, every stored object as a file under
// objects/<bucket>/<key>, the service's own files under files/<key>, their types and times in
// index.json, and the published record in published.json for a person to read. Issued storage
// credentials are never written: clients ask for new ones after a restart.
class YLStandinStore
{
public:
    // What the service holds after a run: the design pages, the apps' group trees, the source files
    // and every stored object's bucket, key and size.
    static QJsonObject published(const YLStandinState& state);

    // Reads what an earlier run kept in the folder into the state; a folder without a state.json
    // leaves the state as it is. Returns the error, or an empty string.
    static QString load(const QString& folder, YLStandinState& state);
    // Writes the state into the folder, in place of what it kept before. Returns the error, or an
    // empty string.
    static QString save(const YLStandinState& state, const QString& folder);

    // The file of a key under its folder: the key's segments, each percent-encoded, and ".", ".."
    // and empty segments spelled so that no key reaches outside the folder.
    static QString relativePath(const QString& key);
    // Where a key goes whose own path is taken by another key's folder ("a" beside "a/b"): a file
    // named by the key's SHA-256 under "%by-key".
    static QString hashedPath(const QString& key);
};
