/*
 * Declares the state and entry points of the shape sorter. The compartments, templates, lamps,
 * highlights and sounds are registered as scene fields, while the tally, the animation flags and
 * the waiting shapes change during play. Initialize has to run before shapes are counted, as it
 * sets up the tally. Drag events only inform the tap guard, which OnPointerClick asks before it
 * pulls the lever.
 */
#pragma once
#include <map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Assets.h"
#include "engine/scene/TemplateRef.h"
#include "engine/task/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventHandlers.h"
#include "objects/IGenerator.h"
#include "objects/props/CellProp.h"
#include "objects/props/PuzzleCompletion.h"
#include "objects/props/TapGuard.h"
#include "world/Level.h"
#include "world/TypeShape.h"

namespace kitchen {

class CellSorter;

// The shape sorter: six compartments behind doors, a lever that opens one more, and a hole that
// takes the shapes; two of every kind in the hole win.
class Sorter : public objects::props::CellProp,
               public objects::IGenerator,
               public engine::IPointerClickHandler,
               public engine::IBeginDragHandler,
               public engine::IEndDragHandler {
    ENGINE_REFLECT(Sorter);

public:
    static constexpr const char* kPuzzleId = "game_sort_shape2";

    // Belongs to the latest shape put in; ShapeIn overwrites it each time.
    engine::Sequence _seq;
    bool _isProcessAnimation = false;
    // Raised by Count when the set is full and lowered by Deal.
    bool _isProcessWinAnimation = false;
    // Seconds from a shape going in to its respawn; the shrinking starts at 80 percent of it.
    float _timeAnim = 0.5f;
    engine::Ref<engine::AudioSource> _audioSource;
    // Shapes taken per kind in the current deal.
    std::map<world::TypeShape, int> _completedItems;
    engine::Ref<world::Level> _level;
    engine::AssetRef<engine::AudioClip> _soundPull, _soundPut, _soundWin;
    engine::Object _highlightCircle, _highlightTriangle, _highlightSquare;
    engine::Transform _sorterArm;
    // Deal and PullLever shuffle this in place, so an index does not identify a compartment for
    // long.
    std::vector<engine::Ref<CellSorter>> cellSorters;
    std::vector<engine::TemplateRef> templatesTriangle, templatesSquare, templatesCircle;
    std::vector<engine::Object> _lamps;

    void Initialize() override;
    void SetObjectInCell(engine::Ref<world::Cell> cell, bool isTrueItem, bool isStart) override;
    engine::Ref<objects::Item> ForcedGenerate(const objects::ItemGenerateParams& params) override;

    // Only raises the tally; the highlight and the win check wait for Count.
    void AddCompletedItem(world::TypeShape shape) { ++_completedItems[shape]; }
    bool IsCompletedItem(world::TypeShape shape) const;
    bool IsComplited() const { return _completion.IsComplited(); }

    void OnPointerClick(const engine::PointerEvent& e) override;
    void OnBeginDrag(const engine::PointerEvent&) override { _tapGuard.SetDragging(true); }
    void OnEndDrag(const engine::PointerEvent&) override { _tapGuard.SetDragging(false); }

private:
    void Deal();
    void PullLever();
    void ShapeIn(engine::Ref<objects::Item> item, world::TypeShape shape);
    void Count(world::TypeShape shape);
    void ShowHighlight(world::TypeShape shape, bool show);
    void ShowHighlights(bool show);
    void SetLamps(bool lit);
    void SwitchCells(bool isActive);
    bool AllCounted() const;
    engine::Routine WinShow();

    objects::props::TapGuard _tapGuard;
    objects::props::PuzzleCompletion _completion;
    // Shapes that went in during the win show: counted towards the next deal.
    std::vector<world::TypeShape> _afterShow;
};

}  // namespace kitchen
