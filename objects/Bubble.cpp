/*
 * Opens and closes a thought bubble with tween sequences. TryShow checks the item, resets the
 * sprites and runs a timeline that ends by calling Hide; Hide runs the reverse timeline and fires
 * the poof effect. Both share _seq and _typeStatus: each kills the running sequence before
 * building its own, so opening and closing never animate the same sprites together.
 */
#include "objects/Bubble.h"

#include "engine/core/Object.h"
#include "engine/scene/Reflection.h"
#include "engine/tween/Tweens.h"

namespace objects {

ENGINE_REGISTER(Bubble, "Sandbox.Gameplay.Characters.Bubble") {
    t.Field("_bubble1", &Bubble::_bubble1);
    t.Field("_bubble2", &Bubble::_bubble2);
    t.Field("_content", &Bubble::_content);
    t.Field("_light", &Bubble::_light);
    t.Field("_poofEffect", &Bubble::_poofEffect);
    t.Field("_appear", &Bubble::_appear);
    t.Field("_disappear", &Bubble::_disappear);
    t.Field("_itemId", &Bubble::_itemId);
}

void Bubble::Start() { Initialize(); }

void Bubble::Initialize() {
    // TryShow can come before Start. Without this guard a later Start would hide a bubble that is
    // already open and record shifted positions as the resting ones.
    if (_isInitialized) return;
    _isInitialized = true;
    _audioSource = GetComponent<engine::AudioSource>();
    if (_bubble2) _bubble2Position = _bubble2->transform().LocalPosition();
    if (_content) _contentPosition = _content->transform().LocalPosition();
    SetActiveSprite(_bubble1, 0, false);
    SetActiveSprite(_bubble2, 0, false);
    SetActiveSprite(_content, 0, false);
    if (_poofEffect) _poofEffect->object().SetActive(false);
}

void Bubble::PlayOnce(const engine::AssetRef<engine::AudioClip>& clip) {
    if (!_audioSource) return;
    if (auto played = clip.Get()) _audioSource->PlayOneShot(played);
}

void Bubble::SetActiveSprite(engine::Ref<engine::SpriteRenderer> spriteRenderer, float startScale, bool value) {
    if (!spriteRenderer) return;
    spriteRenderer->object().SetActive(value);
    spriteRenderer->transform().SetLocalScale({startScale, startScale, startScale});
}

void Bubble::TryShow(const std::string& itemId, int layer) {
    Initialize();
    // A bubble that is already open ignores further items, so they neither replay the sound nor
    // extend its time.
    if (_typeStatus == TypeStatusBubble::Opened) return;
    if (!_itemId.empty() && _itemId.front() != itemId) return;
    PlayOnce(_appear);
    _typeStatus = TypeStatusBubble::Opened;
    SetLayers(layer);
    // The drift of an earlier opening may have been cut off midway, so both sprites return to
    // their recorded resting places.
    if (_bubble2) _bubble2->transform().SetLocalPosition(_bubble2Position);
    if (_content) _content->transform().SetLocalPosition(_contentPosition);
    SetActiveSprite(_bubble1, 0.5f, true);
    _seq.Kill();
    _seq = engine::Tweens::CreateSequence();
    if (_bubble1) _seq.Insert(0, engine::Tweens::Scale(_bubble1->transform(), 1.0f, 0.3f));
    // Callbacks hold a reference they can test instead of a bare this, because the bubble may be
    // destroyed before they fire.
    engine::Ref<Bubble> self(this);
    _seq.InsertCallback(0.3f, [self] {
        if (self) SetActiveSprite(self->_bubble2, 0.7f, true);
    });
    // The steps overlap by design: _bubble1 grows from 0 to 0.3 s, _bubble2 from 0.3 to 0.6 s, and
    // _content, switched on at scale 0 at 0.3 s, from 0.6 to 0.9 s.
    if (_bubble2) _seq.Insert(0.3f, engine::Tweens::Scale(_bubble2->transform(), 1.0f, 0.3f));
    _seq.InsertCallback(0.3f, [self] {
        if (self) SetActiveSprite(self->_content, 0, true);
    });
    if (_content) _seq.Insert(0.6f, engine::Tweens::Scale(_content->transform(), 1.0f, 0.3f));
    // The drift goes to a point a tenth farther from the parent's origin and back. Ten loops of
    // 1.5 s outlast the 4 s show time, so it is Hide that ends the motion.
    if (_bubble2)
        _seq.Insert(0.9f, engine::Tweens::MoveLocal(_bubble2->transform(), _bubble2Position * 1.1f, 1.5f)
                              .SetLoops(10, engine::LoopType::Yoyo)
                              .SetEase(engine::Ease::Linear));
    if (_content)
        _seq.Insert(0.9f, engine::Tweens::MoveLocal(_content->transform(), _contentPosition * 1.05f, 1.5f)
                              .SetLoops(10, engine::LoopType::Yoyo)
                              .SetEase(engine::Ease::Linear));
    // Counted from the start of the sequence, so with 0.9 s spent on opening the bubble stays
    // fully open for about 3.1 s.
    _seq.InsertCallback(kShowTime, [self] {
        if (self) self->Hide();
    });
    _seq.SetTarget(object());
}

void Bubble::Hide() {
    if (_typeStatus == TypeStatusBubble::Closed) return;
    PlayOnce(_disappear);
    // Set before the animation runs, so an item given while the bubble is still shrinking can open
    // it again.
    _typeStatus = TypeStatusBubble::Closed;
    _seq.Kill();
    _seq = engine::Tweens::CreateSequence();
    // Closing runs from the inside out: _content shrinks from 0 s, _bubble2 from 0.2 s together
    // with the poof, _bubble1 from 0.4 s, and all is done at 0.7 s. The sprites stay active at
    // scale 0 until TryShow sets them up again.
    if (_content) _seq.Insert(0, engine::Tweens::Scale(_content->transform(), 0.0f, 0.3f));
    if (_bubble2) _seq.Insert(0.2f, engine::Tweens::Scale(_bubble2->transform(), 0.0f, 0.3f));
    engine::Ref<Bubble> self(this);
    _seq.InsertCallback(0.2f, [self] {
        if (!self || !self->_poofEffect) return;
        self->_poofEffect->object().SetActive(true);
        self->_poofEffect->SetAnimation(0, "animation", false);
    });
    if (_bubble1) _seq.Insert(0.4f, engine::Tweens::Scale(_bubble1->transform(), 0.0f, 0.3f));
    _seq.SetTarget(object());
}

// Takes up sorting orders layer to layer + 3, so passing 10 uses 10 to 13.
void Bubble::SetLayers(int layer) {
    if (_bubble1) _bubble1->SetSortingOrder(layer + 1);
    if (_bubble2) _bubble2->SetSortingOrder(layer + 3);
    if (_content) _content->SetSortingOrder(layer + 1);
    if (_light) _light->SetSortingOrder(layer);
    if (_poofEffect) _poofEffect->SetSortingOrder(layer + 2);
}

}  // namespace objects
