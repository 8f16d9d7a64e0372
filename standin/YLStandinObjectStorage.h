#pragma once

#include "YLStandinReply.h"
#include "YLStandinRequest.h"
#include "YLStandinState.h"

// The stand-in's object storage: one virtual host per bucket ("<bucket>.<storage endpoint>"),
// with put, head, listing and copy. Every request must carry a "ZRS" signature made with a secret
// the stand-in issued; a missing or wrong one is answered 403.
namespace YLStandinObjectStorage {

bool isStorageRequest(const YLStandinRequest& request);
YLStandinReply answer(const YLStandinRequest& request, YLStandinState& state);

// The text a request's signature must cover, worked out from what arrived.
QByteArray canonicalText(const YLStandinRequest& request, const QString& bucket);

} // namespace YLStandinObjectStorage
