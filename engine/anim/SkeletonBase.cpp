#include "engine/anim/SkeletonBase.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/AnimAssets.h"
#include "engine/anim/TickList.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {
namespace {

// Static, so functions that return a reference have an empty name that outlives the call.
const std::string& NoName() {
    static const std::string none;
    return none;
}

}  // namespace

SkeletonBase::SkeletonBase() : state_(std::make_shared<AnimationState>()) {}

SkeletonBase::~SkeletonBase() = default;

void SkeletonBase::SetData(std::shared_ptr<const SkeletonData> data) {
    data_ = std::move(data);
    // Data handed over directly has no authored path; the path overload sets the reference again
    // afterwards.
    dataRef_ = {};
    state_->SetData(data_);
    pose_.Reset(data_.get());
    // The skin and slots hold raw pointers into the previous data, so both are emptied before
    // anything is resolved again.
    skinParts_.clear();
    skin_.clear();
    slots_.clear();
    if (data_) {
        slots_.resize(data_->slots.size());
        for (size_t i = 0; i < slots_.size(); ++i) {
            slots_[i].attachmentName = data_->slots[i].attachment;
            slots_[i].color = data_->slots[i].color;
        }
    }
    // The skin is empty by now, so the authored names resolve through the default skin.
    ResetSlots();
    poseStale_ = false;
}

bool SkeletonBase::SetData(std::string_view path) {
    std::string kept(path);  // path may view the authored reference, which SetData(data) clears
    auto data = anim_detail::LoadSkeletonData(kept);
    // A failed load leaves the current data, skin and slots in place.
    if (!data) return false;
    SetData(std::move(data));
    dataRef_ = AssetRef<SkeletonData>(std::move(kept));
    return true;
}

bool SkeletonBase::HasAnimation(std::string_view animation) const {
    return data_ && data_->FindAnimation(animation) != nullptr;
}

float SkeletonBase::AnimationDuration(std::string_view animation) const {
    const Animation* a = data_ ? data_->FindAnimation(animation) : nullptr;
    return a ? a->duration : 0.0f;
}

// Brings the pose up to date at once without moving time on, even while hidden.
void SkeletonBase::Refresh() {
    // A callback in Update may destroy this component. The local pointer keeps the state alive
    // through the call, and the id is read beforehand so that no member is touched afterwards.
    auto keep = state_;
    ComponentId id = Host().Id();
    keep->Update(0);
    if (!detail::IsComponentAlive(id)) return;
    ApplyPose();
}

void SkeletonBase::SetVisible(bool visible) {
    // Catches up on a pose skipped while hidden, so the skeleton does not appear in an old one.
    if (visible && !visible_ && poseStale_) ApplyPose();
    visible_ = visible;
}

void SkeletonBase::Tick(float delta) {
    UpdateMode mode = visible_ ? UpdateMode::Full : invisibleMode_;
    // Time stands still as well, so the animation later goes on from where it was.
    if (mode == UpdateMode::Paused) return;
    auto keep = state_;  // callbacks may destroy this component
    ComponentId id = Host().Id();
    keep->Update(delta);
    if (!detail::IsComponentAlive(id)) return;
    // The remaining mode advances time and callbacks but saves the work of posing; SetVisible
    // makes up for it.
    if (mode == UpdateMode::Full) ApplyPose();
    else poseStale_ = true;
}

void SkeletonBase::ApplyPose() {
    poseStale_ = false;
    if (data_) state_->Apply(pose_);
}

void SkeletonBase::StartFromAuthored() {
    SetTimeScale(initialTimeScale_);
    // Data already set from code wins over the authored path.
    if (!data_ && dataRef_.IsSet() && !SetData(dataRef_.path)) return;  // the load logged why
    if (!data_) return;
    // Skin and animation are looked up in the data, and SetData clears the skin, so both must
    // follow the load.
    if (!initialSkin_.empty()) SetSkin(initialSkin_);
    if (!initialAnimation_.empty()) SetAnimation(0, initialAnimation_, initialLoop_);
}

void SkeletonBase::StartTicking() { anim_detail::Skeletons().Add(this); }
void SkeletonBase::StopTicking() { anim_detail::Skeletons().Remove(Host().Id()); }
void SkeletonBase::EndEntries() { state_->Dispose(); }

// ---- bones ---------------------------------------------------------------------------------

