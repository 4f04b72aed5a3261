#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonPose.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"

namespace engine {

// How a skeleton is advanced while it is not visible (the renderer calls SetVisible).
enum class UpdateMode {
    Full,        // time, callbacks and pose, as when visible
    NoPose,      // time, callbacks and completion; the pose is brought up to date when it shows
    Paused,      // nothing: time stands still
};

// A skeleton played on a scene object: its data, animation state, pose, slots, skin and colour.
// Advanced every frame (scaled time) after the components' updates; callbacks fire after the
// state's time update and before the pose is applied, so an animation set in a callback shows
// in the same frame. Entries end (their callbacks fire) when the component is destroyed.
// Mixed into the two skeleton components: Skeleton (a world renderer) and UiSkeleton (hosted by
// an interface); find either with GetComponent<SkeletonBase>().
//
// Authored as: the data (by path), an initial skin, an initial animation on track 0 and whether
// it loops, an initial time scale, and the colour. A component made from a scene or template
// starts from them when it is created. The data path follows SetData and the colour is the live
// one; the rest describe only the start, so a copy of a live object starts as the original did.
class SkeletonBase {
public:
    SkeletonBase();
    virtual ~SkeletonBase();
    SkeletonBase(const SkeletonBase&) = delete;
    SkeletonBase& operator=(const SkeletonBase&) = delete;

    // Starts afresh on data: setup pose, default skin, every track cleared (their entries end
    // at the next update). SetData(path) loads through the asset registry; false when missing.
    // The path is kept as the authored data, so copies of the object load it too.
    void SetData(std::shared_ptr<const SkeletonData> data);
    bool SetData(std::string_view path);
    const std::shared_ptr<const SkeletonData>& Data() const { return data_; }

    AnimationState& State() { return *state_; }
    const AnimationState& State() const { return *state_; }
    TrackEntry SetAnimation(int track, std::string_view animation, bool loop) { return state_->SetAnimation(track, animation, loop); }
    TrackEntry AddAnimation(int track, std::string_view animation, bool loop, float delay = 0) {
        return state_->AddAnimation(track, animation, loop, delay);
    }
    TrackEntry SetEmptyAnimation(int track, float mix) { return state_->SetEmptyAnimation(track, mix); }
    TrackEntry AddEmptyAnimation(int track, float mix, float delay = 0) { return state_->AddEmptyAnimation(track, mix, delay); }
    void ClearTrack(int track) { state_->ClearTrack(track); }
    void ClearTracks() { state_->ClearTracks(); }
    TrackEntry Current(int track) const { return state_->Current(track); }
    float TimeScale() const { return state_->TimeScale(); }
    void SetTimeScale(float scale) { state_->SetTimeScale(scale); }
    bool HasAnimation(std::string_view animation) const;
    float AnimationDuration(std::string_view animation) const;  // 0 when there is no such animation

    // An update of zero time and a fresh pose, so a change shows in this frame.
    void Refresh();

    // Visibility, reported by the renderer. Becoming visible after being held back brings the
    // pose up to date at once.
    void SetVisible(bool visible);
    bool IsVisible() const { return visible_; }
    void SetInvisibleMode(UpdateMode mode) { invisibleMode_ = mode; }
    UpdateMode InvisibleMode() const { return invisibleMode_; }

    // Bones, by index from FindBone (-1 when none). Skeleton space is the object's local space.
    int FindBone(std::string_view bone) const;
    Vector2 BonePosition(int bone) const;
    std::optional<Vector2> BonePosition(std::string_view bone) const;
    Vector3 BoneWorldPosition(int bone) const;  // through the object's transform
    // Degrees, in skeleton space, of the bone's x and y axes (an unrotated bone: 0 and 90).
    float BoneRotationX(int bone) const;
    float BoneRotationY(int bone) const;
    const SkeletonPose& Pose() const { return pose_; }

    // Slots, by index from FindSlot (-1 when none).
    int FindSlot(std::string_view slot) const;
    int SlotCount() const { return static_cast<int>(slots_.size()); }
    const std::string& SlotAttachmentName(int slot) const;  // the name set; empty for none
    const Attachment* SlotAttachment(int slot) const;       // its art in the skin; none when it has none
    // Shows attachment (found in the skin, else the default skin) on slot; an empty name clears
    // it. False, logged, when the slot or the attachment does not exist.
    bool SetAttachment(std::string_view slot, std::string_view attachment);
    Color SlotColor(int slot) const;
    void SetSlotColor(int slot, Color color);

    // Skins: one by name, or several combined (later names win per slot and attachment); the
    // default skin fills in what they lack. Slots keep their attachment names, now shown with
    // the new skin's art. False, logged, when a skin is missing (the skin is then left as it was).
    bool SetSkin(std::string_view skin);
    bool SetSkin(const std::vector<std::string>& parts);
    const std::vector<std::string>& SkinParts() const { return skinParts_; }

    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    float Alpha() const { return color_.a; }
    void SetAlpha(float alpha) { color_.a = alpha; }

    // The texture the renderer draws with: the override, else the data's.
    const std::string& Texture() const;
    void SetTexture(std::string texture) { texture_ = std::move(texture); }
    void ClearTexture() { texture_.clear(); }

    // For drawing. The track whose animation names the stand-in; -1 (the default) is the lowest
    // occupied one.
    int LabelTrack() const { return labelTrack_; }
    void SetLabelTrack(int track) { labelTrack_ = track; }
    const std::string& Label() const;
    // What the stand-in shows, so skeletons sharing one data tell apart: its object's name
    // (without the copy mark "(Clone)"), then Label() on a line of its own when an animation
    // plays. Its fill comes from the same name.
    const std::string& StandInLabel() const;
    std::string_view StandInName() const;
    // World bounds of the attachments showing; the object's position with no extent when none.
    Bounds WorldBounds() const;

    // Frame loop.
    void Tick(float delta);

protected:
    // The component this is mixed into.
    virtual const Component& Host() const = 0;
    // Lifecycle, called by the host's hooks: created (the authored start), enabled, disabled,
    // destroyed.
    void StartFromAuthored();
    void StartTicking();
    void StopTicking();
    void EndEntries();
    // The authored fields of both hosts (SkeletonFields.h).
    template <class T>
    static void DescribeFields(TypeBuilder<T>& t);

private:
    struct SlotState {
        std::string attachmentName;
        const Attachment* attachment = nullptr;
        Color color;
    };
    struct SkinEntry {
        int slot;
        const Attachment* attachment;
    };
    const Attachment* Resolve(int slot, std::string_view name) const;
    void ResetSlots();
    void ApplyPose();

    std::shared_ptr<const SkeletonData> data_;
    std::shared_ptr<AnimationState> state_;
    SkeletonPose pose_;
    std::vector<SlotState> slots_;
    std::vector<std::string> skinParts_;
    std::vector<SkinEntry> skin_;  // the combined skin
    Color color_;
    std::string texture_;
    int labelTrack_ = -1;
    mutable std::string standInLabel_;  // reused, so drawing allocates nothing once warm
    UpdateMode invisibleMode_ = UpdateMode::Full;
    bool visible_ = true;
    bool poseStale_ = false;
    // Authored start.
    AssetRef<SkeletonData> dataRef_;
    std::string initialSkin_;
    std::string initialAnimation_;
    bool initialLoop_ = true;
    float initialTimeScale_ = 1;
};

}  // namespace engine
