#pragma once

// Internal to the host library: replacing a symbol instance by a group of its master's layers.

#include "model/MSLayer.h"

class MSLayerGroup;
class MSSymbolInstance;

class YLHostSymbolDetacher
{
public:
    // Replaces the instance, in its group and at its place, by a group holding a copy of its master's
    // layers at the instance's size, with the instance's overrides applied. Nested instances stay
    // instances (carrying the overrides meant for them) unless recursively is set. nullptr, and nothing
    // changed, when the master is missing or the instance is in no group.
    // `prepared`, when given, is the group prepare() built for this instance.
    static std::shared_ptr<MSLayerGroup> detach(MSSymbolInstance& instance, bool recursively,
                                                std::shared_ptr<MSLayerGroup> prepared = nullptr);
    // Builds the group detach() would put in the instance's place without changing the document, so
    // any thread may do it while the main thread changes other layers. Its values come from the
    // calling thread's own pool of the document. Until it is swapped in, the group reads as if it stood in
    // the instance's place: its parent is the instance's, though that group does not hold it.
    static std::shared_ptr<MSLayerGroup> prepare(const MSSymbolInstance& instance);
};
