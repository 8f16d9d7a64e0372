/*
 * Pins down how YLWeakDelegate treats two kinds of target: one that is also a QObject reads as
 * null once destroyed, while a plain one is held as a bare pointer. isSet answers another
 * question, whether a delegate was set and not reset since, so it stays true after the object has
 * died. The tests own the listeners, and the listeners' lifetimes decide the results.
 */
#include "YLCore/YLWeakDelegate.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class Listener
{
public:
    virtual ~Listener() = default;
    virtual void heard() = 0;
};

class PlainListener final : public Listener
{
public:
    void heard() override { ++count; }
    int count = 0;
};

// Listener is polymorphic, so a dynamic_cast from a Listener pointer to QObject succeeds for this
// class and gives null for PlainListener.
class ObjectListener final : public QObject, public Listener
{
public:
    void heard() override { ++count; }
    int count = 0;
};

TEST(YLWeakDelegateTest, AQObjectDelegateIsAbsentOnceDestroyed)
{
    YLWeakDelegate<Listener> delegate;
    auto listener = std::make_unique<ObjectListener>();
    delegate.set(listener.get());
    ASSERT_TRUE(delegate);
    delegate->heard();
    EXPECT_EQ(listener->count, 1);

    listener.reset();
    EXPECT_FALSE(delegate);
    EXPECT_EQ(delegate.get(), nullptr);
    // It was set all the same: a worker that only asks that is not told otherwise.
    EXPECT_TRUE(delegate.isSet());
}

TEST(YLWeakDelegateTest, APlainDelegateIsHeldAsItIs)
{
    PlainListener listener;
    YLWeakDelegate<Listener> delegate;
    delegate.set(&listener);
    ASSERT_TRUE(delegate);
    EXPECT_EQ(delegate.get(), &listener);
    delegate->heard();
    EXPECT_EQ(listener.count, 1);
}

TEST(YLWeakDelegateTest, ResetLeavesNoDelegateOfEitherKind)
{
    PlainListener plain;
    ObjectListener object;
    // The casts give both addresses one type, without which the braced list could not be deduced.
    for (Listener* listener : {static_cast<Listener*>(&plain), static_cast<Listener*>(&object)}) {
        YLWeakDelegate<Listener> delegate;
        delegate.set(listener);
        delegate.reset();
        EXPECT_FALSE(delegate);
        EXPECT_EQ(delegate.get(), nullptr);
        EXPECT_FALSE(delegate.isSet());
    }
}

TEST(YLWeakDelegateTest, APlainDelegateSetAfterADestroyedQObjectIsPresent)
{
    YLWeakDelegate<Listener> delegate;
    {
        // Dies at the end of the inner scope, so the delegate still remembers a dead QObject when
        // the plain one is set. That must not make the new target look absent.
        ObjectListener gone;
        delegate.set(&gone);
    }
    ASSERT_FALSE(delegate);
    PlainListener listener;
    delegate.set(&listener);
    EXPECT_EQ(delegate.get(), &listener);
}

} // namespace
