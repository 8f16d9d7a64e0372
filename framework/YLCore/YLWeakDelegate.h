#pragma once

#include <QObject>
#include <QPointer>

// A delegate that is not owned, held as its interface. A delegate that is a QObject is guarded by it, so
// one that has gone away is simply absent; any other delegate is a plain pointer whose lifetime its
// caller keeps. Set and read it on one thread; `isSet` may be asked from any.
template <typename Interface> class YLWeakDelegate
{
public:
    void set(Interface* delegate)
    {
        m_delegate = delegate;
        m_object = dynamic_cast<QObject*>(delegate);
        m_isObject = m_object != nullptr;
    }
    void reset() { set(nullptr); }
    // The delegate, or null when none is set or its QObject has been destroyed.
    Interface* get() const { return m_isObject && !m_object ? nullptr : m_delegate; }
    Interface* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    // Whether a delegate was set, gone since or not. Reads no QObject, so a worker may ask.
    bool isSet() const { return m_delegate != nullptr; }

private:
    Interface* m_delegate = nullptr;
    QPointer<QObject> m_object;
    bool m_isObject = false;
};
