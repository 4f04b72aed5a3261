/*
 * Runs rounds of the shape game. Initialize deals shapes into the compartments, lever clicks open
 * doors, and SetObjectInCell passes a shape put in the hole to ShapeIn, which tallies it, shrinks
 * it away and then calls Count. Once all three kinds have reached two, Count starts WinShow, which
 * plays the lamps, shuts the doors and calls Initialize for a new round. _isProcessAnimation
 * blocks clicks while the lever moves; _isProcessWinAnimation blocks them during the show and
 * sends new shapes to _afterShow instead of the tally.
 */
#include "rooms/kitchen/Sorter.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Reflection.h"
#include "engine/task/Wait.h"
#include "engine/tween/Tweens.h"
#include "objects/Item.h"
#include "rooms/kitchen/CellSorter.h"
#include "rooms/kitchen/Shuffle.h"
#include "rooms/kitchen/TemplateName.h"
#include "world/Cell.h"

namespace kitchen {

ENGINE_REGISTER(Sorter, "Sandbox.Gameplay.Kichen.Sorter") {
    t.Base<objects::props::CellProp>();
    t.Field("_timeAnim", &Sorter::_timeAnim);
    t.Field("_audioSource", &Sorter::_audioSource);
    t.Field("_level", &Sorter::_level);
    t.Field("_soundPull", &Sorter::_soundPull);
    t.Field("_soundPut", &Sorter::_soundPut);
    t.Field("_soundWin", &Sorter::_soundWin);
    t.Field("_highlightCircle", &Sorter::_highlightCircle);
    t.Field("_highlightTriangle", &Sorter::_highlightTriangle);
    t.Field("_highlightSquare", &Sorter::_highlightSquare);
    t.Field("_sorterArm", &Sorter::_sorterArm);
    t.Field("cellSorters", &Sorter::cellSorters);
    t.Field("templatesTriangle", &Sorter::templatesTriangle);
    t.Field("templatesSquare", &Sorter::templatesSquare);
    t.Field("templatesCircle", &Sorter::templatesCircle);
    t.Field("_lamps", &Sorter::_lamps);
}

namespace {
void Play(const engine::Ref<engine::AudioSource>& source, const engine::AssetRef<engine::AudioClip>& clip) {
    if (!source) return;
    if (auto c = clip.Get()) source->PlayOneShot(c);
}
}  // namespace

void Sorter::Initialize() {
    if (!_audioSource) _audioSource = GetComponent<engine::AudioSource>();
    _completion.Setup(object());
    _miniGame = _completion.GetMiniGame();
    Deal();
}

void Sorter::Deal() {
    engine::Ref<Sorter> self(this);
    // Shuffling first puts the fixed index pairs in random compartments: 0 and 1 draw triangles, 2
    // and 3 squares, 4 and 5 circles. Each pick is erased from the copy, so one template entry is
    // dealt at most once per round while the member lists stay whole.
    ShuffleArray(cellSorters);
    _completedItems = {{world::TypeShape::Square, 0}, {world::TypeShape::Circle, 0}, {world::TypeShape::Triangle, 0}};
    std::vector<engine::TemplateRef> copy;
    for (size_t i = 0; i < cellSorters.size(); ++i) {
        if (i == 0) copy = templatesTriangle;
        if (i == 2) copy = templatesSquare;
        if (i == 4) copy = templatesCircle;
        auto& cell = cellSorters[i];
        // The template list is switched before this check, so a null entry at index 2 still starts
        // the squares. Skipped compartments use up their index too.
        if (!cell) continue;
        cell->SetSorter(self);
        if (!cell->ItemIsStay() || copy.empty()) continue;
        int pick = engine::Random::Range(0, static_cast<int>(copy.size()));
        cell->SetItem(copy[static_cast<size_t>(pick)]);
        copy.erase(copy.begin() + pick);
    }
    if (!cellSorters.empty()) {
        auto& open = cellSorters[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(cellSorters.size())))];
        if (open) open->OpenDoor();
    }
    // Clearing both flags here is what ends a win show, since WinShow deals again through
    // Initialize.
    _isProcessAnimation = false;
    _isProcessWinAnimation = false;
}

