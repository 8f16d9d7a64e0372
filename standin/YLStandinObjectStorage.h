#pragma once

#include "YLStandinReply.h"
#include "YLStandinRequest.h"
#include "YLStandinState.h"

// The stand-in's object storage: one virtual host per bucket ("<bucket>.<storage endpoint>"),
// with put, head, listing and copy. Every request must carry a "ZRS" signature made with a secret
// the stand-in issued; a missing or wrong one is answered 403, as is a request whose date is missing
// or more than 15 minutes from the stand-in's clock. A "Content-MD5" that does not match the body is
// answered 400.
namespace YLStandinObjectStorage {

bool isStorageRequest(const YLStandinRequest& request);
YLStandinReply answer(const YLStandinRequest& request, YLStandinState& state);

// The text a request's signature must cover, worked out from what arrived.
QByteArray canonicalText(const YLStandinRequest& request, const QString& bucket);

} // namespace YLStandinObjectStorage
