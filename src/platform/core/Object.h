#pragma once
#include <cstdint>
#include <memory>
#include <string>

// Base of everything that lives in a scene. Each object has a process-unique id and a life token:
// a Ref<T> holds the token weakly, so it notices when the object is gone.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint64_t InstanceId() const { return instanceId; }
    // The token dies with the object; Ref<T> observes it.
    std::weak_ptr<void> LifeToken() const { return lifeToken; }

private:
    std::uint64_t instanceId;
    std::shared_ptr<int> lifeToken;
};

// A weak handle to an Object: Get() is null once the object was destroyed.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(T* object) : ptr(object) {
        if (object) token = static_cast<const Object*>(object)->LifeToken();
    }
    T* Get() const { return (ptr && !token.expired()) ? ptr : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    void Reset() {
        ptr = nullptr;
        token.reset();
    }

private:
    T* ptr = nullptr;
    std::weak_ptr<void> token;
};
