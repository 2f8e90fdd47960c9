/*
 * Ties a shared life record to each object's construction and destruction, so remaining holders of
 * the record can see that the object has gone.
 */
#include "engine/core/Object.h"

namespace rb {

Object::Object() : _life(std::make_shared<detail::ObjectLife>()) { _life->object = this; }

Object::~Object() { _life->object = nullptr; }

}  // namespace rb
