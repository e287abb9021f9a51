#pragma once
#include "platform/core/Component.h"

#include <string_view>

class RectTransform;

namespace Quillfen::Utils {

// Base of the game's interface components: class-prefixed log lines and a cached layout rectangle.
class BaseBehaviour : public Component {
public:
    // "#" + class name + "# " + message.
    virtual void Log(std::string_view message);
    virtual void LogWarning(std::string_view message);

    // The element's layout rectangle, looked up on first use and kept; null off a canvas node.
    RectTransform* LayoutRect() const;

protected:
    void SetLayoutRect(RectTransform* rect) { layoutRect = rect; }

private:
    mutable RectTransform* layoutRect = nullptr;
};

}  // namespace Quillfen::Utils