bool Sorter::IsCompletedItem(world::TypeShape shape) const {
    auto it = _completedItems.find(shape);
    // Two is enough, and further shapes of the same kind keep it complete.
    return it != _completedItems.end() && it->second > 1;
}

void Sorter::OnPointerClick(const engine::PointerEvent& e) {
    if (!_tapGuard.Allows()) return;
    if (e.HitObject() != object() || _isProcessAnimation || _isProcessWinAnimation) return;
    PullLever();
}

void Sorter::PullLever() {
    Play(_audioSource, _soundPull);
    _isProcessAnimation = true;
    // The first closed door after a shuffle is a random one. With all doors open nothing more
    // opens, yet the lever still moves.
    ShuffleArray(cellSorters);
    for (auto& cell : cellSorters)
        if (cell && !cell->IsOpen()) {
            cell->OpenDoor();
            break;
        }
    auto lever = engine::Tweens::CreateSequence();
    lever.SetTarget(object());
    if (_sorterArm) {
        lever.Append(engine::Tweens::RotateLocal(_sorterArm, -90, 0.5f));
        lever.Append(engine::Tweens::RotateLocal(_sorterArm, 0, 0.5f));
    } else {
        lever.AppendInterval(1.0f);
    }
    // Clicks come back after one second on either path: two half-second turns, or the plain
    // interval when there is no arm.
    lever.AppendCallback([this] { _isProcessAnimation = false; });
}

void Sorter::SetObjectInCell(engine::Ref<world::Cell> cell, bool, bool) {
    if (!cell || !cell->GetItem()) return;
    auto item = cell->GetItem();
    Play(_audioSource, _soundPut);
    item->SetBlockInputPointer(false);
    // The item is held in a local because ShapeIn still needs it after the cell is cleared.
    cell->ClearCell(item);
    ShapeIn(item, item->GetTypeShape());
}

void Sorter::ShapeIn(engine::Ref<objects::Item> item, world::TypeShape shape) {
    // The shape counts at once; a show already running takes it into the next deal.
    bool afterShow = _isProcessWinAnimation;
    if (afterShow)
        _afterShow.push_back(shape);
    else
        AddCompletedItem(shape);
    _seq = engine::Tweens::CreateSequence();
    _seq.SetTarget(object());
    engine::Transform shapeTransform = item->transform();
    // With the default _timeAnim of 0.5 the shape starts to move and shrink at 0.4 seconds and is
    // due to be gone at 0.5, when the next callback respawns it.
    _seq.InsertCallback(_timeAnim * 0.8f, [shapeTransform] {
        engine::Tweens::MoveLocal(shapeTransform, {0, 0.55f, 0}, 0.1f).SetTarget(shapeTransform.object());
        engine::Tweens::Scale(shapeTransform, 0.0f, 0.1f).SetTarget(shapeTransform.object());
    });
    _seq.InsertCallback(_timeAnim, [this, item, shape, afterShow] {
        for (auto& cell : cellSorters)
            if (cell && cell->GetItem() == item) cell->SetDestroyed(true);
        if (item) item->Respawn(0, 3);
        // A shape queued during the show is left to WinShow, which adds and counts it after the
        // new deal.
        if (afterShow) return;
        Count(shape);
    });
}

void Sorter::Count(world::TypeShape shape) {
    if (IsCompletedItem(shape)) ShowHighlight(shape, true);
    if (AllCounted() && !_isProcessWinAnimation) {
        // Set before the routine starts, so another Count cannot launch a second show.
        _isProcessWinAnimation = true;
        engine::Routines::Start(this, WinShow());
    }
}