int SkeletonBase::FindBone(std::string_view bone) const { return data_ ? data_->FindBone(bone) : -1; }

Vector2 SkeletonBase::BonePosition(int bone) const {
    // Also catches the -1 that FindBone gives for an unknown name.
    if (bone < 0 || static_cast<size_t>(bone) >= pose_.bones.size()) return {};
    return pose_.bones[static_cast<size_t>(bone)].Position();
}

// Unlike the index overload, this tells an unknown bone from one that sits at the origin.
std::optional<Vector2> SkeletonBase::BonePosition(std::string_view bone) const {
    int index = FindBone(bone);
    if (index < 0) return std::nullopt;
    return BonePosition(index);
}

// A bad index counts as the skeleton's origin, which gives the object's own position.
Vector3 SkeletonBase::BoneWorldPosition(int bone) const {
    Vector2 p = BonePosition(bone);
    return Host().transform().TransformPoint(Vector3(p.x, p.y, 0));
}

float SkeletonBase::BoneRotationX(int bone) const {
    if (bone < 0 || static_cast<size_t>(bone) >= pose_.bones.size()) return 0;
    return pose_.bones[static_cast<size_t>(bone)].RotationX();
}

float SkeletonBase::BoneRotationY(int bone) const {
    // The fallback is 90 where BoneRotationX has 0, so the two still read as perpendicular axes.
    if (bone < 0 || static_cast<size_t>(bone) >= pose_.bones.size()) return 90;
    return pose_.bones[static_cast<size_t>(bone)].RotationY();
}

// ---- slots and skins -----------------------------------------------------------------------

int SkeletonBase::FindSlot(std::string_view slot) const { return data_ ? data_->FindSlot(slot) : -1; }

const std::string& SkeletonBase::SlotAttachmentName(int slot) const {
    if (slot < 0 || slot >= SlotCount()) return NoName();
    return slots_[static_cast<size_t>(slot)].attachmentName;
}

const Attachment* SkeletonBase::SlotAttachment(int slot) const {
    if (slot < 0 || slot >= SlotCount()) return nullptr;
    return slots_[static_cast<size_t>(slot)].attachment;
}

const Attachment* SkeletonBase::Resolve(int slot, std::string_view name) const {
    if (name.empty()) return nullptr;
    // Searched from the back so that later skin parts win: if "body" and "hat" both have the name
    // for this slot, SetSkin with body, then hat shows the hat's.
    for (auto it = skin_.rbegin(); it != skin_.rend(); ++it)
        if (it->slot == slot && it->attachment->name == name) return it->attachment;
    if (const Skin* fallback = data_ ? data_->DefaultSkin() : nullptr) return fallback->Find(slot, name);
    return nullptr;
}

// Only the pointers change. A name the current skin lacks shows nothing but is kept, so a later
// skin can bring it back.
void SkeletonBase::ResetSlots() {
    for (size_t i = 0; i < slots_.size(); ++i)
        slots_[i].attachment = Resolve(static_cast<int>(i), slots_[i].attachmentName);
}

bool SkeletonBase::SetAttachment(std::string_view slot, std::string_view attachment) {
    int index = FindSlot(slot);
    if (index < 0) {
        Log::Error("SetAttachment: no slot '" + std::string(slot) + "' in skeleton '" + (data_ ? data_->name : "") + "'");
        return false;
    }
    auto& s = slots_[static_cast<size_t>(index)];
    // An empty name hides the slot and counts as success; with the name cleared, a later skin
    // change keeps it hidden.
    if (attachment.empty()) {
        s.attachmentName.clear();
        s.attachment = nullptr;
        return true;
    }
    // Resolved before the slot is touched, so a failure leaves the old attachment showing.
    const Attachment* a = Resolve(index, attachment);
    if (!a) {
        Log::Error("SetAttachment: no attachment '" + std::string(attachment) + "' for slot '" + std::string(slot) + "'");
        return false;
    }
    s.attachmentName.assign(attachment);
    s.attachment = a;
    return true;
}

Color SkeletonBase::SlotColor(int slot) const {
    if (slot < 0 || slot >= SlotCount()) return {};
    return slots_[static_cast<size_t>(slot)].color;
}

void SkeletonBase::SetSlotColor(int slot, Color color) {
    if (slot < 0 || slot >= SlotCount()) return;
    slots_[static_cast<size_t>(slot)].color = color;
}

