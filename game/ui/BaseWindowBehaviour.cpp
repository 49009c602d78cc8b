/*
 * Closing deactivates the window's own object, so the same window can be shown again.
 */
#include "game/ui/BaseWindowBehaviour.h"

#include "engine/core/GameObject.h"
#include "game/services/SoundManager.h"
#include "game/view/SeList.h"

void BaseWindowBehaviour::OnClickCloseButton() {
    gameObject().SetActive(false);
    SoundManager::Instance().PlaySe(SeList::ID_030, 0.0f);
}
