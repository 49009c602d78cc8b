/*
 * Flags an entering PlayerBehaviour as dead, plays a sound and, with tracing on, emits the
 * position. Only the flag is set here: the character turns it into its DEAD state in its own
 * Update.
 */
#include "game/play/NeedleBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/physics/Collider2D.h"
#include "game/play/PlayerBehaviour.h"
#include "game/services/SoundManager.h"
#include "game/view/SeList.h"

void NeedleBehaviour::OnTriggerEnter2D(Collider2D& other) {
    auto* player = other.gameObject().GetComponent<PlayerBehaviour>();
    if (!player) return;
    player->IsDead(true);
    SoundManager::Instance().PlaySe(SeList::ID_006, 0.0f);
    if (Trace::Enabled()) {
        const Vec3 at = other.gameObject().transform().position();
        Trace::Emit("dead", {{"x", at.x}, {"y", at.y}});
    }
}
