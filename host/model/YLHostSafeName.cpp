/*
 * Turns outside text into a single path component and checks whole archive paths; no state is kept
 * between calls. fileName replaces unsafe characters first, looks for the extension in the result,
 * and returns the text as it came only if nothing changed, it fits and its stem does not already
 * look digest-marked. Otherwise it joins a cut stem, the digest and the extension. isSafeEntryPath
 * only accepts or refuses a path and never mends it.
 */
#include "model/YLHostSafeName.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace YLHostSafeName {

namespace {

bool isUnsafe(char32_t c)
{
    return c == u'/' || c == u'\\' || c < 0x20 || (c >= 0x7f && c <= 0x9f) || (c >= 0x202a && c <= 0x202e) ||
           (c >= 0x2066 && c <= 0x2069);
}

qsizetype encodedSize(QStringView text)
{
    // Limits count encoded bytes, not UTF-16 units: "é" is one unit but two bytes in UTF-8.
    return QFile::encodeName(text.toString()).size();
}

// The unsafe characters (and halves of surrogate pairs) replaced by "_".
QString replaced(const QString& text)
{
    QString name;
    name.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A full pair is judged as one code point and copied as two units. A surrogate that gets
        // past this test has no partner, so the line below the block replaces it.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            const char32_t point = QChar::surrogateToUcs4(c, text.at(i + 1));
            name.append(isUnsafe(point) ? QString(u'_') : text.mid(i, 2));
            ++i;
            continue;
        }
        name.append(c.isSurrogate() || isUnsafe(c.unicode()) ? QChar(u'_') : c);
    }
    return name;
}

// Where a short extension of letters and digits begins ("name.json"), else the end.
qsizetype extensionStart(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // A leading dot starts no extension, so ".json" is all stem, while "page.json" splits at 4.
    if (dot <= 0 || name.size() - dot - 1 < 1 || name.size() - dot - 1 > 16)
        return name.size();
    for (qsizetype i = dot + 1; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            return name.size();
    }
    return dot;
}

bool endsWithDigest(QStringView stem)
{
    // For "x~0123456789" the size is 12, so the mark must stand at 12 - 10 - 1 = 1.
    if (stem.size() < DigestLength + 1 || stem.at(stem.size() - DigestLength - 1) != u'~')
        return false;
    for (const QChar c : stem.right(DigestLength)) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    }
    return true;
}

// The longest start of the text, whole characters only, of at most maxBytes.
QString cut(const QString& text, qsizetype maxBytes)
{
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (qsizetype next = characters.toNextBoundary(); next > 0; next = characters.toNextBoundary()) {
        if (encodedSize(QStringView(text).left(next)) > maxBytes)
            break;
        end = next;
    }
    return text.left(end);
}

} // namespace

std::optional<QString> fileName(const QString& text, int maxBytes)
{
    const QString name = replaced(text);
    const qsizetype dot = extensionStart(name);
    const QString stem = name.left(dot);
    const QString extension = name.mid(dot);
    // The digest test closes a loophole: the text "a_b~" plus the digest of "a/b" would otherwise
    // pass unchanged and collide with the name made for "a/b".
    const bool ordinary = name == text && encodedSize(name) <= maxBytes && !endsWithDigest(stem);
    if (ordinary) {
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
            return std::nullopt;
        return name;
    }
    // Of the UTF-16 text itself, so that texts differing only in unpaired surrogates differ too.
    const QByteArrayView units(reinterpret_cast<const char*>(text.utf16()), text.size() * qsizetype(sizeof(char16_t)));
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash(units, QCryptographicHash::Sha256).toHex().left(DigestLength));
    const QString suffix = u'~' + digest + extension;
    // The suffix is paid for first. With ".json" it takes 1 + 10 + 5 = 16 bytes, which leaves the
    // stem 184 of 200.
    return cut(stem, std::max<qsizetype>(0, maxBytes - encodedSize(suffix))) + suffix;
}

bool isSafeEntryPath(const QString& path)
{
    if (path.isEmpty() || path.startsWith(u'/') || path.contains(u'\\'))
        return false;
    const QStringList parts = path.split(u'/');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        // A trailing "/" marks a folder entry.
        if (part.isEmpty() && i == parts.size() - 1 && i > 0)
            continue;
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
        for (QChar c : part) {
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                return false;
        }
        // A drive-like first component ("C:") would be absolute on other systems.
        if (i == 0 && part.size() == 2 && part[1] == u':')
            return false;
    }
    return true;
}

} // namespace YLHostSafeName
