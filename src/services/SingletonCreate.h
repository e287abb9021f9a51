#pragma once
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

#include <string>

namespace MoxaW::Services {

// Base of single-instance components: the first one to wake is the instance and survives scene
// loads; a later one reports itself, destroys its object and sets up nothing (Awake returns
// false to the derived class).
template <typename T>
class SingletonCreate : public Component {
public:
    static constexpr const char* errorMessage = "More than 1 singleton exists: ";

    static T* Instance() { return instance.Get(); }

protected:
    // The wake-up check; true when this component became the instance.
    bool RegisterSingleton(const std::string& fullTypeName) {
        if (T* other = instance.Get(); other && other != this) {
            Log::Error(std::string(errorMessage) + fullTypeName);
            SceneObject::Destroy(&GetSceneObject());
            return false;
        }
        instance = static_cast<T*>(this);
        if (!GetSceneObject().Parent()) SceneObject::DontDestroyOnLoad(&GetSceneObject());
        return true;
    }
    bool IsInstance() const { return instance.Get() == this; }
    void UnregisterSingleton() {
        if (IsInstance()) instance.Reset();
    }

private:
    static inline Ref<T> instance;
};

}  // namespace MoxaW::Services
