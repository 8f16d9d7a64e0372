#pragma once

#include <QObject>
#include <QPointer>

// A delegate that is not owned: held as the interface and guarded by its QObject, so a delegate
// that has gone away is simply absent. Delegates of the kit's required protocols are QObjects.
template <typename Interface> class YLWeakDelegate
{
public:
    void set(Interface* delegate)
    {
        m_delegate = delegate;
        m_object = dynamic_cast<QObject*>(delegate);
    }
    Interface* get() const { return m_object ? m_delegate : nullptr; }
    explicit operator bool() const { return get() != nullptr; }

private:
    Interface* m_delegate = nullptr;
    QPointer<QObject> m_object;
};
