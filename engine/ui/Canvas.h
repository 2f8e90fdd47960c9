#pragma once
// The root of a screen-space UI: it covers the screen and scales canvas units to pixels from a
// reference resolution, so a layout made for 1920x1080 fits any screen. A disabled canvas is
// neither drawn nor hit, and neither is anything below it. A canvas inside another is a nested
// canvas: it keeps the root's scale and switches its own part of the tree on and off.
#include <climits>
#include <span>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace rb {

class UiSystem;

enum class CanvasScaleMode {
    ConstantPixelSize,    // `_scaleFactor` canvas units to a pixel
    ScaleWithScreenSize,  // from the reference resolution, blending width and height by the match
};
std::span<const EnumEntry> EnumEntriesOf(CanvasScaleMode);

class Canvas final : public Component {
public:
    // After every other LateUpdate: the UI is drawn from the frame's final state.
    static constexpr int kDrawOrder = INT_MAX;

    void Fields(FieldVisitor& v) override {
        v("_sortingOrder", _sortingOrder);
        v("_scaleMode", _scaleMode);
        v("_referenceResolution", _referenceResolution);
        v("_matchWidthOrHeight", _matchWidthOrHeight, Range{0.0f, 1.0f});
        v("_scaleFactor", _scaleFactor, Range{0.01f, 100.0f});
    }
    int ExecutionOrder() const override { return kDrawOrder; }

    // Root canvases draw by ascending sorting order (then in the order they were enabled).
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    CanvasScaleMode scaleMode() const { return _scaleMode; }
    void SetScaleMode(CanvasScaleMode mode) { _scaleMode = mode; }
    Vector2 referenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vector2 resolution) { _referenceResolution = resolution; }
    // 0 scales by the width alone, 1 by the height alone.
    float matchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match) { _matchWidthOrHeight = match; }
    void SetScaleFactor(float factor) { _scaleFactor = factor; }

    bool isRootCanvas() const;
    // Pixels per canvas unit (a nested canvas reports its root's).
    float scaleFactor() const;
    // The screen in canvas units.
    Vector2 canvasSize() const;
    Vector2Int screenSize() const;

    RectTransform& rectTransform();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    float OwnScaleFactor() const;

    int _sortingOrder = 0;
    CanvasScaleMode _scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 _referenceResolution{1920.0f, 1080.0f};
    float _matchWidthOrHeight = 0.5f;
    float _scaleFactor = 1.0f;
};

}  // namespace rb
