#include "game/flow/AbstractBehaviour.h"

#include "engine/core/Scene.h"
#include "game/flow/Define.h"
#include "game/flow/GameController.h"

void AbstractBehaviour::Start() { _gc = FindGameController(gameObject()); }

GameController* AbstractBehaviour::FindGameController(const GameObject& anyObject) {
    Scene* scene = anyObject.scene();
    GameObject* holder = scene ? scene->FindWithTag(Define::TAG_GAME_CONTROLLER) : nullptr;
    return holder ? holder->GetComponent<GameController>() : nullptr;
}
