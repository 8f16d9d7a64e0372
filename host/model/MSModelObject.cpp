/*
 * Answers class questions by name and gives model objects their reference to the document storage.
 * One table maps a host class to its superclass; a second, built from it on first use, holds the
 * full chain of each class, so a kind test needs no walk. Separately,
 * MSDocumentData::ThreadReference sets a thread-local reference for one document. Objects
 * constructed on that thread for the same storage copy it instead of the pointer they were given,
 * which keeps their reference counting on a separate counter.
 */
#include "model/MSModelObject.h"

#include "model/MSDocumentData.h"

#include "model/YLHostDocumentStorage_p.h"

#include <QHash>
#include <QStringList>

namespace {

// Host class → superclass. Slices and hotspots are layers but not styled layers.
const QHash<QString, QString>& hierarchy()
{
    // Built on first use and constant after that; C++ makes this initialisation thread-safe. An
    // empty superclass marks a root, where the walk in lineages() stops.
    static const QHash<QString, QString> table = {
        {QStringLiteral("MSModelObject"), QString()},
        {QStringLiteral("MSLayer"), QStringLiteral("MSModelObject")},
        {QStringLiteral("MSStyledLayer"), QStringLiteral("MSLayer")},
        {QStringLiteral("MSLayerGroup"), QStringLiteral("MSStyledLayer")},
        {QStringLiteral("MSArtboardGroup"), QStringLiteral("MSLayerGroup")},
        {QStringLiteral("MSSymbolMaster"), QStringLiteral("MSArtboardGroup")},
        {QStringLiteral("MSPage"), QStringLiteral("MSLayerGroup")},
        {QStringLiteral("MSShapeGroup"), QStringLiteral("MSLayerGroup")},
        {QStringLiteral("MSShapePathLayer"), QStringLiteral("MSStyledLayer")},
        {QStringLiteral("MSRectangleShape"), QStringLiteral("MSShapePathLayer")},
        {QStringLiteral("MSOvalShape"), QStringLiteral("MSShapePathLayer")},
        {QStringLiteral("MSTriangleShape"), QStringLiteral("MSShapePathLayer")},
        {QStringLiteral("MSStarShape"), QStringLiteral("MSShapePathLayer")},
        {QStringLiteral("MSPolygonShape"), QStringLiteral("MSShapePathLayer")},
        {QStringLiteral("MSTextLayer"), QStringLiteral("MSStyledLayer")},
        {QStringLiteral("MSBitmapLayer"), QStringLiteral("MSStyledLayer")},
        {QStringLiteral("MSSymbolInstance"), QStringLiteral("MSStyledLayer")},
        {QStringLiteral("MSSliceLayer"), QStringLiteral("MSLayer")},
        {QStringLiteral("MSHotspotLayer"), QStringLiteral("MSLayer")},
        {QStringLiteral("MSImmutableModelObject"), QString()},
        {QStringLiteral("MSImmutableLayer"), QStringLiteral("MSImmutableModelObject")},
        {QStringLiteral("MSImmutableStyledLayer"), QStringLiteral("MSImmutableLayer")},
        {QStringLiteral("MSImmutableTextLayer"), QStringLiteral("MSImmutableStyledLayer")},
        {QStringLiteral("MSDocument"), QString()},
        {QStringLiteral("MSDocumentData"), QStringLiteral("MSModelObject")},
        {QStringLiteral("MSStyle"), QStringLiteral("MSModelObject")},
        {QStringLiteral("MSStylePart"), QStringLiteral("MSModelObject")},
        {QStringLiteral("MSStyleBasicFill"), QStringLiteral("MSStylePart")},
        {QStringLiteral("MSStyleFill"), QStringLiteral("MSStyleBasicFill")},
        {QStringLiteral("MSStyleBorder"), QStringLiteral("MSStyleBasicFill")},
        {QStringLiteral("MSStyleShadow"), QStringLiteral("MSStylePart")},
        {QStringLiteral("MSStyleInnerShadow"), QStringLiteral("MSStyleShadow")},
        {QStringLiteral("MSStyleBlur"), QStringLiteral("MSStylePart")},
        {QStringLiteral("MSStyleBorderOptions"), QStringLiteral("MSModelObject")},
        {QStringLiteral("MSGraphicsContextSettings"), QStringLiteral("MSModelObject")},
        {QStringLiteral("MSGradient"), QStringLiteral("MSModelObject")},
        {QStringLiteral("MSGradientStop"), QStringLiteral("MSModelObject")},
        {QStringLiteral("MSColor"), QStringLiteral("MSModelObject")},
        {QStringLiteral("MSRect"), QStringLiteral("MSModelObject")},
        {QStringLiteral("MSCurvePoint"), QStringLiteral("MSModelObject")},
        {QStringLiteral("MSExportOptions"), QStringLiteral("MSModelObject")},
        {QStringLiteral("MSExportFormat"), QStringLiteral("MSModelObject")},
        {QStringLiteral("MSFlowConnection"), QStringLiteral("MSModelObject")},
        {QStringLiteral("MSSharedObject"), QStringLiteral("MSModelObject")},
        {QStringLiteral("MSSharedStyle"), QStringLiteral("MSSharedObject")},
        {QStringLiteral("MSSwatch"), QStringLiteral("MSSharedObject")},
        {QStringLiteral("MSForeignObject"), QStringLiteral("MSModelObject")},
        {QStringLiteral("MSForeignSymbol"), QStringLiteral("MSForeignObject")},
        {QStringLiteral("MSForeignStyle"), QStringLiteral("MSForeignObject")},
        {QStringLiteral("MSForeignTextStyle"), QStringLiteral("MSForeignStyle")},
        {QStringLiteral("MSForeignLayerStyle"), QStringLiteral("MSForeignStyle")},
        {QStringLiteral("MSForeignSwatch"), QStringLiteral("MSForeignObject")},
    };
    return table;
}

// Host class → its superclasses, nearest first: kind tests ask for every layer of a walk, and one
// lookup here replaces a lookup per step up the table.
const QHash<QString, QStringList>& lineages()
{
    // Maps MSPage, for example, to [MSLayerGroup, MSStyledLayer, MSLayer, MSModelObject]. A root
    // gets an empty list but still has an entry, so a lookup can tell it from an unknown name.
    static const QHash<QString, QStringList> table = [] {
        QHash<QString, QStringList> result;
        for (auto it = hierarchy().cbegin(); it != hierarchy().cend(); ++it) {
            QStringList ancestors;
            QString current = it.value();
            // Bounded walk: the table has no cycles.
            for (int step = 0; step < 32 && !current.isEmpty(); ++step) {
                ancestors.append(current);
                current = hierarchy().value(current);
            }
            result.insert(it.key(), ancestors);
        }
        return result;
    }();
    return table;
}

} // namespace

