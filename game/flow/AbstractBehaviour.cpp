/*
 * Looks up the game controller by tag in the object's own scene; without a scene, a tagged object
 * or its GameState, _gc is null.
 */
#include "game/flow/AbstractBehaviour.h"

#include "engine/core/Scene.h"
#include "game/flow/Define.h"
#include "game/flow/GameState.h"

void AbstractBehaviour::Start() { _gc = FindGameController(gameObject()); }

GameState* AbstractBehaviour::FindGameController(const GameObject& anyObject) {
    Scene* scene = anyObject.scene();
    GameObject* holder = scene ? scene->FindWithTag(Define::TAG_GAME_CONTROLLER) : nullptr;
    return holder ? holder->GetComponent<GameState>() : nullptr;
}
