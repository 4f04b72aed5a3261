/*
 * Plays a click and builds one tween sequence in which each utensil swings with falling strength
 * and comes back to rest. OnTap sets _isPlaying and the sequence's completion clears it, so taps
 * in between are ignored and swings do not pile up.
 */
#include "rooms/kitchen/KitchenGadgets.h"

#include "engine/scene/Reflection.h"
#include "engine/tween/Tweens.h"

namespace kitchen {

ENGINE_REGISTER(KitchenGadgets, "Sandbox.Gameplay.Kichen.KitchenGadgets") {
    t.Field("_soundClick", &KitchenGadgets::_soundClick);
    t.Field("_gadgets", &KitchenGadgets::_gadgets);
    t.Field("_duration", &KitchenGadgets::_duration);
}

void KitchenGadgets::Start() {
    if (!_audioSource) _audioSource = GetComponent<engine::AudioSource>();
}

void KitchenGadgets::OnTap() {
    if (_isPlaying) return;
    _isPlaying = true;
    if (_audioSource)
        if (auto c = _soundClick.Get()) _audioSource->PlayOneShot(c);
    float d = _duration;
    _seq = engine::Tweens::CreateSequence();
    _seq.SetTarget(object());
    const float angles[4] = {15, -15, 7, -7};
    for (size_t i = 0; i < _gadgets.size(); ++i) {
        if (!_gadgets[i]) continue;
        // Neighbours start one swing apart and overlap. With a duration of 0.3, the first runs
        // from 0.1 to 1.45 (four swings, then half a one back to 0) and the second starts at 0.4.
        // An empty slot still keeps its place in time.
        float start = d * static_cast<float>(i) + 0.1f;
        for (int k = 0; k < 4; ++k) _seq.Insert(start + d * static_cast<float>(k), engine::Tweens::RotateLocal(_gadgets[i], angles[k], d));
        _seq.Insert(start + 4 * d, engine::Tweens::RotateLocal(_gadgets[i], 0, d / 2));
    }
    _seq.OnComplete([this] { _isPlaying = false; });
}

}  // namespace kitchen