MSModelObject::~MSModelObject() = default;

namespace {

// This thread's own reference to one document's storage (see MSDocumentData::ThreadReference).
struct ThreadStorage
{
    // The key that referenceFor() compares with; null while no ThreadReference is set on this
    // thread.
    const YLHostDocumentStorage* storage = nullptr;
    // Has a control block of its own, made in the ThreadReference constructor, so copies of it do
    // not touch the count of the document's pointer.
    std::shared_ptr<YLHostDocumentStorage> reference;
};
// Initial-exec, as for the read hints: the library is loaded with the program.
thread_local ThreadStorage t_storage __attribute__((tls_model("initial-exec")));

// Falls back to the pointer passed in when it is null or belongs to another document than the
// thread's. Returning a reference means that no count changes until the constructor copies it into
// m_storage.
const std::shared_ptr<YLHostDocumentStorage>& referenceFor(const std::shared_ptr<YLHostDocumentStorage>& storage)
{
    return storage && t_storage.storage == storage.get() ? t_storage.reference : storage;
}

} // namespace

// The choice between the two references is made only here; copying an object keeps whichever one
// its source holds.
MSModelObject::MSModelObject(const std::shared_ptr<YLHostDocumentStorage>& storage, void* json)
    : m_storage(referenceFor(storage)), m_json(json)
{
}

MSDocumentData::ThreadReference::ThreadReference(const MSDocumentData& data) : m_previous(t_storage.storage)
{
    const std::shared_ptr<YLHostDocumentStorage>& storage = data.m_storage;
    // With a reference already set on the thread, for this or another document, nothing is
    // replaced and m_set is not raised here. The outer reference stays in force until its own
    // destructor runs.
    if (!storage || m_previous)
        return;
    // A count of its own, which holds one count of the document's storage.
    t_storage.reference = std::shared_ptr<YLHostDocumentStorage>(
        storage.get(), [keep = storage](YLHostDocumentStorage*) mutable { keep.reset(); });
    // The deleter above does not delete the storage. It drops the count captured in keep, and only
    // once the last copy of the thread's reference is gone.
    t_storage.storage = storage.get();
    m_set = true;
}

MSDocumentData::ThreadReference::~ThreadReference()
{
    if (!m_set)
        return;
    // The key goes first, so that no new object can pick up the reference. Objects that already
    // copied it keep the storage alive past this point, until the last of them is destroyed.
    t_storage.storage = nullptr;
    t_storage.reference.reset();
}

QString MSModelObject::superclassName() const
{
    return superclassOf(className());
}

bool MSModelObject::isKindOfClass(const QString& name) const
{
    if (name.isEmpty())
        return false;
    const QString own = className();
    if (own == name)
        return true;
    // A host class has its superclasses in the table; a class made outside the host names its own.
    if (const auto found = lineages().constFind(own); found != lineages().cend())
        return found->contains(name);
    // An outside class that names MSTextLayer as its superclass is thus a kind of MSTextLayer and
    // also of MSLayer. One that keeps the default superclassName() gets "" here and matches only
    // its own name.
    return classIsKindOf(superclassName(), name);
}

QString MSModelObject::superclassOf(const QString& name)
{
    return hierarchy().value(name);
}

bool MSModelObject::isKnownClass(const QString& name)
{
    // superclassOf() gives "" for a root as well as for an unknown name; contains() tells the two
    // apart.
    return hierarchy().contains(name);
}

bool MSModelObject::classIsKindOf(const QString& name, const QString& ancestor)
{
    // Without this, two empty names would compare equal below and count as a match.
    if (ancestor.isEmpty())
        return false;
    // Tested before the lookup, so even a name outside the table is a kind of itself.
    if (name == ancestor)
        return true;
    // A name outside the table has no superclasses.
    const auto found = lineages().constFind(name);
    return found != lineages().cend() && found->contains(ancestor);
}

QString MSModelObject::objectID() const
{
    return YLHostJsonRead::string(static_cast<const YLHostJson*>(m_json), "do_objectID");
}
