#pragma once

#include <QFlags>
#include <QString>

// A translation plug-in. Every operation is optional: the lookup calls only those named in
// implementedOperations(), and does its own step for the others.
class YLI18nPluginDelegate
{
public:
    enum Operation {
        ModifyKey = 0x1,       // renames the key before the lookup
        CustomTranslate = 0x2, // gives the text in place of the table lookup
        HandleEmpty = 0x4,     // gives the text when the lookup found none
        ModifyResult = 0x8,    // rewrites the final text
    };
    Q_DECLARE_FLAGS(Operations, Operation)

    virtual ~YLI18nPluginDelegate() = default;

    virtual Operations implementedOperations() const = 0;
    bool implements(Operation operation) const { return implementedOperations().testFlag(operation); }

    virtual QString modifyKey(const QString& key, const QString& lang);
    virtual QString customTranslate(const QString& key, const QString& lang);
    virtual QString handleEmpty(const QString& key, const QString& lang);
    virtual QString modifyResult(const QString& key, const QString& result, const QString& lang);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(YLI18nPluginDelegate::Operations)