// Relies on Deal seeding all three kinds with zero. Without those entries, two squares alone would
// pass as a full set.
bool Sorter::AllCounted() const {
    for (auto& [shape, count] : _completedItems)
        if (count <= 1) return false;
    return true;
}

void Sorter::ShowHighlight(world::TypeShape shape, bool show) {
    engine::Object highlight;
    if (shape == world::TypeShape::Square) highlight = _highlightSquare;
    if (shape == world::TypeShape::Circle) highlight = _highlightCircle;
    if (shape == world::TypeShape::Triangle) highlight = _highlightTriangle;
    if (highlight) highlight.SetActive(show);
}

void Sorter::ShowHighlights(bool show) {
    for (auto highlight : {_highlightSquare, _highlightCircle, _highlightTriangle})
        if (highlight) highlight.SetActive(show);
}

void Sorter::SetLamps(bool lit) {
    for (auto& lamp : _lamps)
        if (lamp) lamp.SetActive(lit);
}

void Sorter::SwitchCells(bool isActive) {
    // These are the inherited cells, not the compartments in cellSorters.
    for (auto& cell : _cells)
        if (cell) cell->SwitchCollider(isActive);
}

engine::Routine Sorter::WinShow() {
    Play(_audioSource, _soundWin);
    InvokeFireworksEvent();
    objects::props::PuzzleCompletion::SendPuzzleCompleted(kPuzzleId);
    _completion.SetComplited();
    objects::props::PuzzleCompletion::CountRoomGames();
    _isProcessWinAnimation = true;
    SwitchCells(false);
    int count = static_cast<int>(_lamps.size());
    // The bounds check lets the chase below ask for lamps before the first one, such as i - 2 at
    // step 0.
    auto lamp = [this, count](int i, bool lit) {
        if (i >= 0 && i < count && _lamps[static_cast<size_t>(i)]) _lamps[static_cast<size_t>(i)].SetActive(lit);
    };
    for (int i = 0; i < count; ++i) {
        co_await engine::Delay(0.05f);
        // Three lit lamps run along the row and thin out at its end. With five lamps, step 0
        // lights 0 to 2, step 1 adds 3 and puts out 0, and step 4 leaves just lamp 4 lit.
        if (i + 2 < count) {
            lamp(i, true);
            lamp(i + 1, true);
            lamp(i + 2, true);
        } else {
            lamp(i, true);
        }
        lamp(i - 1, false);
        lamp(i - 2, false);
    }
    // Lamps and shape highlights now blink in turn, one second each, and both end dark for the
    // next round.
    SetLamps(true);
    ShowHighlights(false);
    co_await engine::Delay(1.0f);
    SetLamps(false);
    ShowHighlights(true);
    co_await engine::Delay(1.0f);
    SetLamps(true);
    ShowHighlights(false);
    co_await engine::Delay(1.0f);
    SetLamps(false);
    for (auto& cell : cellSorters)
        if (cell) cell->ClossedDoor();
    SwitchCells(true);
    // Must come before the replay below, because dealing resets the tally to zero.
    Initialize();
    // Shapes that went in during the show belong to the new deal.
    std::vector<world::TypeShape> pending;
    // Taking the list over leaves _afterShow empty for a later show. Two waiting squares, for
    // example, light the square highlight of the new round straight away.
    pending.swap(_afterShow);
    for (auto shape : pending) {
        AddCompletedItem(shape);
        Count(shape);
    }
}

// Makes an item from the first template whose name matches, without placing it in a compartment.
// The result is null when no name matches, or when the made object is null or has no item.
engine::Ref<objects::Item> Sorter::ForcedGenerate(const objects::ItemGenerateParams& params) {
    for (auto* list : {&templatesTriangle, &templatesCircle, &templatesSquare})
        for (auto& templateRef : *list)
            if (TemplateName(templateRef) == params.Name) {
                engine::Object o = templateRef.Instantiate();
                return o ? o.GetComponent<objects::Item>() : engine::Ref<objects::Item>{};
            }
    return {};
}

}  // namespace kitchen
