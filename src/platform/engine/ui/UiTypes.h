#pragma once

namespace engine {

class TypeRegistry;

// Canvas, RectTransform and the widgets.
void registerUiTypes(TypeRegistry& types);

}  // namespace engine
