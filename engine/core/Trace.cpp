/*
 * Hands events to the writer function held by the current EngineContext and drops them while that
 * function is empty.
 */
#include "engine/core/Trace.h"

#include <utility>

#include "engine/core/EngineContext.h"

namespace {
Trace::Writer& CurrentWriter() { return EngineContext::Current().traceWriter; }
}  // namespace

void Trace::SetWriter(Writer writer) { CurrentWriter() = std::move(writer); }
void Trace::ClearWriter() { CurrentWriter() = nullptr; }
// Lets a caller skip building fields, which are evaluated before Emit can find that no writer is
// set.
bool Trace::Enabled() { return static_cast<bool>(CurrentWriter()); }

void Trace::Emit(const char* ev, const Fields& fields) {
    if (const Writer& writer = CurrentWriter()) writer(ev, fields);
}