bool SkeletonBase::SetSkin(std::string_view skin) { return SetSkin(std::vector<std::string>{std::string(skin)}); }

bool SkeletonBase::SetSkin(const std::vector<std::string>& parts) {
    // Built aside first, so one unknown name leaves the whole current skin as it was. An empty
    // list goes back to the default skin alone.
    std::vector<SkinEntry> combined;
    for (const auto& name : parts) {
        const Skin* s = data_ ? data_->FindSkin(name) : nullptr;
        if (!s) {
            Log::Error("SetSkin: no skin '" + name + "' in skeleton '" + (data_ ? data_->name : "") + "'");
            return false;
        }
        // Points into the skin's own entries, which data_ keeps alive; the order of parts is what
        // Resolve relies on.
        for (const auto& e : s->entries) combined.push_back({e.slot, &e.attachment});
    }
    skin_ = std::move(combined);
    skinParts_ = parts;
    ResetSlots();
    return true;
}

// ---- drawing -------------------------------------------------------------------------------

const std::string& SkeletonBase::Texture() const {
    if (!texture_.empty() || !data_) return texture_;
    return data_->texture;
}

const std::string& SkeletonBase::Label() const {
    // A chosen track is the only one looked at; a negative number takes the lowest track with a
    // named animation.
    if (labelTrack_ >= 0) {
        TrackEntry e = state_->Current(labelTrack_);
        return e ? e.AnimationName() : NoName();
    }
    for (int t = 0; t < state_->TrackCount(); ++t) {
        TrackEntry e = state_->Current(t);
        if (e && !e.AnimationName().empty()) return e.AnimationName();
    }
    return NoName();
}

std::string_view SkeletonBase::StandInName() const {
    std::string_view name = Host().object().Name();
    // "Hero(Clone)(Clone)" becomes "Hero", while an object named just "(Clone)" keeps its name.
    constexpr std::string_view kCopy = "(Clone)";
    while (name.size() > kCopy.size() && name.ends_with(kCopy)) name.remove_suffix(kCopy.size());
    return name;
}

const std::string& SkeletonBase::StandInLabel() const {
    std::string_view name = StandInName();
    const std::string& animation = Label();
    // One buffer is reused, so the next call overwrites the text an earlier reference shows.
    standInLabel_.assign(name);
    if (!animation.empty()) {
        if (!name.empty()) standInLabel_ += '\n';
        standInLabel_ += animation;
    }
    return standInLabel_;
}

// Uses the pose last applied, which can lag behind the animation while hidden.
Bounds SkeletonBase::WorldBounds() const {
    Transform tr = Host().transform();
    float inf = std::numeric_limits<float>::infinity();
    Vector3 lo{inf, inf, inf}, hi{-inf, -inf, -inf};
    bool any = false;
    for (size_t i = 0; i < slots_.size(); ++i) {
        const Attachment* a = slots_[i].attachment;
        if (!a || !data_) continue;
        // SetData sizes slots_ from data_ and resets pose_ with it, so slot i and its bone index
        // belong together.
        const BonePose& bone = pose_.bones[static_cast<size_t>(data_->slots[i].bone)];
        float r = a->rotation * kDeg2Rad;
        float cs = std::cos(r), sn = std::sin(r);
        for (int corner = 0; corner < 4; ++corner) {
            // Bit 0 of corner picks left or right, bit 1 bottom or top. All four are needed
            // because a rotation can make any of them the outermost.
            float hx = (corner & 1 ? 0.5f : -0.5f) * a->width;
            float hy = (corner & 2 ? 0.5f : -0.5f) * a->height;
            // Turned about the attachment's centre, then moved to its offset: width 2, height 1
            // and 90 degrees put corner 3 at (x - 0.5, y + 1). The bone and the object's transform
            // follow.
            Vector2 local{a->x + cs * hx - sn * hy, a->y + sn * hx + cs * hy};
            Vector2 sk = bone.ToSkeleton(local);
            Vector3 w = tr.TransformPoint(Vector3(sk.x, sk.y, 0));
            lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
            hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
            any = true;
        }
    }
    // Without an attachment the infinite start values must not get out; zero extents also make
    // Skeleton::Draw paint nothing.
    if (!any) return {tr.Position(), {}};
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace engine
