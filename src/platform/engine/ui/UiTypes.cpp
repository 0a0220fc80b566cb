#include "engine/ui/UiTypes.h"

#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonShortcut.h"
#include "engine/ui/EnumField.h"
#include "engine/ui/Image.h"
#include "engine/ui/MenuNavigation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenButton.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/VirtualJoystick.h"

namespace engine {

namespace {
constexpr EnumName<FillMethod> kFillMethods[] = {{"horizontal", FillMethod::Horizontal},
                                                  {"vertical", FillMethod::Vertical},
                                                  {"radial90", FillMethod::Radial90},
                                                  {"radial180", FillMethod::Radial180},
                                                  {"radial360", FillMethod::Radial360}};
constexpr EnumName<FillOrigin> kFillOrigins[] = {
    {"start", FillOrigin::Start},       {"left", FillOrigin::Left},
    {"right", FillOrigin::Right},       {"bottom", FillOrigin::Bottom},
    {"top", FillOrigin::Top},           {"bottomLeft", FillOrigin::BottomLeft},
    {"topLeft", FillOrigin::TopLeft},   {"topRight", FillOrigin::TopRight},
    {"bottomRight", FillOrigin::BottomRight}};
constexpr EnumName<HorizontalAlignment> kHorizontalAlignments[] = {
    {"left", HorizontalAlignment::Left}, {"center", HorizontalAlignment::Center}, {"right", HorizontalAlignment::Right}};
constexpr EnumName<VerticalAlignment> kVerticalAlignments[] = {
    {"top", VerticalAlignment::Top}, {"middle", VerticalAlignment::Middle}, {"bottom", VerticalAlignment::Bottom}};
}  // namespace

void FieldTraits<FillMethod>::read(FillMethod& out, const Json& v, FieldContext& ctx) {
    readNamedEnum<FillMethod>(out, v, ctx, kFillMethods);
}

Json FieldTraits<FillMethod>::write(FillMethod value) { return writeNamedEnum<FillMethod>(value, kFillMethods); }

void FieldTraits<FillOrigin>::read(FillOrigin& out, const Json& v, FieldContext& ctx) {
    readNamedEnum<FillOrigin>(out, v, ctx, kFillOrigins);
}

Json FieldTraits<FillOrigin>::write(FillOrigin value) { return writeNamedEnum<FillOrigin>(value, kFillOrigins); }

void FieldTraits<HorizontalAlignment>::read(HorizontalAlignment& out, const Json& v, FieldContext& ctx) {
    readNamedEnum<HorizontalAlignment>(out, v, ctx, kHorizontalAlignments);
}

Json FieldTraits<HorizontalAlignment>::write(HorizontalAlignment value) {
    return writeNamedEnum<HorizontalAlignment>(value, kHorizontalAlignments);
}

void FieldTraits<VerticalAlignment>::read(VerticalAlignment& out, const Json& v, FieldContext& ctx) {
    readNamedEnum<VerticalAlignment>(out, v, ctx, kVerticalAlignments);
}

Json FieldTraits<VerticalAlignment>::write(VerticalAlignment value) {
    return writeNamedEnum<VerticalAlignment>(value, kVerticalAlignments);
}

void registerUiTypes(TypeRegistry& types) {
    types.add<Button>("Button").field("interactable", &Button::interactable).field("onClick", &Button::onClick);
    types.add<ButtonShortcut>("ButtonShortcut").field("shortcut", &ButtonShortcut::shortcut);
    types.add<Image>("Image")
        .field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("fillAmount", &Image::fillAmount)
        .field("filled", &Image::filled)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("raycastTarget", &Image::raycastTarget)
        .validate([](const Image& image) {
            if (fillStartsAt(image.fillMethod, image.fillOrigin)) return std::string();
            return "fillOrigin " + FieldTraits<FillOrigin>::write(image.fillOrigin).dump() +
                   " does not go with fillMethod " + FieldTraits<FillMethod>::write(image.fillMethod).dump();
        });
    types.add<RectTransform>("RectTransform")
        .field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
    types.add<Canvas>("Canvas")
        .field("sortingOrder", &Canvas::sortingOrder)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    types.add<MenuNavigation>("MenuNavigation")
        .field("firstSelected", &MenuNavigation::firstSelected)
        .field("highlight", &MenuNavigation::highlight);
    types.add<ScreenButton>("ScreenButton").field("buttonName", &ScreenButton::buttonName);
    types.add<ScrollRect>("ScrollRect")
        .field("content", &ScrollRect::content)
        .field("viewport", &ScrollRect::viewport)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("scrollSensitivity", &ScrollRect::scrollSensitivity);
    types.add<Slider>("Slider")
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("value", &Slider::value)
        .field("onValueChanged", &Slider::onValueChanged)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect);
    types.add<Text>("Text")
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("horizontalAlignment", &Text::horizontalAlignment)
        .field("verticalAlignment", &Text::verticalAlignment)
        .field("wrap", &Text::wrap);
    types.add<VirtualJoystick>("VirtualJoystick")
        .field("deadZone", &VirtualJoystick::deadZone)
        .field("handle", &VirtualJoystick::handle);
}

}  // namespace engine
