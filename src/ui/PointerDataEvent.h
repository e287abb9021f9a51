#pragma once
#include "platform/core/Event.h"
#include "platform/ui/PointerEventData.h"

// The touch data of a pointer down or up, handed on to the listeners of a control.
using PointerDataEvent = Event<PointerEventData&>;
