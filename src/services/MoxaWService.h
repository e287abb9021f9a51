#pragma once
#include "platform/core/Component.h"

namespace MoxaW::Services {

// Base of every service component of the wrapper's object.
class MoxaWService : public Component {};

}  // namespace MoxaW::Services
