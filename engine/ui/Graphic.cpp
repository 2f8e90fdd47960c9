/*
 * Looks up the object's RectTransform, adding one only when none exists.
 */
#include "engine/ui/Graphic.h"

namespace rb {

RectTransform& Graphic::rectTransform() {
    if (RectTransform* rt = GetComponent<RectTransform>()) return *rt;
    return gameObject().AddComponent<RectTransform>();
}

}  // namespace rb
