#pragma once
// The small notice at the bottom of the screen while progress cannot be kept: the disk is
// failing, the save file may not be opened, another copy of the game writes the data folder,
// or there is no folder at all. The one thing besides the ad error that the game shows of its
// faults, because a player must know when progress is not kept. Decoration only (no raycast
// target). Each showing and hiding is a trace event {"ev":"notice","name":...,"shown":...}
// with the names of NoticeName.

#include "engine/core/Behaviour.h"
#include "engine/core/Wire.h"

class GameObject;
class Text;

class SaveNoticeBehaviour : public Behaviour {
public:
    // Scene data: `panel` is active only while a notice shows; `label` holds its text.
    Wire<GameObject> panel{this, "panel"};
    Wire<Text> label{this, "label"};

    void Start() override;
    void Update() override;

    // The notice for a state of the settings store (SettingsStore::Keeping): its text id, or
    // -1 for none, and its name in the trace ("save-failing", "not-permitted", "other-copy",
    // "no-folder").
    static int NoticeText(int keeping);
    static const char* NoticeName(int keeping);

private:
    void Show(int keeping);
    int _shown = -1;  // the store state shown, -1 before the first frame
};
