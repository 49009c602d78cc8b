/*
 * Numbers drawables from 1 upwards in order of construction.
 */
#include "engine/render/WorldDrawable.h"

namespace {
std::uint64_t NextDrawOrder() {
    static std::uint64_t next = 0;
    return ++next;
}
}  // namespace

WorldDrawable::WorldDrawable() : drawOrder_(NextDrawOrder()) {}
