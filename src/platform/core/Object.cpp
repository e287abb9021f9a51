/*
 * Gives each object an id, counted atomically from 1, and its own life token.
 */
#include "platform/core/Object.h"

#include <atomic>

namespace {
std::atomic<std::uint64_t> nextInstanceId{1};
}

Object::Object() : instanceId(nextInstanceId++), lifeToken(std::make_shared<int>(0)) {}

Object::~Object() = default;
