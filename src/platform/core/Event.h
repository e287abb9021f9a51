#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// A typed multicast listener list without return values.
// Raising dispatches over a snapshot of the listeners taken at the start of the raise: a listener
// added during a raise is first called on the next raise; one removed during a raise (itself or
// another) is not called again, even later in the same raise. The event may be destroyed by a
// listener during a raise: the snapshot keeps the entries alive until the raise returns.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using ListenerId = std::uint64_t;

    Event() = default;
    ~Event() { RemoveAll(); }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Anonymous listener: remove it with the returned id.
    ListenerId Add(Handler handler) { return AddEntry(nullptr, 0, std::move(handler)); }

    // Listener owned by `owner`: RemoveAll(owner) drops every listener it added.
    ListenerId Add(const void* owner, Handler handler) { return AddEntry(owner, 0, std::move(handler)); }

    // Member function listener, removable by the same pair like a delegate.
    template <typename T>
    ListenerId Add(T* object, void (T::*method)(Args...)) {
        return AddEntry(object, MethodKey(method), [object, method](Args... args) { (object->*method)(args...); });
    }

    template <typename T>
    void Remove(T* object, void (T::*method)(Args...)) {
        auto key = MethodKey(method);
        RemoveIf([&](const Entry& e) { return e.owner == object && e.method == key; }, true);
    }

    void Remove(ListenerId id) {
        RemoveIf([&](const Entry& e) { return e.id == id; }, true);
    }

    void RemoveAll(const void* owner) {
        RemoveIf([&](const Entry& e) { return e.owner == owner; }, false);
    }

    void RemoveAll() {
        for (auto& e : entries) e->removed = true;
        entries.clear();
    }

    void Raise(Args... args) {
        auto snapshot = entries;
        for (auto& e : snapshot) {
            if (!e->removed) e->handler(args...);
        }
    }
    void operator()(Args... args) { Raise(args...); }

    size_t Count() const { return entries.size(); }
    bool Empty() const { return entries.empty(); }

private:
    struct Entry {
        ListenerId id;
        const void* owner;
        std::uintptr_t method;
        Handler handler;
        bool removed = false;
    };

    template <typename M>
    static std::uintptr_t MethodKey(M method) {
        // Member pointers have no ordering; hash their bytes into a key.
        std::uintptr_t key = 1469598103934665603ull;
        const unsigned char* p = reinterpret_cast<const unsigned char*>(&method);
        for (size_t i = 0; i < sizeof(M); ++i) key = (key ^ p[i]) * 1099511628211ull;
        return key | 1;
    }

    ListenerId AddEntry(const void* owner, std::uintptr_t method, Handler handler) {
        auto e = std::make_shared<Entry>(Entry{nextId++, owner, method, std::move(handler)});
        entries.push_back(e);
        return e->id;
    }

    template <typename Pred>
    void RemoveIf(Pred pred, bool firstOnly) {
        // Like a delegate's -=, a repeated listener is removed once, the latest first.
        for (auto it = entries.end(); it != entries.begin();) {
            --it;
            if (pred(**it)) {
                (*it)->removed = true;
                it = entries.erase(it);
                if (firstOnly) return;
            }
        }
    }

    std::vector<std::shared_ptr<Entry>> entries;
    ListenerId nextId = 1;
};
